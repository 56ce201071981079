/*
 * Keeps a date as three separate numbers (month, day, year) and renders them as "MM/DD/YYYY"
 * through SubField::Draw, with the selected part highlighted. Key presses, steps and SetValue
 * change the numbers and redraw. GetValue and focus loss pass the numbers through fw::Date, which
 * turns them into a real day. TextChange compares the field's text with the rendered text to tell
 * the formatter's own writes from outside edits. mSubFieldSelection and mKeystrokesInField come
 * from the SubFieldFormatter base and decide which number a digit changes and how.
 */
#include "controls/fields/ICEditDateFormatter.h"

#include "controls/fields/FieldSteps.h"
#include "controls/fields/ICEditFormatField.h"
#include "controls/fields/FieldValue.h"
#include "controls/fields/SubFieldFormatting.h"

namespace {

constexpr std::int64_t kMinYear = 0;
constexpr std::int64_t kMaxYear = 9999;

// Mask "00"/"0000": at least width digits, a sign in front when negative.
QString padded(std::int64_t v, int width)
{
    // Pads the magnitude, then adds the sign: padded(7, 2) gives "07" and padded(-3, 4) gives
    // "-0003".
    const QString digits = QString::number(v < 0 ? -v : v).rightJustified(width, QLatin1Char('0'));
    return v < 0 ? QLatin1Char('-') + digits : digits;
}

struct PartRange {
    int start;
    int length;
};

PartRange partRange(std::int64_t part)
{
    // Character spans in "MM/DD/YYYY": month 0–1, day 3–4, year 6–9; part 0 selects all ten
    // characters.
    switch (part) {
    case 1: return {0, 2};
    case 2: return {3, 2};
    case 3: return {6, 4};
    default: return {0, 10};
    }
}

} // namespace

QString ICEditDateFormatter::dateText() const
{
    return padded(mMonth, 2) + QLatin1Char('/') + padded(mDay, 2) + QLatin1Char('/') + padded(mYear, 4);
}

void ICEditDateFormatter::DrawDate()
{
    const PartRange r = partRange(mSubFieldSelection);
    SubField::Draw(owner(), dateText(), r.start, r.length);
}

fw::Date ICEditDateFormatter::valueDate() const
{
    fw::Date d(mYear, mMonth, mDay);
    const bool yearInRange = mYear >= kMinYear && mYear <= kMaxYear;
    // Held only when the numbers themselves name an in-range year: 12/32/9999 rolls into year
    // 10000 and becomes 12/31/9999.
    if (yearInRange && d.Year() < kMinYear)
        return fw::Date(kMinYear, 1, 1);
    if (yearInRange && d.Year() > kMaxYear)
        return fw::Date(kMaxYear, 12, 31);
    return d;
}

void ICEditDateFormatter::takeDate(const fw::Date& date)
{
    mMonth = date.Month();
    mDay = date.Day();
    mYear = date.Year();
}

void ICEditDateFormatter::Open()
{
    takeDate(fw::Date());
    SubFieldFormatter::Open();
}

void ICEditDateFormatter::GotFocus()
{
    // Unlike the time fields, typing starts afresh on every return.
    mKeystrokesInField = 0;
    SubFieldFormatter::GotFocus();
}

void ICEditDateFormatter::LostFocus()
{
    SubFieldFormatter::LostFocus();
    // A month or day typed as 0 (or a 31st in a short month) is shown as the
    // day it stands for, so the text never disagrees with the value.
    takeDate(valueDate());
    DrawDate();
}

std::int64_t ICEditDateFormatter::PartAt(int pos) const
{
    // Each slash belongs to the part before it: positions 0–2 are the month, 3–5 the day, and 6
    // onward the year.
    return pos < 3 ? 1 : (pos < 6 ? 2 : 3);
}

bool ICEditDateFormatter::PartKeyDown(const QString& key)
{
    const QChar c = key.at(0);
    if (c == QLatin1Char('+') || c == QLatin1Char('=')) {
        owner().Increment();
        return true;
    }
    if (c == QLatin1Char('-')) {
        owner().Decrement();
        return true;
    }
    if (c == QLatin1Char('/')) {
        // From the year, "/" stays put; from the whole date (part 0) it moves to the month.
        if (mSubFieldSelection < 3) {
            ++mSubFieldSelection;
            mKeystrokesInField = 0;
            DrawDate();
        }
        return true;
    }

    std::int64_t d = 0;
    // Non-digit keys are swallowed too: returning true keeps them out of the field.
    if (!SubField::IsDigitKey(key, d))
        return true;

    switch (mSubFieldSelection) {
    case 1:
        mMonth = rollDigit(mMonth, d, mKeystrokesInField == 1, 12);
        break;
    case 2:
        mDay = rollDigit(mDay, d, mKeystrokesInField == 1, 31);
        break;
    case 3:
        // Early keystrokes replace the last two digits: 2024 then 5 gives 2000 + 40 + 5 = 2045.
        // Later keystrokes shift the last three digits left: 2045 then 7 gives 450 + 7 = 457,
        // shown as "0457".
        if (mKeystrokesInField <= 2)
            mYear = (mYear / 100) * 100 + (mYear % 10) * 10 + d;
        else
            mYear = (mYear % 1000) * 10 + d;
        break;
    default:
        break;
    }
    DrawDate();
    return true;
}

void ICEditDateFormatter::stepWhole(int days)
{
    // Built through fw::Date so the day carries across month and year ends; a result outside
    // 0000–9999 leaves all three numbers unchanged, so 12/31/9999 plus one day stays put.
    fw::Date d(mYear, mMonth, mDay + days);
    if (d.Year() < kMinYear || d.Year() > kMaxYear)
        return;
    takeDate(d);
}

void ICEditDateFormatter::Increment()
{
    switch (mSubFieldSelection) {
    case 0:
        stepWhole(1);
        break;
    case 1:
        mMonth = wrapStep(mMonth, 1, 1, 12);
        break;
    case 2:
        mDay = wrapStep(mDay, 1, 1, 31);
        break;
    case 3:
        // The year stops at 9999 instead of wrapping; Decrement likewise stops at 0.
        if (mYear < kMaxYear)
            ++mYear;
        break;
    default:
        break;
    }
    DrawDate();
}

void ICEditDateFormatter::Decrement()
{
    switch (mSubFieldSelection) {
    case 0:
        stepWhole(-1);
        break;
    case 1:
        mMonth = wrapStep(mMonth, -1, 1, 12);
        break;
    case 2:
        mDay = wrapStep(mDay, -1, 1, 31);
        break;
    case 3:
        if (mYear > kMinYear)
            --mYear;
        break;
    default:
        break;
    }
    DrawDate();
}

QVariant ICEditDateFormatter::GetValue()
{
    return FieldValue::FromDate(valueDate());
}

bool ICEditDateFormatter::SetValue(const QVariant& value)
{
    const std::optional<fw::Date> date = FieldValue::ToDate(value);
    // A value that is not a date leaves the numbers and the text as they were.
    if (!date)
        return false;
    takeDate(*date);
    DrawDate();
    return true;
}

// Owner() is tested before owner() is used, because owner() throws while the formatter is not open
// on a field.
void ICEditDateFormatter::TextChange()
{
    // Our own drawing writes exactly dateText(); anything else came from
    // outside (a contextual Cut, Paste or Clear All) and is replaced by the
    // date the value holds.
    if (Owner() && owner().Text() != dateText()) {
        takeDate(valueDate());
        DrawDate();
    }
}

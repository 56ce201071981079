/*
 * Keeps a 12-hour time as hour, minute and an AM flag, plus the last date put in. It rewrites the
 * text "hh:mm AM" from them after every change. Keys, steps and SetValue change those fields, then
 * call DrawTime, which also selects the characters of the current part. GetValue turns the fields
 * back into a 24-hour fw::Date on the stored calendar date.
 */
#include "controls/fields/ICEditTimeFormatter.h"

#include "controls/fields/FieldSteps.h"
#include "controls/fields/ICEditFormatField.h"
#include "controls/fields/FieldValue.h"
#include "controls/fields/SubFieldFormatting.h"
#include "fw/core/TextFunctions.h"

#include <cmath>

namespace {

QString twoDigits(std::int64_t v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

} // namespace

QString ICEditTimeFormatter::timeText() const
{
    return twoDigits(mHour) + QLatin1Char(':') + twoDigits(mMinute)
        + (mAM ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

void ICEditTimeFormatter::DrawTime()
{
    const QString text = timeText();
    int start = 0;
    int length = 8;
    // In "hh:mm AM" the hour is characters 0-1, the minute 3-4 and AM/PM 6-7; part 0 selects all
    // 8.
    switch (mSubFieldSelection) {
    case 1: start = 0; length = 2; break;
    case 2: start = 3; length = 2; break;
    case 3: start = 6; length = 2; break;
    default: break;
    }
    SubField::Draw(owner(), text, start, length);
}

// Maps the 24-hour clock onto the 12-hour one: 0 gives 12 AM, 9 gives 9 AM, 12 gives 12 PM, 17
// gives 5 PM.
void ICEditTimeFormatter::takeTime(const fw::Date& date)
{
    const int h = date.Hour();
    if (h == 0) {
        mHour = 12;
        mAM = true;
    } else if (h < 12) {
        mHour = h;
        mAM = true;
    } else if (h == 12) {
        mHour = 12;
        mAM = false;
    } else {
        mHour = h - 12;
        mAM = false;
    }
    mMinute = date.Minute();
}

// Back to 24 hours: 12 AM and a typed hour 0 give 0, 3 PM gives 15 and 12 PM gives 12. A PM hour
// of 0 gives 12.
std::int64_t ICEditTimeFormatter::hour24() const
{
    if (mAM)
        return mHour >= 12 ? 0 : mHour;
    return mHour == 12 ? 12 : mHour + 12;
}

void ICEditTimeFormatter::Open()
{
    takeTime(fw::Date());
    SubFieldFormatter::Open();
}

std::int64_t ICEditTimeFormatter::PartAt(int pos) const
{
    // Positions 0 to 2 pick the hour (the colon counts with it), 3 to 5 the minute, and 6 onward
    // AM/PM.
    return pos < 3 ? 1 : (pos < 6 ? 2 : 3);
}

bool ICEditTimeFormatter::PartKeyDown(const QString& key)
{
    if (key == QLatin1String("+")) {
        owner().Increment();
        return true;
    }
    if (key == QLatin1String("-")) {
        owner().Decrement();
        return true;
    }
    // A or P sets the flag only while the AM/PM part is selected; in any other part the key is
    // swallowed.
    if (fw::TextEquals(key, QStringLiteral("a")) || fw::TextEquals(key, QStringLiteral("p"))) {
        if (mSubFieldSelection == 3) {
            mAM = fw::TextEquals(key, QStringLiteral("a"));
            DrawTime();
        }
        return true;
    }

    std::int64_t d = 0;
    // Any other non-digit key is swallowed: returning true keeps it out of the text.
    if (!SubField::IsDigitKey(key, d))
        return true;
    // KeyDown has already counted this key, so 1 means the first key since the part was chosen.
    const bool first = mKeystrokesInField == 1;
    if (mSubFieldSelection == 1)
        mHour = rollDigit(mHour, d, first, 12);
    else if (mSubFieldSelection == 2)
        mMinute = rollDigit(mMinute, d, first, 59);
    DrawTime();
    return true;
}

void ICEditTimeFormatter::Increment()
{
    switch (mSubFieldSelection) {
    case 1:
        mHour = wrapStep(mHour, 1, 1, 12);
        break;
    case 2:
        mMinute = wrapStep(mMinute, 1, 0, 59);
        break;
    case 3:
        mAM = !mAM;
        break;
    // A whole-time step adds a minute and carries into the hour. Passing 11 to 12 flips AM/PM, and
    // 13 becomes 1: 11:59 AM gives 12:00 PM, and 12:59 PM gives 1:00 PM.
    default:
        ++mMinute;
        if (mMinute > 59) {
            mMinute = 0;
            ++mHour;
            if (mHour == 12)
                mAM = !mAM;
        }
        if (mHour > 12)
            mHour = 1;
        break;
    }
    DrawTime();
}

void ICEditTimeFormatter::Decrement()
{
    switch (mSubFieldSelection) {
    case 1:
        mHour = wrapStep(mHour, -1, 1, 12);
        break;
    case 2:
        mMinute = wrapStep(mMinute, -1, 0, 59);
        break;
    case 3:
        mAM = !mAM;
        break;
    default:
        // Borrowing from hour 12 or 0 goes to 11 and flips AM/PM: 12:00 AM gives 11:59 PM. From 1
        // the hour drops to 0, which the check below turns into 12: 1:00 PM gives 12:59 PM.
        --mMinute;
        if (mMinute < 0) {
            mMinute = 59;
            if (mHour == 12 || mHour == 0) {
                mHour = 11;
                mAM = !mAM;
            } else {
                --mHour;
            }
        }
        if (mHour < 1)
            mHour = 12;
        break;
    }
    DrawTime();
}

QVariant ICEditTimeFormatter::GetValue()
{
    fw::Date d;
    // With no date put in, the default-made fw::Date supplies the calendar date.
    if (mCustomDate)
        d.SetTotalSeconds(mCustomDate->TotalSeconds());
    d.SetHour(hour24());
    d.SetMinute(mMinute);
    d.SetSecond(0);
    // A stored date may carry a fraction of a second; the value is the minute.
    d.SetTotalSeconds(std::floor(d.TotalSeconds()));
    return FieldValue::FromDate(d);
}

bool ICEditTimeFormatter::SetValue(const QVariant& value)
{
    const std::optional<fw::Date> date = FieldValue::ToDate(value);
    // A value that is not a date clears the stored date and leaves the shown time as it was.
    if (!date) {
        mCustomDate.reset();
        return false;
    }
    mCustomDate = fw::Date::FromTotalSeconds(date->TotalSeconds());
    takeTime(*date);
    DrawTime();
    return true;
}

void ICEditTimeFormatter::TextChange()
{
    // Comparing first ends the redrawing once the text matches, so the redraw's own SetText, if it
    // reports a change, does not redraw again.
    if (Owner() && owner().Text() != timeText())
        DrawTime();
}

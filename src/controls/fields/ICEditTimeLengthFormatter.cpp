/*
 * Holds a length of time as hours, minutes and seconds, shows it as "HH:MM H:M", and redraws it
 * after each change with the current part selected. Hours may run past two digits, so the colon's
 * position comes from hoursLength, and both DrawTime and PartAt follow it. GetValue sums the parts
 * into seconds; SetValue splits a number back into them.
 */
#include "controls/fields/ICEditTimeLengthFormatter.h"

#include "controls/fields/FieldSteps.h"
#include "controls/fields/ICEditFormatField.h"
#include "controls/fields/FieldValue.h"
#include "controls/fields/SubFieldFormatting.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int64_t kWrapHours = 99;
// Far beyond any time card, and well inside what 64-bit arithmetic holds.
constexpr double kMaxSeconds = 1e15;

QString twoDigits(std::int64_t v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

} // namespace

int ICEditTimeLengthFormatter::hoursLength() const
{
    // The hours text is at least two characters long: 7 gives 2, 123 gives 3.
    return static_cast<int>(twoDigits(mHour).size());
}

QString ICEditTimeLengthFormatter::lengthText() const
{
    return twoDigits(mHour) + QLatin1Char(':') + twoDigits(mMinute) + QStringLiteral(" H:M");
}

void ICEditTimeLengthFormatter::DrawTime()
{
    const QString text = lengthText();
    const int colon = hoursLength();
    int start = 0;
    int length = static_cast<int>(text.size());
    if (mSubFieldSelection == 1) {
        length = colon;
    } else if (mSubFieldSelection == 2) {
        // Minutes start right after the colon: with 123 hours the colon is at 3 and the minutes
        // are at 4 and 5.
        start = colon + 1;
        length = 2;
    }
    SubField::Draw(owner(), text, start, length);
}

void ICEditTimeLengthFormatter::Open()
{
    mHour = 0;
    mMinute = 0;
    SubFieldFormatter::Open();
}

std::int64_t ICEditTimeLengthFormatter::PartAt(int pos) const
{
    // The colon's own position counts as hours: with two-digit hours, positions 0 to 2 give part
    // 1.
    return pos <= hoursLength() ? 1 : 2;
}

bool ICEditTimeLengthFormatter::PartKeyDown(const QString& key)
{
    // PartKeyDown is never given an empty key, so at(0) is in range.
    const QChar c = key.at(0);
    if (c == QLatin1Char('+')) {
        owner().Increment();
        return true;
    }
    if (c == QLatin1Char('-')) {
        owner().Decrement();
        return true;
    }

    std::int64_t d = 0;
    if (!SubField::IsDigitKey(key, d))
        return true;
    if (mSubFieldSelection == 1) {
        // The first key replaces the hours, and later keys shift in behind the last digit: 4 then
        // 7 gives 47, and a further 2 gives 72.
        mHour = mKeystrokesInField == 1 ? d : (mHour % 10) * 10 + d;
    } else if (mSubFieldSelection == 2) {
        // Minutes roll from the first key on.
        mMinute = rollDigit(mMinute, d, false, 59);
    }
    DrawTime();
    return true;
}

void ICEditTimeLengthFormatter::Increment()
{
    const std::int64_t hoursBefore = mHour;
    switch (mSubFieldSelection) {
    case 1:
        ++mHour;
        break;
    case 2:
        mMinute = wrapStep(mMinute, 1, 0, 59);
        break;
    default:
        // Whole-value step with carries: with UseSecond, 00:59:59 plus one second gives 01:00:00.
        if (UseSecond)
            ++mSecond;
        else
            ++mMinute;
        if (mSecond > 59) {
            mSecond = 0;
            ++mMinute;
        }
        if (mMinute > 59) {
            mMinute = 0;
            ++mHour;
        }
        break;
    }
    // Only a step out of the two-digit range wraps; a longer length that
    // came from outside counts on rather than collapse to nothing.
    if (hoursBefore <= kWrapHours && mHour > kWrapHours)
        mHour = 0;
    DrawTime();
}

void ICEditTimeLengthFormatter::Decrement()
{
    switch (mSubFieldSelection) {
    case 1:
        --mHour;
        break;
    case 2:
        mMinute = wrapStep(mMinute, -1, 0, 59);
        break;
    default:
        if (UseSecond)
            --mSecond;
        else
            --mMinute;
        if (mSecond < 0) {
            mSecond = 59;
            --mMinute;
        }
        if (mMinute < 0) {
            mMinute = 59;
            --mHour;
        }
        break;
    }
    // Going below zero, in the hours part or in the whole value, wraps to 99 hours: 00:00 stepped
    // down as a whole gives 99:59.
    if (mHour < 0)
        mHour = kWrapHours;
    DrawTime();
}

QVariant ICEditTimeLengthFormatter::GetValue()
{
    // Example: 1 hour, 30 minutes and 15 seconds give 5415.
    return QVariant(static_cast<double>(mHour * 3600 + mMinute * 60 + mSecond));
}

bool ICEditTimeLengthFormatter::SetValue(const QVariant& value)
{
    const std::optional<double> number = FieldValue::ToNumber(value);
    // NaN and non-numbers return false and leave the parts as they were.
    if (!number || std::isnan(*number))
        return false;
    // No length is negative: what cannot be shown is not kept either.
    const double v = std::clamp(*number, 0.0, kMaxSeconds);
    // Example: 5415 gives hour 1 and remainder 1815, then minute 30 and second 15.
    mHour = static_cast<std::int64_t>(v / 3600);
    const double r = v - static_cast<double>(mHour) * 3600;
    mMinute = static_cast<std::int64_t>(r / 60);
    mSecond = static_cast<std::int64_t>(r - static_cast<double>(mMinute) * 60);
    DrawTime();
    return true;
}

void ICEditTimeLengthFormatter::TextChange()
{
    if (Owner() && owner().Text() != lengthText())
        DrawTime();
}

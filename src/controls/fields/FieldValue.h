#pragma once

#include "fw/core/Date.h"

#include <QVariant>
#include <optional>

// The values that formatted fields exchange with their windows, boxed in a
// QVariant: an invalid variant is nil; a date is an fw::Date (an fw::DatePtr
// is read as the date it points to); numbers are double or integer variants.
namespace FieldValue {

inline QVariant FromDate(const fw::Date& date)
{
    return QVariant::fromValue(date);
}

// The date a variant holds; nothing for any other value or a null DatePtr.
std::optional<fw::Date> ToDate(const QVariant& value);

// The number a variant holds (double, float or an integer type); nothing
// for any other value, a text that reads as a number included.
std::optional<double> ToNumber(const QVariant& value);

} // namespace FieldValue

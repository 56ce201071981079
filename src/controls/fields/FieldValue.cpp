/*
 * Unboxes dates and numbers from QVariant values by exact type and never converts text or other
 * types.
 */
#include "controls/fields/FieldValue.h"

namespace FieldValue {

std::optional<fw::Date> ToDate(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<fw::Date>())
        return value.value<fw::Date>();
    if (value.metaType() == QMetaType::fromType<fw::DatePtr>()) {
        const fw::DatePtr p = value.value<fw::DatePtr>();
        // A null DatePtr falls through to nothing.
        if (p)
            return *p;
    }
    return std::nullopt;
}

std::optional<double> ToNumber(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Every listed integer or floating type converts to double; a bool or an invalid variant
        // gives nothing.
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

} // namespace FieldValue

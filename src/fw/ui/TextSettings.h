#pragma once

#include <QString>
#include <QVariant>

namespace fw {

// The layout settings every text control takes alike: "LimitText" (also
// "MaximumCharactersAllowed"), "LimitBytes" and "Text". True when key was
// one of them.
template <class TextControl>
bool ApplyTextSetting(TextControl& control, const QString& key, const QVariant& value)
{
    if (key == QLatin1String("LimitText") || key == QLatin1String("MaximumCharactersAllowed")) {
        control.SetLimitText(value.toInt());
        return true;
    }
    if (key == QLatin1String("LimitBytes")) {
        control.SetLimitBytes(value.toInt());
        return true;
    }
    if (key == QLatin1String("Text")) {
        control.SetText(value.toString());
        return true;
    }
    return false;
}

} // namespace fw

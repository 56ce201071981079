/*
 * Handles the layout settings that all text controls share: both names of the character limit, the
 * byte limit and the text. It applies them through each subclass's virtual setters and passes
 * every other key on to Control.
 */
#include "fw/ui/TextControl.h"

#include <QVariant>

namespace fw {

bool TextControl::ApplySetting(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("LimitText") || key == QLatin1String("MaximumCharactersAllowed")) {
        // The value is converted with toInt, so a value that cannot be converted becomes 0,
        // meaning no limit.
        SetLimitText(value.toInt());
        return true;
    }
    if (key == QLatin1String("LimitBytes")) {
        SetLimitBytes(value.toInt());
        return true;
    }
    if (key == QLatin1String("Text")) {
        SetText(value.toString());
        return true;
    }
    return Control::ApplySetting(key, value);
}

} // namespace fw

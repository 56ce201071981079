/*
 * Stores the caption even before a widget exists and copies it into the QAbstractButton when there
 * is one; the layout key Caption uses the same setter.
 */
#include "fw/ui/ButtonControl.h"

#include <QAbstractButton>

namespace fw {

void ButtonControl::SetCaption(const QString& caption)
{
    mCaption = caption;
    if (auto* b = static_cast<QAbstractButton*>(Widget()))
        b->setText(caption);
}

bool ButtonControl::ApplySetting(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("Caption")) {
        SetCaption(value.toString());
        return true;
    }
    return Control::ApplySetting(key, value);
}

} // namespace fw

/*
 * Mirrors a QRadioButton's checked state in mValue. The widget's toggled signal updates the field
 * and fires OnAction only when the button turns on. SetValue(true) goes through the widget, so its
 * Action arrives through that same signal path.
 */
#include "fw/ui/RadioButton.h"

#include "fw/ui/Guard.h"

#include <QRadioButton>
#include <QSignalBlocker>

namespace fw {

QWidget* RadioButton::CreateWidget(QWidget* parent)
{
    auto* b = new QRadioButton(parent);
    QObject::connect(b, &QRadioButton::toggled, this,
                     [this](bool on) { Guarded([&] { toggled(on); }); });
    return b;
}

QRadioButton* RadioButton::radio() const
{
    return static_cast<QRadioButton*>(Widget());
}

void RadioButton::toggled(bool on)
{
    // A signal that repeats the stored state is ignored, so Action fires once per change.
    if (on == mValue)
        return;
    mValue = on;
    if (on)
        OnAction();
}

void RadioButton::SetValue(bool on)
{
    if (on == mValue)
        return;
    // Before the widget exists, only the field changes.
    if (!radio()) {
        mValue = on;
        return;
    }
    if (on) {
        // The group's other button turns off through Qt's exclusivity.
        radio()->setChecked(true);
    } else {
        // The field is set first because the blocked signal below will not reach toggled.
        mValue = false;
        QSignalBlocker block(radio());
        // Qt will not uncheck an auto-exclusive button directly, so exclusivity is lifted for the
        // change and then restored.
        radio()->setAutoExclusive(false);
        radio()->setChecked(false);
        radio()->setAutoExclusive(true);
    }
}

bool RadioButton::ApplySetting(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("Value")) {
        SetValue(value.toBool());
        return true;
    }
    return ButtonControl::ApplySetting(key, value);
}

} // namespace fw

/*
 * Keeps the three-way state in mState and mirrors it into a QCheckBox. Changes made in code go
 * through SetState, which updates the box with signals blocked so stateChanged does not come back
 * into userChanged. Clicks by the user arrive through stateChanged. Both paths raise Action only
 * when the state really changes, and the box is tristate only while indeterminate.
 */
#include "fw/ui/CheckBox.h"

#include "fw/ui/Guard.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace fw {
namespace {

Qt::CheckState toQt(int state)
{
    return state == CheckBox::kChecked         ? Qt::Checked
           : state == CheckBox::kIndeterminate ? Qt::PartiallyChecked
                                               : Qt::Unchecked;
}

} // namespace

QWidget* CheckBox::CreateWidget(QWidget* parent)
{
    auto* b = new QCheckBox(parent);
    QObject::connect(b, &QCheckBox::stateChanged, this,
                     [this](int s) { Guarded([&] { userChanged(s); }); });
    return b;
}

QCheckBox* CheckBox::box() const
{
    return static_cast<QCheckBox*>(Widget());
}

void CheckBox::SetState(int state)
{
    // Out-of-range values such as -1 or 5 become unchecked.
    if (state < kUnchecked || state > kIndeterminate)
        state = kUnchecked;
    if (state == mState)
        return;
    mState = state;
    if (box()) {
        QSignalBlocker block(box());
        box()->setTristate(state == kIndeterminate);
        box()->setCheckState(toQt(state));
    }
    OnAction();
}

void CheckBox::userChanged(int qtState)
{
    int state = qtState == Qt::Checked ? kChecked : qtState == Qt::PartiallyChecked ? kIndeterminate
                                                                                    : kUnchecked;
    if (state == mState)
        return;
    mState = state;
    // Once the user leaves the indeterminate state, tristate is turned off, so later clicks only
    // toggle between checked and unchecked.
    if (state != kIndeterminate && box())
        box()->setTristate(false);
    OnAction();
}

bool CheckBox::ApplySetting(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("Value")) {
        SetValue(value.toBool());
        return true;
    }
    // Both key names set the same three-way state.
    if (key == QLatin1String("VisualState") || key == QLatin1String("State")) {
        SetState(value.toInt());
        return true;
    }
    return ButtonControl::ApplySetting(key, value);
}

} // namespace fw

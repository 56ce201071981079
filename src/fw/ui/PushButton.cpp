/*
 * Wraps a QPushButton whose click runs OnAction inside Guarded. It also keeps the window's default
 * and cancel slots in step with the button's own flags.
 */
#include "fw/ui/PushButton.h"

#include "fw/ui/Guard.h"
#include "fw/ui/Window.h"

#include <QPushButton>

namespace fw {

QWidget* PushButton::CreateWidget(QWidget* parent)
{
    auto* b = new QPushButton(parent);
    // Auto-default off stops Qt from making the focused button the default, so only SetDefault
    // chooses it.
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, this, [this] { Guarded([this] { OnAction(); }); });
    return b;
}

QPushButton* PushButton::button() const
{
    return static_cast<QPushButton*>(Widget());
}

void PushButton::SetDefault(bool on)
{
    mDefault = on;
    if (button())
        button()->setDefault(on);
    // Turning a flag off clears the window's slot only while that slot still holds this button, so
    // another button that has since taken it keeps it.
    if (Window* w = TrueWindow()) {
        if (on)
            w->SetDefaultButton(this);
        else if (w->DefaultButton() == this)
            w->SetDefaultButton(nullptr);
    }
}

void PushButton::SetCancel(bool on)
{
    mCancel = on;
    if (Window* w = TrueWindow()) {
        if (on)
            w->SetCancelButton(this);
        else if (w->CancelButton() == this)
            w->SetCancelButton(nullptr);
    }
}

void PushButton::Push()
{
    // Push checks Enabled itself and calls OnAction directly, without the Guarded wrapper a click
    // goes through.
    if (!Enabled())
        return;
    OnAction();
}

bool PushButton::ApplySetting(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("Default")) {
        SetDefault(value.toBool());
        return true;
    }
    if (key == QLatin1String("Cancel")) {
        SetCancel(value.toBool());
        return true;
    }
    return ButtonControl::ApplySetting(key, value);
}

} // namespace fw

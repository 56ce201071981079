#pragma once

#include "fw/ui/Control.h"
#include "fw/ui/RaiseEvent.h"

#include <functional>

namespace fw {

// What push buttons, check boxes and radio buttons have in common: a
// caption shown on the button and an Action event. The widget a subclass
// creates must be a QAbstractButton.
class ButtonControl : public Control {
public:
    ButtonControl() { DeclareEvent("Action", Action); }

    QString Caption() const { return mCaption; }
    void SetCaption(const QString& caption);

    std::function<void()> Action;
    virtual void OnAction() { RaiseEvent(Action); }

    void SetLayoutText(const QString& text) override { SetCaption(text); }
    bool ApplySetting(const QString& key, const QVariant& value) override;

private:
    QString mCaption;
};

} // namespace fw

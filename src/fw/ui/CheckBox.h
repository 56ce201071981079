#pragma once

#include "fw/ui/Control.h"

class QCheckBox;

namespace fw {

// A check box. Action fires once per change of the state, by the user or
// by code.
class CheckBox : public Control {
public:
    enum State { kUnchecked = 0, kChecked = 1, kIndeterminate = 2 };

    QString Caption() const { return mCaption; }
    void SetCaption(const QString& caption);
    bool Value() const { return mState == kChecked; }
    void SetValue(bool on) { SetState(on ? kChecked : kUnchecked); }
    int StateValue() const { return mState; }
    void SetState(int state);

    std::function<void()> Action;
    virtual void OnAction()
    {
        if (Action)
            Action();
    }

    void SetLayoutText(const QString& text) override { SetCaption(text); }
    bool ApplySetting(const QString& key, const QVariant& value) override;

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    QCheckBox* box() const;
    void userChanged(int qtState);
    QString mCaption;
    int mState = kUnchecked;
};

} // namespace fw

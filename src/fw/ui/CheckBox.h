#pragma once

#include "fw/ui/ButtonControl.h"

class QCheckBox;

namespace fw {

// A check box. Action fires once per change of the state, by the user or
// by code.
class CheckBox : public ButtonControl {
public:
    enum State { kUnchecked = 0, kChecked = 1, kIndeterminate = 2 };

    bool Value() const { return mState == kChecked; }
    void SetValue(bool on) { SetState(on ? kChecked : kUnchecked); }
    int StateValue() const { return mState; }
    void SetState(int state);

    bool ApplySetting(const QString& key, const QVariant& value) override;

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    QCheckBox* box() const;
    void userChanged(int qtState);
    int mState = kUnchecked;
};

} // namespace fw

#pragma once

#include "fw/ui/ButtonControl.h"

class QRadioButton;

namespace fw {

// A radio button; the buttons with the same parent form one group. Action
// fires on the button that becomes chosen, once per change.
class RadioButton : public ButtonControl {
public:
    bool Value() const { return mValue; }
    void SetValue(bool on);

    bool ApplySetting(const QString& key, const QVariant& value) override;

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    QRadioButton* radio() const;
    void toggled(bool on);
    bool mValue = false;
};

} // namespace fw

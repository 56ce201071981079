#pragma once

#include "fw/ui/Control.h"

class QRadioButton;

namespace fw {

// A radio button; the buttons with the same parent form one group. Action
// fires on the button that becomes chosen, once per change.
class RadioButton : public Control {
public:
    QString Caption() const { return mCaption; }
    void SetCaption(const QString& caption);
    bool Value() const { return mValue; }
    void SetValue(bool on);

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
    QRadioButton* radio() const;
    void toggled(bool on);
    QString mCaption;
    bool mValue = false;
};

} // namespace fw

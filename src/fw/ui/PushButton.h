#pragma once

#include "fw/ui/Control.h"

class QPushButton;

namespace fw {

// A push button. Default: Return presses it; Cancel: Esc presses it (and
// the window system's close does, on a window without a close box).
class PushButton : public Control {
public:
    QString Caption() const { return mCaption; }
    void SetCaption(const QString& caption);
    bool Default() const { return mDefault; }
    void SetDefault(bool on);
    bool Cancel() const { return mCancel; }
    void SetCancel(bool on);

    // Presses the button as a click would (nothing when disabled).
    void Push();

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
    QPushButton* button() const;
    QString mCaption;
    bool mDefault = false;
    bool mCancel = false;
};

} // namespace fw

#pragma once

#include "fw/ui/ButtonControl.h"

class QPushButton;

namespace fw {

// A push button. Default: Return presses it; Cancel: Esc presses it (and
// the window system's close does, on a window without a close box).
class PushButton : public ButtonControl {
public:
    bool Default() const { return mDefault; }
    void SetDefault(bool on);
    bool Cancel() const { return mCancel; }
    void SetCancel(bool on);

    // Presses the button as a click would (nothing when disabled).
    void Push();

    bool ApplySetting(const QString& key, const QVariant& value) override;

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    QPushButton* button() const;
    bool mDefault = false;
    bool mCancel = false;
};

} // namespace fw

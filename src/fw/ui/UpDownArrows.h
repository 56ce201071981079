#pragma once

#include "fw/ui/Control.h"

#include <functional>

class QTimer;

namespace fw {

// A pair of small arrows ("UpDownArrows" in layout tables) that never
// takes the focus. A press on the upper half raises Up, on the lower half
// Down, at once and again while the mouse is held down on that half.
class UpDownArrows : public Control {
public:
    UpDownArrows();
    ~UpDownArrows() override;

    std::function<void()> Up;
    std::function<void()> Down;
    virtual void OnUp()
    {
        if (Up)
            Up();
    }
    virtual void OnDown()
    {
        if (Down)
            Down();
    }

    bool AcceptsFocus() const override { return false; }
    bool ApplySetting(const QString& key, const QVariant& value) override;

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    friend class UpDownArrowsWidget;
};

} // namespace fw

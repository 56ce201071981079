#pragma once

#include "fw/ui/Control.h"

namespace fw {

// A small spinning wheel that shows work going on ("ProgressWheel",
// "ChasingArrows" in layout tables). It turns while it is shown; Step()
// turns it by one spoke (the wheel's timer calls it).
class ProgressWheel : public Control {
public:
    int Position() const { return mPosition; }
    void Step();

    bool AcceptsFocus() const override { return false; }

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    friend class ProgressWheelWidget;
    int mPosition = 0;
};

} // namespace fw

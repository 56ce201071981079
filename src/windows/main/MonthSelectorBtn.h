#pragma once

#include "fw/ui/BevelButton.h"

// One of the main window's twelve month buttons, all under one name and
// told apart by their index, which is the month (1 January to 12 December).
class MonthSelectorBtn : public fw::BevelButton {
public:
    int Month() const { return Index(); }
};

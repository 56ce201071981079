#pragma once

#include "fw/ui/MenuItem.h"

namespace fw {

// The framework's item class for the application's About command.
class AppleMenuItem : public MenuItem {
public:
    using MenuItem::MenuItem;
};

} // namespace fw

#pragma once

#include "fw/ui/MenuItem.h"

namespace fw {

// The framework's quit item: when nothing handles it, it asks to quit.
class QuitMenuItem : public MenuItem {
public:
    using MenuItem::MenuItem;
    bool DefaultAction() override;
};

} // namespace fw

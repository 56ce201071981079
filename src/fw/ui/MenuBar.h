#pragma once

#include "fw/ui/MenuItem.h"

namespace fw {

// A menu bar: its children are the menus, theirs the items.
class MenuBar : public MenuItem {
public:
    MenuBar() : MenuItem(QStringLiteral("MenuBar")) {}
};

} // namespace fw

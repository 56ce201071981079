#pragma once

#include <QString>

#include <functional>
#include <map>

namespace fw {

// Menu handlers by item name, for the focused control, the front window and
// the application object alike (Application::DispatchMenu asks them in that
// order).
class MenuHandlers {
public:
    // Registers (or replaces) the handler of an item.
    void AddMenuHandler(const QString& itemName, std::function<bool()> handler);
    // Runs the handler registered under the name; false when there is none.
    bool HandleMenu(const QString& itemName);
    bool HasMenuHandler(const QString& itemName) const;

private:
    std::map<QString, std::function<bool()>> mMenuHandlers;
};

} // namespace fw

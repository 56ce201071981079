/*
 * Keeps one handler per item name; registering a name again replaces its handler.
 */
#include "fw/ui/MenuHandlers.h"

namespace fw {

void MenuHandlers::AddMenuHandler(const QString& itemName, std::function<bool()> handler)
{
    mMenuHandlers[itemName] = std::move(handler);
}

bool MenuHandlers::HandleMenu(const QString& itemName)
{
    auto it = mMenuHandlers.find(itemName);
    // An empty function stored under a name answers false here, though HasMenuHandler still counts
    // that name.
    if (it == mMenuHandlers.end() || !it->second)
        return false;
    auto handler = it->second; // the handler may replace itself
    return handler();
}

bool MenuHandlers::HasMenuHandler(const QString& itemName) const
{
    return mMenuHandlers.count(itemName) != 0;
}

} // namespace fw

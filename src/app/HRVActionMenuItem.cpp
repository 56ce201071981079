#include "app/HRVActionMenuItem.h"

HRVActionMenuItem::HRVActionMenuItem() : userInfo(std::make_shared<UserInfo>()) {}

bool HRVActionMenuItem::OnAction()
{
    if (!actionDelegate)
        return true;
    // Keep the handler and its data alive even if the handler drops the item's.
    menuActionHandler handler = actionDelegate;
    std::shared_ptr<UserInfo> info = userInfo;
    return handler(*this, *info);
}

void HRVActionMenuItem::OnEnableMenu()
{
    SetEnabled(bool(actionDelegate));
}

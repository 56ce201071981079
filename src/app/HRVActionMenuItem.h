#pragma once

#include "fw/core/Dictionary.h"
#include "fw/ui/MenuItem.h"

#include <QString>

#include <any>
#include <functional>
#include <memory>

// A menu item that calls its own handler with itself and a dictionary of
// data that its builder filled. Without a handler it shows disabled.
class HRVActionMenuItem : public fw::MenuItem {
public:
    using UserInfo = fw::Dictionary<QString, std::any>;
    using menuActionHandler = std::function<bool(HRVActionMenuItem& item, UserInfo& info)>;

    HRVActionMenuItem();

    menuActionHandler actionDelegate;
    // Never null; handed to the handler itself, not a copy.
    std::shared_ptr<UserInfo> userInfo;

    bool OnAction() override;
    void OnEnableMenu() override;
};

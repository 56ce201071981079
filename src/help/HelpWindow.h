#pragma once

#include "fw/ui/Window.h"

#include <memory>

// The help window: the help book's topics.
class HelpWindow : public fw::Window {
public:
    // The open help window, or a new one.
    static std::shared_ptr<HelpWindow> Instance();

    HelpWindow();
};

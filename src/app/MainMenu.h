#pragma once

#include "fw/ui/AppleMenuItem.h"
#include "fw/ui/MenuBar.h"
#include "fw/ui/MenuItem.h"

// The program's one menu bar: File, Edit and Help. Built on first use by
// MainMenu::Instance() and kept for the run; the application carries it and
// every document window shows it.
class MainMenu : public fw::MenuBar {
public:
    MainMenu();

    // The shared menu bar (made on the first call).
    static MainMenu& Instance();

    // Each builds one menu with its items.
    void UntitledMenu3(); // File
    void UntitledMenu0(); // Edit
    void HelpMenu();
};

// Items of the application's menu bar by name; nullptr when the bar holds none.
fw::AppleMenuItem* AppleAbout();
fw::MenuItem* EditSelectAll();
fw::MenuItem* EditClear();
fw::MenuItem* FileClose();


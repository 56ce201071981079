/*
 * Builds the shared menu bar from three tables of item rows, one table per menu, and offers
 * lookups of single items by name. buildMenu appends a named menu to the bar, then adds one new
 * item per row in table order, of the class the row's kind asks for. The bar is made once by
 * Instance and kept for the rest of the run. The lookup functions find items by the names the rows
 * give, so a renamed row changes what they return.
 */
#include "app/MainMenu.h"

#include "fw/ui/Application.h"
#include "fw/ui/QuitMenuItem.h"

#include <memory>

namespace {

struct ItemDef {
    const char* name;
    const char* caption;
    const char* shortcut; // nullptr for a separator: it gets none
    bool autoEnabled;
    // Rows with four values get Plain, the default, and become plain fw::MenuItem objects.
    enum Kind { Plain, Quit, About } kind = Plain;
};

void buildMenu(MainMenu& bar, const char* menuName, const char* caption,
               std::initializer_list<ItemDef> items)
{
    auto* menu = bar.AppendNew(QString::fromLatin1(menuName));
    // The menu title itself never auto-enables; each item takes its own setting from its row.
    menu->SetAutoEnabled(false);
    menu->SetText(QString::fromLatin1(caption));
    menu->SetVisible(true);
    menu->SetKeyboardShortcut(QString());
    for (const ItemDef& s : items) {
        std::unique_ptr<fw::MenuItem> item;
        switch (s.kind) {
        case ItemDef::Quit:
            item = std::make_unique<fw::QuitMenuItem>();
            break;
        case ItemDef::About:
            item = std::make_unique<fw::AppleMenuItem>();
            break;
        default:
            item = std::make_unique<fw::MenuItem>();
            break;
        }
        item->SetName(QString::fromLatin1(s.name));
        item->SetAutoEnabled(s.autoEnabled);
        item->SetText(QString::fromLatin1(s.caption));
        item->SetVisible(true);
        // Only a separator's nullptr skips this call; an empty string still sets an empty
        // shortcut.
        if (s.shortcut)
            item->SetKeyboardShortcut(QString::fromLatin1(s.shortcut));
        // Items reach the menu through the bar's child of that name, so each menu name must differ
        // from the others on the bar.
        bar.Child(QString::fromLatin1(menuName))->Append(std::move(item));
    }
}

MainMenu* gMainMenu = nullptr;

} // namespace

MainMenu::MainMenu()
{
    // The call order sets the order of the menus on the bar: File, Edit, Help.
    UntitledMenu3();
    UntitledMenu0();
    HelpMenu();
}

MainMenu& MainMenu::Instance()
{
    // Kept to the end of the run: menus hold QActions the windows show.
    if (!gMainMenu)
        gMainMenu = new MainMenu;
    return *gMainMenu;
}

void MainMenu::UntitledMenu3()
{
    buildMenu(*this, "UntitledMenu3", "File",
              {
                  {"FileEnterNewTime", "New Entry...", "Ctrl+N", false},
                  {"FileQuickEntry", "Quick Entry...", "Ctrl+Shift+N", true},
                  {"UntitledSeparator", "-", nullptr, true},
                  {"FileClose", "Close", "Ctrl+W", true},
                  {"UntitledMenu5", "-", nullptr, true},
                  {"FileExport", "Export...", "", false},
                  {"FilePrint", "Print...", "Ctrl+P", false},
                  {"UntitledMenu4", "-", nullptr, true},
                  {"FileQuit", "Quit", "Ctrl+Q", true, ItemDef::Quit},
              });
}

void MainMenu::UntitledMenu0()
{
    buildMenu(*this, "UntitledMenu0", "Edit",
              {
                  {"EditUndo", "Undo", "Ctrl+Z", false},
                  {"UntitledMenu2", "-", nullptr, false},
                  {"EditCut", "Cut", "Ctrl+X", false},
                  {"EditCopy", "Copy", "Ctrl+C", false},
                  {"EditPaste", "Paste", "Ctrl+V", false},
                  {"EditClear", "Clear", "", false},
                  {"EditDelete", "Delete", "", false},
                  {"EditSelectAll", "Select All", "Ctrl+A", false},
                  {"UntitledMenu1", "-", nullptr, false},
                  {"EditEditJobs", "Edit Jobs...", "", false},
              });
}

void MainMenu::HelpMenu()
{
    // AppleAbout is made as an fw::AppleMenuItem with auto-enable off; App::OnEnableMenuItems
    // turns it on through AppleAbout().
    buildMenu(*this, "HelpMenu", "Help",
              {
                  {"HelpVisitKestrinSoftware", "Visit Kestrin Software...", "", true},
                  {"HelpProvideFeedback", "Provide Feedback...", "", true},
                  {"HelpHoravelHelp", "Horavel Help", "Ctrl+?", true},
                  {"UntitledSeparator0", "-", nullptr, true},
                  {"AppleAbout", "About Horavel...", "", false, ItemDef::About},
              });
}

fw::AppleMenuItem* AppleAbout()
{
    // The cast gives nullptr if the item found is not an fw::AppleMenuItem.
    return dynamic_cast<fw::AppleMenuItem*>(fw::FindMenuItem(QStringLiteral("AppleAbout")));
}

fw::MenuItem* EditSelectAll()
{
    return fw::FindMenuItem(QStringLiteral("EditSelectAll"));
}

fw::MenuItem* EditClear()
{
    return fw::FindMenuItem(QStringLiteral("EditClear"));
}

fw::MenuItem* FileClose()
{
    return fw::FindMenuItem(QStringLiteral("FileClose"));
}

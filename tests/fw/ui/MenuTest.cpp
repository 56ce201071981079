/*
 * Builds a menu bar of File and Help menus in the fixture and installs it on the application.
 * Tests check lookup of items by name and how the check mark and separator state show on the
 * underlying QAction. They check the order in which a command is offered: the item's own Action,
 * then the focused control, the front window and the application. They also cover the enabling
 * pass that runs before a shortcut or an opened menu, modal dialogs holding back application
 * commands, the quit item, per-window menu bars sharing one set of actions, the frame shown when
 * no window is open, and contextual menus.
 */
#include "GuiTestSupport.h"
#include "UiTestServices.h"

#include "fw/ui/Application.h"
#include "fw/ui/MenuBar.h"
#include "fw/ui/MenuItem.h"
#include "fw/ui/PushButton.h"
#include "fw/ui/QuitMenuItem.h"
#include "fw/ui/Window.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using fw::ControlRecord;
using fw::WindowLayout;

// A window with two buttons; the test sets its menu handlers and enabling.
std::shared_ptr<hrvtest::TableWindow> menuWindow(int type = fw::Window::kDocument)
{
    // Only document windows are made visible on creation; a modal dialog is shown through
    // ShowModal.
    WindowLayout rec = hrvtest::windowRecord(300, 300, type);
    rec.visible = type == fw::Window::kDocument;
    return fw::New<hrvtest::TableWindow>(
        rec, std::vector<ControlRecord>{{.name = "A", .cls = "PushButton", .width = 80, .height = 20},
                                        {.name = "B", .cls = "PushButton", .top = 30, .width = 80,
                                         .height = 20}});
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fw::MenuItem* file = bar.AppendNew(QStringLiteral("FileMenu"), QStringLiteral("File"));
        // File and New are not auto-enabled, so New stays disabled unless an enabling handler
        // turns it on, while Quick enables itself during each pass.
        file->SetAutoEnabled(false);
        newItem = file->AppendNew(QStringLiteral("FileNew"), QStringLiteral("New Entry..."));
        newItem->SetKeyboardShortcut("Ctrl+N");
        newItem->SetAutoEnabled(false);
        quick = file->AppendNew(QStringLiteral("FileQuick"), QStringLiteral("Quick Entry..."));
        quick->SetKeyboardShortcut("Ctrl+Shift+N");
        // A text of "-" makes the item a separator.
        file->AppendNew(QStringLiteral("Sep"), QStringLiteral("-"));
        quit = file->AppendNew<fw::QuitMenuItem>(QStringLiteral("FileQuit"), QStringLiteral("Quit"));
        quit->SetKeyboardShortcut("Ctrl+Q");
        fw::MenuItem* help = bar.AppendNew(QStringLiteral("HelpMenu"), QStringLiteral("Help"));
        helpItem = help->AppendNew(QStringLiteral("HelpHelp"), QStringLiteral("Help"));
        // Ctrl+? needs Shift held on the keyboard, which the shortcut test sends.
        helpItem->SetKeyboardShortcut("Ctrl+?");
        app.SetMenuBar(&bar);
    }

    // A key pressed while the window is the active one.
    void press(fw::Window& w, Qt::Key key, Qt::KeyboardModifiers mods)
    {
        // Waiting for the window to become active makes the key, and the shortcut it stands for,
        // go to that window.
        hrvtest::waitActive(w);
        hrvtest::key(key, mods);
    }

    // bar is declared before app, so app is destroyed first.
    fw::MenuBar bar;
    fw::Application app;
    hrvtest::RecordedMessages messages;
    fw::MenuItem* newItem = nullptr;
    fw::MenuItem* quick = nullptr;
    fw::MenuItem* quit = nullptr;
    fw::MenuItem* helpItem = nullptr;
};

TEST_F(MenuTest, ItemsAreFoundByNameAndSeparatorsAreMarked)
{
    EXPECT_EQ(fw::FindMenuItem("FileNew"), newItem);
    EXPECT_EQ(fw::FindMenuItem("HelpMenu"), bar.Child("HelpMenu"));
    EXPECT_EQ(fw::FindMenuItem("Nothing"), nullptr);
    EXPECT_TRUE(bar.FindItem("Sep")->IsSeparator());
    EXPECT_TRUE(bar.FindItem("Sep")->QtAction()->isSeparator());
    // The action's text carries the shortcut after a tab.
    EXPECT_EQ(newItem->QtAction()->text(), "New Entry...\tCtrl+N");
    // The File menu's four actions are New, Quick, the separator and Quit.
    EXPECT_EQ(bar.Child("FileMenu")->QtMenu()->actions().size(), 4);
}

// A checked item shows its check mark on every menu that shows its action,
// whether it was checked before or after the action was made.
TEST_F(MenuTest, ACheckedItemShowsItsMark)
{
    // An item outside any bar also keeps its check state on its own action, whether set before or
    // after the action exists.
    fw::MenuItem early(QStringLiteral("Early"), QStringLiteral("Early"));
    early.SetChecked(true);
    EXPECT_TRUE(early.Checked());
    EXPECT_TRUE(early.QtAction()->isCheckable());
    EXPECT_TRUE(early.QtAction()->isChecked());

    EXPECT_FALSE(newItem->Checked());
    EXPECT_FALSE(newItem->QtAction()->isChecked());
    newItem->SetChecked(true);
    EXPECT_TRUE(newItem->QtAction()->isChecked());
    newItem->SetChecked(false);
    EXPECT_FALSE(newItem->Checked());
    EXPECT_FALSE(newItem->QtAction()->isChecked());
}

TEST_F(MenuTest, DispatchGoesToFocusedControlThenFrontWindowThenApplication)
{
    QStringList log;
    auto w = menuWindow();
    hrvtest::waitActive(*w);
    fw::Control& a = *w->FindControl("A");
    fw::Control& b = *w->FindControl("B");
    // Each handler logs, then returns true through the comma operator, which marks the command as
    // handled.
    app.AddMenuHandler("FileQuick", [&] { return log << "app", true; });
    w->AddMenuHandler("FileQuick", [&] { return log << "window", true; });
    a.AddMenuHandler("FileQuick", [&] { return log << "control", true; });

    // A holds the window's first focus.
    ASSERT_EQ(w->Focus(), &a);
    quick->QtAction()->trigger();
    // A handler answering false passes the command on.
    a.AddMenuHandler("FileQuick", [&] { return log << "control declines", false; });
    quick->QtAction()->trigger();
    // A focused control without a handler leaves it to the window.
    hrvtest::click(b);
    ASSERT_EQ(w->Focus(), &b);
    quick->QtAction()->trigger();
    w->Close();
    // With the window closed, only the application's handler remains.
    quick->QtAction()->trigger();
    EXPECT_EQ(log, QStringList({"control", "control declines", "window", "window", "app"}));

    // The item's own Action comes first.
    log.clear();
    quick->Action = [&] { return log << "item", true; };
    quick->QtAction()->trigger();
    EXPECT_EQ(log, QStringList({"item"}));
}

TEST_F(MenuTest, EnablingPassRunsBeforeAShortcutSoAWindowEnabledItemWorks)
{
    int runs = 0;
    auto w = menuWindow();
    w->AddMenuHandler("FileNew", [&] { return ++runs, true; });
    newItem->SetEnabled(true); // stale state from an earlier pass must not count

    // No window enables New and New is not auto-enabled, so the pass run before the shortcut
    // disables it and the handler never runs.
    press(*w, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(newItem->Enabled());

    w->enableMenuItems = [] { fw::FindMenuItem("FileNew")->SetEnabled(true); };
    press(*w, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);

    // Ctrl+Shift+N is another item; Ctrl+? arrives with Shift held.
    int quicks = 0, helps = 0;
    app.AddMenuHandler("FileQuick", [&] { return ++quicks, true; });
    app.AddMenuHandler("HelpHelp", [&] { return ++helps, true; });
    // Ctrl+Shift+N reaches Quick rather than New, and Ctrl+Shift+? reaches Help.
    press(*w, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    press(*w, Qt::Key_Question, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(quicks, 1);
    EXPECT_EQ(helps, 1);
}

TEST_F(MenuTest, ShortcutWithoutAHandlerInReachGoesOnToTheFocusedControl)
{
    auto w = menuWindow();
    hrvtest::waitActive(*w);
    fw::Control& a = *w->FindControl("A");
    ASSERT_EQ(w->Focus(), &a);
    QStringList keys;
    // Modifier presses arrive as keys with no text.
    a.KeyDown = [&](const QString& k) { return k.isEmpty() || (keys << k, false); };
    // With no FileQuick handler anywhere, the shortcut falls through to A as an ordinary key.
    press(*w, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(keys.size(), 1);

    app.AddMenuHandler("FileQuick", [] { return true; });
    // Once the application handles FileQuick, the shortcut is consumed as a command and A sees no
    // key.
    press(*w, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(keys.size(), 1);
}

TEST_F(MenuTest, EnablingPassOrderAndOpeningAMenu)
{
    // A second Application subclass logs its enabling step; it takes over the fixture's bar.
    struct LoggingApp : fw::Application {
        QStringList* log = nullptr;
        void OnEnableMenuItems() override { *log << "app"; }
    };
    QStringList log;
    LoggingApp logging;
    logging.log = &log;
    logging.SetMenuBar(&bar);
    auto w = menuWindow();
    hrvtest::waitActive(*w);
    w->enableMenuItems = [&] { log << QString("window sees New %1").arg(newItem->Enabled()); };
    fw::Control& b = *w->FindControl("B");
    b.EnableMenuItems = [&] { log << "control"; };
    hrvtest::click(b);
    ASSERT_EQ(w->Focus(), &b);
    // Enabling New by hand shows the pass resetting it: the window already sees it disabled.
    newItem->SetEnabled(true);
    log.clear();
    // The user opens the File menu from the window's menu bar.
    auto* menuBar = w->Frame()->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    QMenu* fileMenu = bar.Child("FileMenu")->QtMenu();
    hrvtest::click(menuBar, menuBar->actionGeometry(fileMenu->menuAction()).center());
    ASSERT_TRUE(hrvtest::waitOpen(fileMenu));
    // The pass runs application, window, then focused control, before the menu appears.
    EXPECT_EQ(log, QStringList({"app", "window sees New 0", "control"}));
    EXPECT_TRUE(quick->Enabled()); // auto-enabled
    EXPECT_FALSE(newItem->Enabled());
    hrvtest::key(Qt::Key_Escape);
    EXPECT_TRUE(hrvtest::waitFor([&] { return !fileMenu->isVisible(); }));
}

TEST_F(MenuTest, ModalWindowInFrontKeepsApplicationCommandsAway)
{
    hrvtest::ScriptedModals modals;
    int appRuns = 0;
    app.AddMenuHandler("FileQuick", [&] { return ++appRuns, true; });
    auto dialog = menuWindow(fw::Window::kModalDialog);
    bool quickEnabled = true;
    // The step runs inside the modal loop: while the dialog is in front, Quick is disabled and
    // DispatchMenu refuses it, so no application handler runs.
    modals.steps.push_back([&](fw::Window& d) {
        app.UpdateMenus();
        quickEnabled = quick->Enabled();
        EXPECT_FALSE(app.DispatchMenu(*quick));
        d.Close();
    });
    dialog->ShowModal();
    EXPECT_FALSE(quickEnabled);
    EXPECT_EQ(appRuns, 0);
}

TEST_F(MenuTest, QuitItemQuitsWhenNothingHandlesIt)
{
    auto w = menuWindow();
    // No handler takes FileQuit, so the quit item requests quitting and the window is closed.
    press(*w, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_FALSE(w->IsOpen());
}

TEST_F(MenuTest, EveryDocumentWindowShowsTheSameActions)
{
    auto one = menuWindow();
    auto two = menuWindow();
    auto* bar1 = one->Frame()->findChild<QMenuBar*>();
    auto* bar2 = two->Frame()->findChild<QMenuBar*>();
    ASSERT_NE(bar1, nullptr);
    ASSERT_NE(bar2, nullptr);
    EXPECT_NE(bar1, bar2);
    // Each document window has its own QMenuBar, but both show the same QAction objects from the
    // shared bar.
    EXPECT_EQ(bar1->actions(), bar2->actions());
    EXPECT_EQ(bar1->actions().first(), bar.Child("FileMenu")->QtAction());
    // The menu bar lies outside the content area.
    EXPECT_EQ(one->Content()->height(), one->Height());
}

TEST_F(MenuTest, MenuFrameIsShownOnlyWhileNoOtherWindowIsOpen)
{
    // Launch shows the application's frame window with its own menu bar; it hides while a document
    // window is open and returns when that window closes.
    app.Launch({});
    EXPECT_TRUE(app.MDIWindow().isVisible());
    EXPECT_NE(app.MDIWindow().findChild<QMenuBar*>(), nullptr);
    auto w = menuWindow();
    EXPECT_FALSE(app.MDIWindow().isVisible());
    w->Close();
    EXPECT_TRUE(app.MDIWindow().isVisible());
}

TEST_F(MenuTest, ContextualMenuChoiceGoesToTheItemThenToTheControl)
{
    hrvtest::ScriptedContextMenus menus;
    auto w = menuWindow();
    fw::Control& a = *w->FindControl("A");
    QStringList log;
    a.ConstructContextualMenu = [&](fw::MenuItem& base, int x, int y) {
        log << QString("construct %1,%2").arg(x).arg(y);
        fw::MenuItem* one = base.AppendNew(QStringLiteral("One"), QStringLiteral("First"));
        one->Action = [&] { return log << "One's own action", true; };
        fw::MenuItem* two = base.AppendNew(QStringLiteral("Two"), QStringLiteral("Second"));
        // EnableMenu disables Second, yet the item is still shown in the menu.
        two->EnableMenu = [two] { two->SetEnabled(false); };
        base.AppendNew(QStringLiteral("Three"), QStringLiteral("Third"));
        return true;
    };
    a.ContextualMenuAction = [&](fw::MenuItem& item) { return log << "control gets " + item.Name(), true; };

    hrvtest::waitActive(*w);
    auto rightClick = [&] { hrvtest::click(a, QPoint(5, 6), Qt::RightButton); };
    // One has its own Action, so the control's ContextualMenuAction isn't called; Three has none
    // and goes to the control; an empty choice picks nothing, leaving only the construction in the
    // log.
    menus.choice = "One";
    rightClick();
    menus.choice = "Three";
    rightClick();
    menus.choice = "";
    rightClick();
    EXPECT_EQ(log, QStringList({"construct 5,6", "One's own action", "construct 5,6",
                                "control gets Three", "construct 5,6"}));
    EXPECT_EQ(menus.shownTexts, QStringList({"First", "Second", "Third"}));
}

} // namespace

/*
 * Tests PopupMenu against the QComboBox it wraps: rows built from a record's text, when Change
 * fires, row tags and separators, and the order of MouseDown, AboutToShow and KeyDown relative to
 * the list opening and the menu bar shortcuts. SetUp builds a fresh 300 by 300 window from kMenus
 * for each test, and TearDown closes it. Most checks read both the menu's own answers and the
 * combo box, so that the two are never allowed to disagree.
 */
#include "GuiTestSupport.h"

#include "fw/core/Exceptions.h"
#include "fw/ui/Application.h"
#include "fw/ui/MenuBar.h"
#include "fw/ui/MenuItem.h"
#include "fw/ui/PopupMenu.h"
#include "fw/ui/Window.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Empty has no text, so its SelectedRowIndex of 0 points outside its rows; Days gets four rows
// split on CR LF and starts on row 1.
const std::vector<fw::ControlRecord> kMenus = {
    {.name = "Empty", .cls = "PopupMenu", .width = 160, .height = 20,
     .settings = {{"SelectedRowIndex", 0}}},
    {.name = "Days", .cls = "PopupMenu", .top = 30, .width = 160, .height = 20,
     .text = "Days\r\nWeek\r\nMonth\r\nYear", .settings = {{"SelectedRowIndex", 1}}},
};

class PopupMenuTest : public ::testing::Test {
protected:
    // Waits for the window to be active before any test clicks or types into it.
    void SetUp() override
    {
        window = fw::New<hrvtest::TableWindow>(hrvtest::windowRecord(300, 300), kMenus);
        hrvtest::waitActive(*window);
    }
    void TearDown() override { window->Close(); }

    // Declared before window, so the application is destroyed after the window pointer is
    // released.
    fw::Application app;
    hrvtest::RecordedMessages messages;
    std::shared_ptr<fw::Window> window;
};

TEST_F(PopupMenuTest, LayoutGivesRowsAndASelectionWithinThem)
{
    auto& empty = window->Get<fw::PopupMenu>("Empty");
    auto& days = window->Get<fw::PopupMenu>("Days");
    // Row 0 of a menu without rows is outside it: nothing is selected.
    EXPECT_EQ(empty.ListIndex(), -1);
    EXPECT_EQ(empty.Combo()->currentIndex(), -1);
    EXPECT_EQ(days.ListCount(), 4);
    EXPECT_EQ(days.ListIndex(), 1);
    EXPECT_EQ(days.Text(), "Week");
    EXPECT_EQ(days.List(3), "Year");
    EXPECT_THROW(days.List(4), fw::OutOfBoundsException);
}

TEST_F(PopupMenuTest, ChangeFiresOncePerRealChangeFromCodeOrUser)
{
    auto& menu = window->Get<fw::PopupMenu>("Empty");
    int changes = 0;
    menu.Change = [&] { ++changes; };
    QComboBox* combo = menu.Combo();

    // Each step runs an action, then checks the selection, the running Change count, and that the
    // combo box agrees in index and row count. The counts add up across steps, so a step that
    // fires nothing repeats the previous count. Inserting above the selection moves it from 0 to 1
    // without a Change, while removing the selected row drops it to -1 and fires one.
    struct Step {
        const char* what;
        std::function<void()> act;
        int index;
        int changes;
    } steps[] = {
        {"adding rows selects nothing", [&] { menu.AddRow("Acme"); menu.AddRow("Bolt"); }, -1, 0},
        {"select 1", [&] { menu.SetListIndex(1); }, 1, 1},
        {"same row again", [&] { menu.SetListIndex(1); }, 1, 1},
        {"outside the rows", [&] { menu.SetListIndex(2); menu.SetListIndex(-5); }, 1, 1},
        {"a separator cannot be chosen",
         [&] { menu.AddSeparator(); menu.SetListIndex(2); }, 1, 1},
        {"the user chooses row 0", [&] { hrvtest::chooseRow(combo, 0); }, 0, 2},
        {"insert above the selection", [&] { menu.InsertRow(0, "Zed"); }, 1, 2},
        {"remove above the selection", [&] { menu.RemoveRow(0); }, 0, 2},
        {"remove the selected row", [&] { menu.RemoveRow(0); }, -1, 3},
        {"clear with nothing selected", [&] { menu.DeleteAllRows(); }, -1, 3},
        {"refill and select", [&] { menu.AddRows({"A", "B"}); menu.SetListIndex(0); }, 0, 4},
        {"clear with a row selected", [&] { menu.DeleteAllRows(); }, -1, 5},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(menu.ListIndex(), s.index) << s.what;
        EXPECT_EQ(changes, s.changes) << s.what;
        EXPECT_EQ(combo->currentIndex(), s.index) << s.what;
        EXPECT_EQ(combo->count(), menu.ListCount()) << s.what;
    }
    // With nothing selected, the text is empty.
    EXPECT_EQ(menu.Text(), "");
}

TEST_F(PopupMenuTest, RowTagsAndSeparators)
{
    auto& menu = window->Get<fw::PopupMenu>("Empty");
    menu.AddRow("Acme");
    menu.AddSeparator();
    menu.AddRow("Bolt");
    // Row 2 is Bolt, because the separator counts as a row.
    menu.SetRowTag(2, qint64(1001));
    EXPECT_EQ(menu.ListCount(), 3);
    EXPECT_TRUE(menu.IsSeparator(1));
    EXPECT_FALSE(menu.RowTag(0).has_value());
    EXPECT_EQ(std::any_cast<qint64>(menu.RowTag(2)), 1001);
    // Removing row 0 moves the tag down to row 1 with its row, and row 2 no longer exists.
    menu.RemoveRow(0);
    EXPECT_EQ(std::any_cast<qint64>(menu.RowTag(1)), 1001);
    EXPECT_THROW(menu.RowTag(2), fw::OutOfBoundsException);
}

TEST_F(PopupMenuTest, MouseDownComesBeforeTheMenuOpensAndTrueKeepsItClosed)
{
    auto& menu = window->Get<fw::PopupMenu>("Days");
    QStringList log;
    bool keepClosed = true;
    // Logs where the press landed and whether the list was already open, then returns keepClosed;
    // a true answer stops the list opening.
    menu.MouseDown = [&](int x, int y) {
        log << QString("down %1,%2 open %3").arg(x).arg(y).arg(menu.Combo()->view()->isVisible());
        return keepClosed;
    };
    hrvtest::click(menu.Combo(), QPoint(10, 8));
    EXPECT_EQ(log, QStringList({"down 10,8 open 0"}));
    EXPECT_FALSE(menu.Combo()->view()->isVisible());

    keepClosed = false;
    // Only a press, not a full click, so the list can be seen open before the release.
    hrvtest::press(menu.Combo(), QPoint(10, 8));
    EXPECT_EQ(log.size(), 2);
    EXPECT_TRUE(menu.Combo()->view()->isVisible());
    // Let go where it was pressed (the list stays open), then Esc closes it.
    hrvtest::release(menu.Combo(), QPoint(10, 8));
    hrvtest::key(Qt::Key_Escape);
    EXPECT_TRUE(hrvtest::waitFor([&] { return !menu.Combo()->view()->isVisible(); }));
    EXPECT_EQ(menu.ListIndex(), 1);
}

// A row chosen with the keys from the list a click opened: the view
// changes, and the keys after it reach KeyDown and the menu shortcuts.
TEST_F(PopupMenuTest, KeysAfterAKeyboardChoiceReachKeyDownAndTheShortcuts)
{
    // A menu bar with Ctrl+N and Ctrl+P shortcuts, set on the application so those keys can reach
    // its handlers.
    fw::MenuBar bar;
    fw::MenuItem* file = bar.AppendNew(QStringLiteral("FileMenu"), QStringLiteral("File"));
    file->AppendNew(QStringLiteral("FileNew"), QStringLiteral("New"))->SetKeyboardShortcut("Ctrl+N");
    file->AppendNew(QStringLiteral("FilePrint"), QStringLiteral("Print"))->SetKeyboardShortcut("Ctrl+P");
    app.SetMenuBar(&bar);
    QStringList log;
    // Each handler logs its name and returns true through the comma operator.
    app.AddMenuHandler("FileNew", [&] { return log << "New", true; });
    app.AddMenuHandler("FilePrint", [&] { return log << "Print", true; });
    auto& menu = window->Get<fw::PopupMenu>("Days");
    menu.Change = [&] { log << "Change " + menu.Text(); };
    menu.KeyDown = [&](const QString& key) {
        // Modifier presses come with no text. Letters would search the
        // rows; this menu keeps them.
        return key.isEmpty() || (log << "KeyDown " + key, true);
    };
    QAbstractItemView* list = menu.Combo()->view();

    // The click opens the list; Down then Return chooses Month, the row after Week, which fires
    // Change.
    hrvtest::click(menu.Combo(), QPoint(10, 8));
    ASSERT_TRUE(hrvtest::waitOpen(list));
    EXPECT_EQ(window->Focus(), &menu);
    hrvtest::key(Qt::Key_Down);
    hrvtest::key(Qt::Key_Return);
    ASSERT_TRUE(hrvtest::waitFor([&] { return !list->isVisible(); }));
    // The expected log shows both shortcuts, then w through KeyDown, then Ctrl+N working again
    // after it.
    hrvtest::key(Qt::Key_N, Qt::ControlModifier);
    hrvtest::key(Qt::Key_P, Qt::ControlModifier);
    hrvtest::key('w');
    hrvtest::key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(log, QStringList({"Change Month", "New", "Print", "KeyDown w", "New"}));
    // The bar is a local, so it is taken off the application before it goes out of scope.
    app.SetMenuBar(nullptr);
}

// AboutToShow comes at every opening, after MouseDown and before the rows
// show, also when the keys open the menu; rows put in then are shown.
TEST_F(PopupMenuTest, AboutToShowComesAtEveryOpeningAndItsRowsAreShown)
{
    auto& menu = window->Get<fw::PopupMenu>("Days");
    QComboBox* combo = menu.Combo();
    QStringList log;
    // MouseDown returns false, so a press goes on to open the list.
    menu.MouseDown = [&](int, int) {
        log << "down";
        return false;
    };
    // Replaces the rows while the list is still closed; the third row holds the log size at that
    // moment, which is 2 after a mouse opening and 1 after a key.
    menu.AboutToShow = [&] {
        log << QString("about to show, open %1").arg(combo->view()->isVisible());
        menu.DeleteAllRows();
        menu.AddRows({"One", "Two", QString::number(log.size())});
    };
    // There are four ways to open the list, and only the mouse passes through MouseDown, so only
    // its expected log starts with down.
    const struct {
        const char* name;
        std::function<void()> open;
        QStringList log;
    } openings[] = {
        {"mouse", [&] { QTest::mousePress(combo, Qt::LeftButton, {}, QPoint(10, 8)); },
         {"down", "about to show, open 0"}},
        {"F4", [&] { hrvtest::key(Qt::Key_F4); }, {"about to show, open 0"}},
        {"Alt+Down", [&] { hrvtest::key(Qt::Key_Down, Qt::AltModifier); },
         {"about to show, open 0"}},
        {"Space", [&] { hrvtest::key(Qt::Key_Space); }, {"about to show, open 0"}},
    };
    for (const auto& o : openings) {
        SCOPED_TRACE(o.name);
        log.clear();
        menu.SetFocus();
        // Each opening needs the combo box to hold the keyboard focus first.
        ASSERT_TRUE(hrvtest::waitFor([&] { return hrvtest::focused() == combo; }));
        o.open();
        ASSERT_TRUE(hrvtest::waitOpen(combo->view()));
        EXPECT_EQ(log, o.log);
        EXPECT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->itemText(2), QString::number(log.size()));
        // A release, then Esc, closes the list so the next opening starts from closed.
        hrvtest::release(combo, QPoint(10, 8));
        hrvtest::key(Qt::Key_Escape);
        ASSERT_TRUE(hrvtest::waitFor([&] { return !combo->view()->isVisible(); }));
    }
    EXPECT_TRUE(menu.IsEventImplemented("AboutToShow"));
}

} // namespace

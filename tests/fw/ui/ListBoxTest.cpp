/*
 * Exercises the list box control, each time placed alone in a 600 x 400 table window built from
 * control records. Tests cover cell and tag storage with bounds checks, when Change fires, stable
 * sorting, and how mouse presses pass through MouseDown, CellClick, selection and contextual
 * menus. Others cover checkbox cells, keyboard moves, column width specs, parsing of the layout
 * text, and the cell paint handlers. Each test gets its list from makeList, which stores the
 * window in the fixture for TearDown to close. Clicks go to the view's viewport, while CellBounds
 * and the event handlers use the view's own coordinates, so tests map between the two.
 */
#include "GuiTestSupport.h"
#include "UiTestServices.h"

#include "fw/core/Exceptions.h"
#include "fw/ui/Application.h"
#include "fw/ui/ContextualClick.h"
#include "fw/ui/Graphics.h"
#include "fw/ui/ListBox.h"
#include "fw/ui/MenuItem.h"
#include "fw/ui/Window.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<fw::Window> listWindow(const std::vector<fw::ControlRecord>& records)
{
    // The window is 600 x 400 and holds the given controls; callers that keep it themselves close
    // it themselves.
    return fw::New<hrvtest::TableWindow>(hrvtest::windowRecord(600, 400), records);
}

class ListBoxTest : public ::testing::Test {
protected:
    // A list of three columns with a header, 400 x 200 at 10, 10.
    fw::ListBox& makeList(const QString& widths = "1*,100,100", bool header = true)
    {
        // Assigning window drops the fixture's hold on any earlier window, so a test calling
        // makeList twice must close the old one first, as the column width test does. The default
        // widths "1*,100,100" give column 0 whatever the two 100-pixel columns leave.
        window = listWindow({
            {.name = "List", .cls = "Listbox", .left = 10, .top = 10, .width = 400, .height = 200,
             .text = "Name\tHours\tPay",
             .settings = {{"ColumnCount", 3}, {"ColumnWidths", widths}, {"HasHeader", header},
                          {"DefaultRowHeight", 20}, {"HasBorder", false}}},
        });
        auto& list = window->Get<fw::ListBox>("List");
        // The window is made active before returning, so the tests' clicks and keys reach it.
        hrvtest::waitActive(*window);
        return list;
    }

    void TearDown() override
    {
        // window stays null when a test builds its own window instead of calling makeList.
        if (window)
            window->Close();
    }

    // A point in the middle of a cell, in the view's viewport coordinates.
    static QPoint inViewport(fw::ListBox& list, int row, int column)
    {
        QRect r = list.CellBounds(row, column);
        // CellBounds is in view coordinates, which include the header band; click helpers take
        // viewport points, so the centre is mapped into the viewport.
        return list.View()->viewport()->mapFrom(list.View(), r.center());
    }

    // Members are destroyed in reverse order, so window is released before messages and app.
    fw::Application app;
    hrvtest::RecordedMessages messages;
    std::shared_ptr<fw::Window> window;
};

TEST_F(ListBoxTest, RowsCellsAndTags)
{
    auto& list = makeList();
    EXPECT_EQ(list.Heading(0), "Name");
    EXPECT_EQ(list.Heading(2), "Pay");
    EXPECT_EQ(list.ListCount(), 0); // the layout's text gave the headings only
    EXPECT_EQ(list.LastIndex(), -1);

    // A string list fills one cell per column, while a single string fills column 0 and leaves the
    // other cells empty.
    list.AddRow(QStringList{"Acme", "7.50", "$75.00"});
    list.AddRow("Bolt");
    // LastIndex tracks the row most recently added or inserted: 1 after the two adds, then 0 after
    // InsertRow(0, ...).
    EXPECT_EQ(list.LastIndex(), 1);
    EXPECT_EQ(list.Cell(1, 0), "Bolt");
    EXPECT_EQ(list.Cell(1, 2), "");
    list.SetCell(1, 2, "$1.00");
    // Tags hold any value as std::any, and a row tag is kept apart from the cell tags.
    list.SetCellTag(0, 0, std::make_shared<int>(42));
    list.SetRowTag(1, QString("row tag"));
    // Inserting at row 0 moves the later rows and their tags down by one: the cell tag moves to
    // (1, 0), the row tag to row 2, and the new row 0 starts untagged.
    list.InsertRow(0, "Zed");
    EXPECT_EQ(list.LastIndex(), 0);
    EXPECT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.List(1), "Acme");
    EXPECT_EQ(*std::any_cast<std::shared_ptr<int>>(list.CellTag(1, 0)), 42);
    EXPECT_EQ(std::any_cast<QString>(list.RowTag(2)), "row tag");
    EXPECT_FALSE(list.CellTag(0, 0).has_value());
    EXPECT_EQ(list.Cell(2, 2), "$1.00");

    // With three rows and three columns, row 3, column 3 and row -1 are out of range; InsertRow(4,
    // ...) lies past the end as well.
    EXPECT_THROW(list.Cell(3, 0), fw::OutOfBoundsException);
    EXPECT_THROW(list.Cell(0, 3), fw::OutOfBoundsException);
    EXPECT_THROW(list.SetCell(-1, 0, "x"), fw::OutOfBoundsException);
    EXPECT_THROW(list.RowTag(3), fw::OutOfBoundsException);
    EXPECT_THROW(list.RemoveRow(3), fw::OutOfBoundsException);
    EXPECT_THROW(list.InsertRow(4, "x"), fw::OutOfBoundsException);

    list.RemoveRow(0);
    EXPECT_EQ(list.List(0), "Acme");
    // Removal also reaches the Qt model behind the view, not only the control's own row count.
    EXPECT_EQ(list.View()->model()->rowCount(), 2);
}

TEST_F(ListBoxTest, ChangeFiresOncePerRealChangeOfTheSelectedRow)
{
    auto& list = makeList();
    int changes = 0;
    // Change is a plain callable member; assigning it replaces any earlier handler.
    list.Change = [&] { ++changes; };
    for (const char* t : {"a", "b", "c", "d"})
        list.AddRow(t);
    EXPECT_EQ(list.ListIndex(), -1); // adding rows selects nothing

    // Each step gives the ListIndex expected afterwards and the running total of Change calls, so
    // a step that must not fire keeps the previous total.
    struct Step {
        const char* what;
        std::function<void()> act;
        int index;
        int changes;
    } steps[] = {
        {"select 2", [&] { list.SetListIndex(2); }, 2, 1},
        {"same row", [&] { list.SetSelectedRowIndex(2); }, 2, 1},
        {"past the end", [&] { list.SetListIndex(4); }, 2, 1},
        {"below -1", [&] { list.SetListIndex(-2); }, 2, 1},
        {"insert above", [&] { list.InsertRow(0, "z"); }, 3, 1},
        {"remove above", [&] { list.RemoveRow(1); }, 2, 1},
        {"remove below", [&] { list.RemoveRow(3); }, 2, 1},
        {"remove the selected row", [&] { list.RemoveRow(2); }, -1, 2},
        {"select 0", [&] { list.SetListIndex(0); }, 0, 3},
        {"deselect", [&] { list.SetListIndex(-1); }, -1, 4},
        {"clear without selection", [&] { list.DeleteAllRows(); }, -1, 4},
        {"refill and select", [&] { list.AddRow("q"); list.SetListIndex(0); }, 0, 5},
        {"clear with selection", [&] { list.DeleteAllRows(); }, -1, 6},
    };
    // Traced: indices 4 and -2 lie outside the four rows and are ignored. Inserting above moves
    // the selection from 2 to 3 without firing, and removing above moves it back to 2. Only
    // removing the selected row, or clearing a list that has a selection, clears it and fires
    // Change.
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(list.ListIndex(), s.index) << s.what;
        EXPECT_EQ(changes, s.changes) << s.what;
    }
    // With no row selected, SelectedRowValue gives an empty string.
    EXPECT_EQ(list.SelectedRowValue(), "");
}

TEST_F(ListBoxTest, SortIsStableByCompareRowsOrText)
{
    auto& list = makeList();
    // Name and a key; rows with equal keys must keep their order.
    const std::pair<const char*, int> rows[] = {{"e", 3}, {"a", 1}, {"d", 2}, {"b", 1},
                                                {"f", 3}, {"c", 1}};
    for (auto [name, key] : rows)
        list.AddRow(QStringList{name, QString::number(key)});
    // The selection follows its row through the sort: "d" moves from index 2 to 3, and no Change
    // is fired for the move.
    list.SetListIndex(2); // "d"
    int changes = 0;
    list.Change = [&] { ++changes; };
    std::vector<int> columnsAsked;
    // Returning true tells the list the handler supplied result. The handler compares column 1,
    // yet it is asked with the sorted column, which is 2.
    list.CompareRows = [&](int r1, int r2, int column, int& result) {
        columnsAsked.push_back(column);
        int a = list.Cell(r1, 1).toInt(), b = list.Cell(r2, 1).toInt();
        result = a < b ? -1 : a > b ? 1 : 0;
        return true;
    };
    auto names = [&] {
        QString s;
        for (int r = 0; r < list.ListCount(); ++r)
            s += list.Cell(r, 0);
        return s;
    };

    list.Sort(); // no sorted column: nothing happens
    EXPECT_EQ(names(), "eadbfc");
    // Column 2 is empty in every row, so only the handler's keys can order the rows.
    list.SetSortedColumn(2);
    list.Sort();
    EXPECT_EQ(names(), "abcdef");
    EXPECT_TRUE(std::all_of(columnsAsked.begin(), columnsAsked.end(), [](int c) { return c == 2; }));
    EXPECT_EQ(list.ListIndex(), 3);
    EXPECT_EQ(list.SelectedRowValue(), "d");
    EXPECT_EQ(changes, 0);

    // Without a handler the texts decide, letter case aside first.
    list.CompareRows = nullptr;
    list.DeleteAllRows();
    // Case is ignored first, so both spellings of alpha come first; their order between themselves
    // is not checked.
    for (const char* t : {"beta", "Alpha", "alpha", "Beta", "gamma"})
        list.AddRow(t);
    list.SetSortedColumn(0);
    list.Sort();
    EXPECT_EQ(list.List(0).toLower(), "alpha");
    EXPECT_EQ(list.List(1).toLower(), "alpha");
    EXPECT_EQ(list.List(4), "gamma");
    // A direction of -1 reverses the order, putting "gamma" first.
    list.SetColumnSortDirection(0, -1);
    list.Sort();
    EXPECT_EQ(list.List(0), "gamma");
}

TEST_F(ListBoxTest, PressesReportWholeControlCoordinatesAndHeaderPressesNeverSort)
{
    auto& list = makeList();
    for (const char* t : {"b", "a", "c"})
        list.AddRow(t);
    list.SetSortedColumn(0);
    // A header taller than 10 pixels keeps the header band apart from the rows in the coordinate
    // checks below.
    const int header = list.HeaderHeight();
    ASSERT_GT(header, 10);
    QStringList log;
    bool takeDown = false;
    // MouseDown gets the press in the view's coordinates, including the header band; returning
    // true keeps the list from handling the press.
    list.MouseDown = [&](int x, int y) {
        log << QString("down %1,%2").arg(x).arg(y);
        return takeDown;
    };
    // CellClick gets the row, the column and the point local to the cell.
    list.CellClick = [&](int row, int column, int x, int y) {
        log << QString("cell %1,%2 at %3,%4").arg(row).arg(column).arg(x).arg(y);
        return false;
    };
    list.Change = [&] { log << QString("change %1").arg(list.ListIndex()); };

    // A press on row 1, column 1 (x 300 lies in the second column).
    hrvtest::click(list.View()->viewport(), QPoint(290, 30));
    // origin is the viewport's offset within the view, and its y equals the header height.
    const QPoint origin = list.View()->viewport()->mapTo(list.View(), QPoint(0, 0));
    // With 20-pixel rows, viewport point (290, 30) is row 1, 10 pixels into the row. Column 0
    // spans the first ColumnWidth(0) pixels, so the cell-local x is 290 minus that width.
    const int colStart = list.ColumnWidth(0);
    EXPECT_EQ(log, QStringList({QString("down %1,%2").arg(origin.x() + 290).arg(origin.y() + 30),
                                QString("cell 1,1 at %1,10").arg(290 - colStart),
                                "change 1"}));
    EXPECT_EQ(origin.y(), header);

    // The header band: MouseDown sees it, nothing sorts or selects.
    log.clear();
    // The header lies at the top of the view, so MouseDown gets y 5 unchanged and x shifted by the
    // viewport's horizontal offset. The rows stay "b", "a", "c", unsorted.
    hrvtest::click(list.View()->header()->viewport(), QPoint(20, 5));
    EXPECT_EQ(log, QStringList({QString("down %1,5").arg(20 + origin.x())}));
    EXPECT_EQ(list.List(0), "b");

    // MouseDown answering true keeps the press from the list.
    log.clear();
    takeDown = true;
    // y 50 falls in row 2, but MouseDown answers true, so only its log line appears and row 1
    // stays selected.
    hrvtest::click(list.View()->viewport(), QPoint(20, 50));
    EXPECT_EQ(log.size(), 1);
    EXPECT_EQ(list.ListIndex(), 1);

    // CellClick answering true does too.
    takeDown = false;
    list.CellClick = [&](int, int, int, int) { return true; };
    // Again row 2 is pressed, and CellClick answering true stops the selection.
    hrvtest::click(list.View()->viewport(), QPoint(20, 50));
    EXPECT_EQ(list.ListIndex(), 1);

    // Below the last row: nothing is selected or deselected while the list
    // requires a selection.
    list.CellClick = nullptr;
    list.SetRequiresSelection(true);
    // Three 20-pixel rows end at y 60, so y 150 hits no row.
    hrvtest::click(list.View()->viewport(), QPoint(20, 150));
    EXPECT_EQ(list.ListIndex(), 1);
}

TEST_F(ListBoxTest, WithoutARequiredSelectionTheUserCanLeaveNoRowSelected)
{
    auto& list = makeList();
    for (const char* t : {"a", "b", "c"})
        list.AddRow(t);
    int changes = 0;
    list.Change = [&] { ++changes; };
    QWidget* vp = list.View()->viewport();
    // rowY is the vertical centre of row 1 in the viewport, which is 30 with 20-pixel rows.
    const int rowY = inViewport(list, 1, 0).y();
    struct Case {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        int y;
        int expected;
        int changes; // Change events so far
    };
    // The cases run in order on one list, and each starts from the state the previous one left.
    const Case cases[] = {
        {"click row 1", Qt::NoModifier, rowY, 1, 1},
        {"click it again keeps it", Qt::NoModifier, rowY, 1, 1},
        {"ctrl-click deselects", Qt::ControlModifier, rowY, -1, 2},
        {"ctrl-click with none selects", Qt::ControlModifier, rowY, 1, 3},
        {"click below the rows deselects", Qt::NoModifier, 150, -1, 4},
        {"again below: nothing to change", Qt::NoModifier, 150, -1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hrvtest::click(vp, QPoint(20, c.y), Qt::LeftButton, c.modifiers);
        EXPECT_EQ(list.ListIndex(), c.expected);
        EXPECT_EQ(changes, c.changes);
    }

    // A list that requires a selection keeps its row.
    EXPECT_TRUE(list.ApplySetting("RequiresSelection", true));
    list.SetListIndex(2);
    // Ctrl-click on the selected row deselected it in the cases above, but with a required
    // selection both this press and the press below the rows leave row 2 selected.
    hrvtest::click(vp, inViewport(list, 2, 0), Qt::LeftButton, Qt::ControlModifier);
    hrvtest::click(vp, QPoint(20, 150));
    EXPECT_EQ(list.ListIndex(), 2);
}

TEST_F(ListBoxTest, CheckBoxCellsRaiseCellActionForTheUsersClickOnly)
{
    auto& list = makeList();
    list.AddRow("Acme");
    list.AddRow("Bolt");
    for (int r = 0; r < 2; ++r)
        list.SetCellType(r, 0, fw::ListBox::kTypeCheckbox);
    std::vector<std::pair<int, int>> actions;
    int changes = 0;
    list.CellAction = [&](int row, int column) { actions.push_back({row, column}); };
    list.Change = [&] { ++changes; };

    // Checking a box from code changes its state without raising CellAction.
    list.SetCellCheck(0, 0, true); // code: no event
    EXPECT_TRUE(list.CellCheck(0, 0));
    EXPECT_TRUE(actions.empty());

    // A click on the box of row 1 checks it without selecting the row.
    QRect cell = list.CellBounds(1, 0);
    // The point 8 pixels in and 10 down from the cell's top-left corner is taken to lie on the
    // box; mapping it to the viewport removes the header offset.
    QPoint box = list.View()->viewport()->mapFrom(list.View(), cell.topLeft() + QPoint(8, 10));
    hrvtest::click(list.View()->viewport(), box);
    EXPECT_TRUE(list.CellCheck(1, 0));
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0], std::make_pair(1, 0));
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(changes, 0);

    // A click on the text selects the row and leaves the box alone.
    hrvtest::click(list.View()->viewport(), inViewport(list, 1, 0) + QPoint(80, 0));
    EXPECT_TRUE(list.CellCheck(1, 0));
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(actions.size(), 1u);
}

TEST_F(ListBoxTest, DoubleClickOnARow)
{
    auto& list = makeList();
    list.AddRow("Acme");
    int doubles = 0;
    list.DoubleClick = [&] { ++doubles; };
    hrvtest::doubleClick(list.View()->viewport(), inViewport(list, 0, 0));
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(list.ListIndex(), 0);
    // A double click below the only row doesn't raise DoubleClick.
    hrvtest::doubleClick(list.View()->viewport(), QPoint(20, 150));
    EXPECT_EQ(doubles, 1);
}

TEST_F(ListBoxTest, ContextualClickSelectsTheRowAndRunsTheContextualMenu)
{
    // menus answers any contextual menu shown with the item named by choice and records the texts
    // that were shown.
    hrvtest::ScriptedContextMenus menus;
    auto& list = makeList();
    list.AddRow("Acme");
    list.AddRow("Bolt");
    QStringList log;
    list.MouseDown = [&](int x, int y) {
        log << QString("down %1,%2 contextual %3").arg(x).arg(y).arg(fw::IsContextualClick());
        return false;
    };
    list.ConstructContextualMenu = [&](fw::MenuItem& base, int x, int y) {
        log << QString("menu %1,%2 row %3").arg(x).arg(y).arg(list.ListIndex());
        base.AppendNew("Edit Item", "Edit Item");
        base.AppendNew("Delete Item", "Delete Item");
        return true;
    };
    list.ContextualMenuAction = [&](fw::MenuItem& item) {
        log << "chose " + item.Text();
        return true;
    };
    const QPoint p = inViewport(list, 1, 0);
    // c is the press point in the view's coordinates, which MouseDown and ConstructContextualMenu
    // both receive.
    const QPoint c = list.View()->viewport()->mapTo(list.View(), p);
    menus.choice = "Delete Item";
    hrvtest::click(list.View()->viewport(), p, Qt::RightButton);
    // The order is MouseDown with IsContextualClick true, then menu construction with row 1
    // already selected, then the chosen item's action.
    EXPECT_EQ(log, QStringList({QString("down %1,%2 contextual 1").arg(c.x()).arg(c.y()),
                                QString("menu %1,%2 row 1").arg(c.x()).arg(c.y()),
                                "chose Delete Item"}));
    EXPECT_EQ(menus.shownTexts, QStringList({"Edit Item", "Delete Item"}));
}

TEST_F(ListBoxTest, KeysMoveTheSelection)
{
    auto& list = makeList();
    for (const char* t : {"a", "b", "c"})
        list.AddRow(t);
    int changes = 0;
    list.Change = [&] { ++changes; };
    // The list is the window's only control, so its first focus.
    ASSERT_EQ(hrvtest::focused(), list.View());
    // With no selection, Down selects row 0.
    hrvtest::key(Qt::Key_Down);
    EXPECT_EQ(list.ListIndex(), 0);
    hrvtest::key(Qt::Key_End);
    EXPECT_EQ(list.ListIndex(), 2);
    hrvtest::key(Qt::Key_Down); // already the last row
    EXPECT_EQ(list.ListIndex(), 2);
    hrvtest::key(Qt::Key_Up);
    EXPECT_EQ(list.ListIndex(), 1);
    // Three Changes: to 0, to 2, and to 1; Down on the last row changes nothing.
    EXPECT_EQ(changes, 3);
}

TEST_F(ListBoxTest, ColumnWidthsShareWhatTheFixedColumnsLeave)
{
    // Positive values are fixed pixel widths; negative codes name shares of the viewport width,
    // decoded by the expression below.
    struct Case {
        const char* widths;
        std::vector<int> expected; // -1: the rest of the width
    } cases[] = {
        {"1*,100,100", {-1, 100, 100}},
        {"100,1*,2*", {100, -2, -3}}, // -2: a third of the rest, -3: two thirds
        {"50%,100", {-4, 100}},       // -4: half the width
        {"", {-5, -5, -5}},           // -5: a third of the width each
    };
    for (const Case& c : cases) {
        auto& list = makeList(c.widths);
        const int width = list.View()->viewport()->width();
        ASSERT_GT(width, 300);
        int fixed = 0;
        for (int w : c.expected)
            fixed += w > 0 ? w : 0;
        // For "100,1*,2*" with viewport width W, the fixed part is 100 and the rest is W - 100,
        // giving 100, (W - 100) / 3 and 2(W - 100) / 3.
        const int rest = width - fixed;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const int e = c.expected[i];
            const int want = e > 0 ? e : e == -1 ? rest : e == -2 ? rest / 3 : e == -3 ? rest * 2 / 3
                                      : e == -4 ? width / 2 : width / 3;
            // A tolerance of one pixel allows for the rounding of fractional shares.
            EXPECT_NEAR(list.ColumnWidth(int(i)), want, 1) << c.widths << " column " << i;
        }
        int sum = 0;
        for (int i = 0; i < 3; ++i)
            sum += list.ColumnWidth(i);
        // "50%,100" names only two of the three columns, so the third column's width and the total
        // are left unchecked.
        if (QString(c.widths) != "50%,100") {
            EXPECT_EQ(sum, width) << c.widths;
        }
        // The window is closed and released before the next makeList replaces it.
        window->Close();
        window.reset();
    }
}

TEST_F(ListBoxTest, LayoutTextGivesRowsOrHeadings)
{
    // This window is held locally, so the fixture's window stays null. The class is spelled
    // "Listbox" in one record and "ListBox" in the other, and both yield list boxes. Without a
    // header, each CRLF-separated line becomes a row; with one, the first line gives the
    // tab-separated headings and the rest become rows.
    auto w = listWindow({
        {.name = "Plain", .cls = "Listbox", .width = 200, .height = 100,
         .text = "One\r\nTwo\r\nThree", .settings = {{"HasHeader", false}}},
        {.name = "Headed", .cls = "ListBox", .top = 120, .width = 200, .height = 100,
         .text = "Job\tDate\r\nAcme\t1/2/2024",
         .settings = {{"ColumnCount", 2}, {"HasHeader", true}, {"HeadingIndex", -1}}},
    });
    auto& plain = w->Get<fw::ListBox>("Plain");
    auto& headed = w->Get<fw::ListBox>("Headed");
    EXPECT_EQ(plain.ListCount(), 3);
    EXPECT_EQ(plain.List(2), "Three");
    EXPECT_EQ(plain.HeaderHeight(), 0);
    EXPECT_EQ(headed.Heading(1), "Date");
    EXPECT_EQ(headed.ListCount(), 1);
    EXPECT_EQ(headed.Cell(0, 1), "1/2/2024");
    // A HeadingIndex of -1 leaves the list with no sorted column.
    EXPECT_EQ(headed.SortedColumn(), -1);
    w->Close();
}

TEST_F(ListBoxTest, PaintEventsGetACellLocalGraphicsAndDecimalAlignmentPlacesThePoint)
{
    auto& list = makeList();
    // Decimal alignment with offset -20 places each value's decimal point 20 pixels left of the
    // column's right edge.
    list.SetColumnAlignment(1, fw::ListBox::kAlignDecimal);
    list.SetColumnAlignmentOffset(1, -20);
    list.SetColumnAlignment(2, fw::ListBox::kAlignRight);
    list.AddRow(QStringList{"Acme", "7.50", "x"});
    list.AddRow(QStringList{"Bolt", "(12.25)", "y"});
    list.AddRow(QStringList{"Crane", "zero", "z"});

    struct Seen {
        double width = 0, height = 0;
        double pointX = -1;
    };
    std::map<std::pair<int, int>, Seen> seen;
    int maxRow = -1;
    // Returning true tells the list the handler painted the background itself; false leaves it to
    // the list.
    list.CellBackgroundPaint = [&](fw::Graphics& g, int row, int column) {
        maxRow = std::max(maxRow, row);
        if (row == 1 && column == 0) {
            g.SetForeColor(fw::RGB(255, 0, 0));
            g.FillRect(0, 0, g.Width(), g.Height());
            return true;
        }
        return false;
    };
    // x is where the list starts the text inside the cell-local surface. Adding the width of the
    // text before the point gives the point's position: for "7.50" that is x plus the width of
    // "7". For "zero", which has no point, it is the end of the text.
    list.CellTextPaint = [&](fw::Graphics& g, int row, int column, int x, int) {
        Seen& s = seen[{row, column}];
        s.width = g.Width();
        s.height = g.Height();
        QString text = list.Cell(row, column);
        qsizetype point = text.indexOf('.');
        s.pointX = x + g.StringWidth(point < 0 ? text : text.left(point));
        return false;
    };
    // Render draws the control into an image whose pixels are in view coordinates, so CellBounds
    // can index it directly.
    QImage shot = list.Render();
    ASSERT_FALSE(shot.isNull());

    // The handler's red fills exactly cell (1, 0).
    QRect red = list.CellBounds(1, 0);
    EXPECT_EQ(QColor(shot.pixel(red.center())), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shot.pixel(red.topLeft())), QColor(255, 0, 0));
    // The pixel just above the cell lies outside it and must not be red.
    EXPECT_NE(QColor(shot.pixel(red.topLeft() + QPoint(0, -1))), QColor(255, 0, 0));
    EXPECT_NE(QColor(shot.pixel(list.CellBounds(1, 1).center())), QColor(255, 0, 0));

    // Cell-local surfaces; decimal points 20 pixels left of the column's edge.
    const int colWidth = list.ColumnWidth(1);
    for (int row = 0; row < 3; ++row) {
        const Seen& s = seen[{row, 1}];
        // The surface given to the handler is one cell: column width by the 20-pixel row height.
        EXPECT_EQ(s.width, colWidth);
        EXPECT_EQ(s.height, 20);
        EXPECT_NEAR(s.pointX, colWidth - 20, 1) << row;
    }
    // Backgrounds are asked for below the last row too.
    EXPECT_GT(maxRow, 3);
}

} // namespace

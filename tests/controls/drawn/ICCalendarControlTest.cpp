/*
 * Tests the drawn calendar control, hosted at 182 by 190 pixels in a small window through
 * drawntest::host, with a fixed clock so the month grids are reproducible. The fixture binds
 * Changed and MonthChanged counters before the control opens. Its helpers turn grid rows and
 * columns into pixel points, deliver presses, drags and releases the way fw does, and read back
 * selected days as sorted ISO strings and highlighted cells as "row,column" keys. The grid is
 * built only when the control paints, so most tests go through show(), which sets the month and
 * renders. The groups cover grid dates, selection and highlight, drawing checked by pixel colour,
 * and mouse handling.
 */
#include "DrawnTestSupport.h"

#include "controls/drawn/DrawnControls.h"
#include "controls/drawn/ICCalendarControl.h"
#include "CoreTestServices.h"
#include "fw/core/Exceptions.h"
#include "fw/ui/ContextualClick.h"
#include "fw/ui/ControlRegistry.h"
#include "fw/ui/MenuItem.h"

#include <QLocale>
#include <QWidget>
#include <QPoint>
#include <gtest/gtest.h>

using hrvtest::FixedKeyboard;
using fw::Date;

namespace {

std::vector<fw::ControlSetting> calendarViewSettings()
{
    // These are the settings a layout record gives the calendar. The pixel tests expect the
    // background 0xEAEAEA on a plain day, and on the title's left square when the arrows are
    // hidden.
    return {{"ArbitrarySelectionMode", false},
            {"BackgroundColor", 0xEAEAEAu},
            {"BorderColor", 0x000000u},
            {"BorderVisible", false},
            {"DayBarFont", "SmallSystem"},
            {"DayBarFontSize", 0},
            {"DayBarVisible", true},
            {"NavigationBarVisible", true},
            {"SingleSelection", false},
            {"SingleSelectionCount", 0},
            {"TextFont", "SmallSystem"},
            {"TextSize", 0},
            {"TitleFont", "SmallSystem"},
            {"TitleFontSize", 0},
            {"TitleVisible", true}};
}

QString iso(const Date& d)
{
    // SQLDate gives year-month-day with a four-digit year, the form every expected string here
    // uses.
    return d.SQLDate();
}

class Calendar : public ::testing::Test {
protected:
    // "Now" is 31 May 2024, 10:30, so month grids never borrow today's day.
    hrvtest::FixedClock clock{Date(2024, 5, 31, 10, 30, 0).TotalSeconds()};
    // The clock is declared before cal, so the fixed time is already in force when the control is
    // created and opened.
    drawntest::Hosted<ICCalendarControl> cal = make(182, 190);
    int changed = 0;
    int monthChanged = 0;

    drawntest::Hosted<ICCalendarControl> make(int w, int h)
    {
        return drawntest::host<ICCalendarControl>(w, h, calendarViewSettings(), [this](ICCalendarControl& c) {
            c.Changed = [this] { ++changed; };
            c.MonthChanged = [this] { ++monthChanged; };
        });
    }

    QImage show(int month, int year)
    {
        // Rendering after ShowMonth is what rebuilds the grid. Without it, cells and dates would
        // still belong to the previous month.
        cal->ShowMonth(month, year);
        return cal->Render();
    }

    QPoint cellPoint(int row, int column) const
    {
        // Gives the centre of a cell, below the title and the day bar. With the 26-pixel cells of
        // this fixture, column 2 gives x = 52 + 13 = 65.
        return {column * cal->CellWidth() + cal->CellWidth() / 2,
                cal->TitleHeight() + cal->DayBarHeight() + row * cal->CellHeight() + cal->CellHeight() / 2};
    }

    void hover(int row, int column)
    {
        QPoint p = cellPoint(row, column);
        cal->OnMouseMove(p.x(), p.y());
    }

    // A press, drags and a release as fw delivers them: no drag or release
    // when the press was refused.
    bool press(QPoint p)
    {
        // Records which button is down before the press is delivered. OnMouseDown reads that
        // record, as the right-button tests show.
        fw::NoteMouseDown(Qt::LeftButton);
        return cal->OnMouseDown(p.x(), p.y());
    }

    void click(int row, int column)
    {
        // A hover comes first, so the press finds the hover highlight in place, as it would under
        // a real pointer.
        hover(row, column);
        QPoint p = cellPoint(row, column);
        if (press(p))
            cal->OnMouseUp(p.x(), p.y());
    }

    void drag(QPoint from, const std::vector<QPoint>& path)
    {
        // path must hold at least one point, because the release is sent at its last point.
        if (!press(from))
            return;
        for (QPoint p : path)
            cal->OnMouseDrag(p.x(), p.y());
        cal->OnMouseUp(path.back().x(), path.back().y());
    }

    std::vector<QString> selectedDays() const
    {
        std::vector<QString> out;
        auto copy = cal->SelectedDatesCopy();
        for (const Date& d : copy.Values())
            out.push_back(iso(d));
        // Sorted so comparisons do not depend on the order of the copy.
        std::sort(out.begin(), out.end());
        return out;
    }

    std::vector<QString> highlightedCells() const
    {
        std::vector<QString> out;
        // Every row has seven columns, Sunday first.
        for (int r = 0; r < cal->GridRows(); ++r)
            for (int c = 0; c < 7; ++c)
                if (cal->IsCellHighlighted(r, c))
                    out.push_back(ICCalendarControl::createCellString(r, c));
        return out;
    }

    QString dayAt(int row, int column) const
    {
        // FindDateForCell throws for keys off the grid, so this helper is only used with cells the
        // grid holds.
        return iso(cal->FindDateForCell(ICCalendarControl::createCellString(row, column)));
    }
};

using Strings = std::vector<QString>;

// ---- grid and dates ----------------------------------------------------

TEST_F(Calendar, OpensOnJanuary2003)
{
    EXPECT_EQ(cal->GetMonth(), 1);
    EXPECT_EQ(cal->GetYear(), 2003);
    // Before any paint the grid has no rows, so no date has a cell.
    EXPECT_EQ(cal->GridRows(), 0) << "the first paint builds the grid";
    EXPECT_EQ(cal->FindCellForDate(Date(2003, 1, 15)), "");
    cal->Render();
    EXPECT_EQ(cal->GridRows(), 5);
    // January 2003 begins on a Wednesday, so the first row starts on Sunday 29 December 2002.
    EXPECT_EQ(dayAt(0, 0), "2002-12-29");
    EXPECT_EQ(dayAt(4, 6), "2003-02-01");
}

TEST_F(Calendar, OpenEventIsRaisedAfterTheControlIsReady)
{
    int seenMonth = 0;
    auto other = drawntest::host<ICCalendarControl>(150, 150, calendarViewSettings(), [&](ICCalendarControl& c) {
        c.Open = [&] {
            seenMonth = c.GetMonth();
            c.ShowMonth(7, 2010);
        };
    });
    // When Open runs, the control already shows its default month, and a month set inside the
    // handler is kept.
    EXPECT_EQ(seenMonth, 1);
    EXPECT_EQ(other->GetMonth(), 7);
    EXPECT_TRUE(other->IsEventImplemented("Open"));
    EXPECT_TRUE(cal->IsEventImplemented("Changed"));
    EXPECT_FALSE(cal->IsEventImplemented("ShortcutMenuClick"));
    EXPECT_FALSE(cal->IsEventImplemented("Paint"));
}

TEST_F(Calendar, GridsForMonthsStartingOnEveryWeekday)
{
    struct Case {
        int month, year;
        int rows;
        const char* first;
        const char* last;
    };
    // Each case gives the month, the expected row count and the first and last grid days. February
    // 2015 begins on a Sunday and has 28 days, yet the grid still has five rows and ends on 7
    // March.
    const Case cases[] = {
        {2, 2015, 5, "2015-02-01", "2015-03-07"},  // Sunday, 28 days: never four rows
        {12, 2003, 5, "2003-11-30", "2004-01-03"}, // Monday, runs into the next year
        {7, 2014, 5, "2014-06-29", "2014-08-02"},  // Tuesday
        {1, 2003, 5, "2002-12-29", "2003-02-01"},  // Wednesday, starts in the year before
        {1, 2015, 5, "2014-12-28", "2015-01-31"},  // Thursday, 31 days: exactly 35 cells
        {6, 2018, 5, "2018-05-27", "2018-06-30"},  // Friday, 30 days: no day of July
        {5, 2015, 6, "2015-04-26", "2015-06-06"},  // Friday, 31 days
        {8, 2015, 6, "2015-07-26", "2015-09-05"},  // Saturday, 31 days
        {11, 2014, 6, "2014-10-26", "2014-12-06"}, // Saturday, 30 days
        {2, 2004, 5, "2004-02-01", "2004-03-06"},  // leap February from a Sunday
        {2, 2020, 5, "2020-01-26", "2020-02-29"},  // leap February from a Saturday
        {2, 2000, 5, "2000-01-30", "2000-03-04"},  // leap (divisible by 400)
        {2, 1900, 5, "1900-01-28", "1900-03-03"},  // not leap (divisible by 100)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month);
        show(c.month, c.year);
        ASSERT_EQ(cal->GridRows(), c.rows);
        EXPECT_EQ(dayAt(0, 0), c.first);
        EXPECT_EQ(dayAt(c.rows - 1, 6), c.last);
        // Consecutive days, Sunday first, every day of the month on the grid.
        Date first = cal->FindDateForCell("0,0");
        // Day of week 1 is Sunday, the same numbering getLabelForDayOfWeek uses.
        EXPECT_EQ(first.DayOfWeek(), 1);
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < 7; ++col) {
                Date expected = first;
                // SetDay past the month's length rolls into later months. From 29 December 2002,
                // row 4 column 6 adds 34 days: 29 + 34 = 63, which is 1 February 2003 after
                // December's 31 days and January's 31.
                expected.SetDay(first.Day() + 7 * r + col);
                ASSERT_EQ(dayAt(r, col), iso(expected));
            }
        // Day 0 of the following month stands for the last day of this one. For December, month 13
        // must roll over into the next year as well.
        Date lastOfMonth(c.year, c.month + 1, 0);
        EXPECT_NE(cal->FindCellForDate(Date(c.year, c.month, 1)), "");
        EXPECT_NE(cal->FindCellForDate(lastOfMonth), "");
    }
}

TEST_F(Calendar, GridDoesNotDependOnTodaysDayOfTheMonth)
{
    // Today is the 31st: a month of 30 days must not slide into the next.
    show(4, 2015);
    // April 2015 has 30 days. With today on the 31st, the grid must still start on 29 March.
    EXPECT_EQ(dayAt(0, 0), "2015-03-29");
    EXPECT_EQ(cal->FindCellForDate(Date(2015, 4, 1)), "0,3");
    clock.Set(Date(2024, 1, 30, 8, 0, 0).TotalSeconds());
    show(2, 2015);
    EXPECT_EQ(dayAt(0, 0), "2015-02-01");
    // The cells carry the time of day of the rebuild.
    Date cell = cal->FindDateForCell("0,0");
    // Cells take the clock's time of day at the rebuild, here 8:00, not midnight.
    EXPECT_EQ(cell.Hour(), 8);
}

TEST_F(Calendar, FindCellForDate)
{
    show(12, 2003);
    // Time of day is ignored when matching a cell: 23:59 on 2 January 2004 still finds cell 4,5.
    EXPECT_EQ(cal->FindCellForDate(Date(2004, 1, 2, 23, 59, 0)), "4,5");
    EXPECT_EQ(cal->FindCellForDate(Date(2003, 11, 30)), "0,0");
    // 2 December 2002 has the same day and month as a cell of this grid, but the year differs, so
    // no cell matches.
    EXPECT_EQ(cal->FindCellForDate(Date(2002, 12, 2)), "") << "right day and month, other year";
    EXPECT_EQ(cal->FindCellForDate(Date(2004, 1, 4)), "");
}

TEST_F(Calendar, CellKeysReadBack)
{
    EXPECT_EQ(ICCalendarControl::createCellString(0, 6), "0,6");
    EXPECT_EQ(ICCalendarControl::createCellString(-1, -1), "-1,-1");
    struct Case {
        const char* key;
        qint64 row, column;
    };
    // Keys are parsed leniently. An empty key reads as 0,0, a key with no comma has column 0, a
    // leading space is allowed, text reads as 0, and fractions are cut, so "3.7,2.2" gives 3 and
    // 2.
    const Case cases[] = {{"0,6", 0, 6}, {"5,3", 5, 3},  {"-1,-1", -1, -1}, {"", 0, 0},
                          {"2", 2, 0},   {" 4,1", 4, 1}, {"x,y", 0, 0},     {"3.7,2.2", 3, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(ICCalendarControl::GetRow(c.key), c.row) << c.key;
        EXPECT_EQ(ICCalendarControl::GetColumn(c.key), c.column) << c.key;
    }
}

TEST_F(Calendar, FindDateForCellGivesACopyAndRefusesKeysOffTheGrid)
{
    EXPECT_THROW(cal->FindDateForCell("0,0"), fw::OutOfBoundsException) << "no grid before the first paint";
    show(3, 2015);
    Date d = cal->FindDateForCell("0,0");
    // Changing the returned date leaves the grid's own date alone.
    d.SetDay(d.Day() + 10);
    EXPECT_EQ(dayAt(0, 0), "2015-03-01");
    // Rows run 0 to 4 and columns 0 to 6 for March 2015. Every key outside that range throws.
    for (const char* key : {"-1,-1", "5,0", "0,7", "9,9"})
        EXPECT_THROW(cal->FindDateForCell(key), fw::OutOfBoundsException) << key;
}

TEST_F(Calendar, EnglishNames)
{
    EXPECT_EQ(ICCalendarControl::getLabelForDayOfWeek(1), "Sunday");
    EXPECT_EQ(ICCalendarControl::getLabelForDayOfWeek(7), "Saturday");
    EXPECT_EQ(ICCalendarControl::getLabelForMonth(1), "January");
    EXPECT_EQ(ICCalendarControl::getLabelForMonth(12), "December");
    // Day labels exist only for 1 to 7 and month labels only for 1 to 12. Any other number gives
    // an empty string.
    for (int n : {0, 8, 13, -1})
        EXPECT_EQ(ICCalendarControl::getLabelForDayOfWeek(n), "") << n;
    for (int n : {0, 13, -1})
        EXPECT_EQ(ICCalendarControl::getLabelForMonth(n), "") << n;
}

TEST_F(Calendar, ShowMonthChangesOnlyTheShownMonth)
{
    show(3, 2015);
    cal->SelectedDatesAdd(Date(2015, 3, 10));
    // Highlighting runs from the first key to the second, so 1,1 to 1,3 covers three cells.
    cal->highlightCells("1,1", "1,3");
    const int before = cal->RepaintRequests();
    cal->ShowMonth(8, 2015);
    EXPECT_EQ(cal->GetMonth(), 8);
    EXPECT_EQ(cal->GetYear(), 2015);
    // ShowMonth asks for a repaint but changes neither the selection, the highlight nor either
    // event counter.
    EXPECT_GT(cal->RepaintRequests(), before);
    EXPECT_EQ(cal->FindCellForDate(Date(2015, 8, 20)), "") << "the grid follows at the next paint";
    EXPECT_EQ(highlightedCells(), (Strings{"1,1", "1,2", "1,3"}));
    EXPECT_TRUE(cal->isDateSelected(Date(2015, 3, 10)));
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(monthChanged, 0);
    cal->Render();
    EXPECT_EQ(cal->FindCellForDate(Date(2015, 8, 20)), "3,4");
    EXPECT_EQ(highlightedCells(), (Strings{"1,1", "1,2", "1,3"})) << "a rebuild keeps the highlight";
}

TEST_F(Calendar, ShowMonthIgnoresAMonthOutsideTheYear)
{
    show(6, 2018);
    // Months outside 1 to 12 are ignored, and the year given with them is dropped as well.
    for (int month : {0, 13, -4}) {
        cal->ShowMonth(month, 1999);
        EXPECT_EQ(cal->GetMonth(), 6);
        EXPECT_EQ(cal->GetYear(), 2018);
    }
}

// ---- selection -------------------------------------------------------

TEST_F(Calendar, EmptySelection)
{
    show(5, 2024);
    Date run = cal->GetSelectionRunDate();
    // With nothing selected, the run date is the clock's current time and the run length is 0.
    EXPECT_EQ(run.TotalSeconds(), clock.Now());
    EXPECT_EQ(cal->GetSelectionRunLength(), 0);
    EXPECT_FALSE(cal->isDateSelected(Date(2024, 5, 31)));
}

TEST_F(Calendar, SelectionIsASetOfDays)
{
    cal->SelectedDatesAdd(Date(2015, 3, 20, 9, 0, 0));
    cal->SelectedDatesAdd(Date(2015, 3, 3, 17, 45, 0));
    cal->SelectedDatesAdd(Date(2015, 3, 10));
    cal->SelectedDatesAdd(Date(2015, 3, 10, 23, 0, 0)); // the same day again
    // Selection keys are whole days, so the second 10 March adds nothing and three days remain.
    EXPECT_EQ(cal->GetSelectionRunLength(), 3);
    Date run = cal->GetSelectionRunDate();
    // The run date is the earliest selected day.
    EXPECT_EQ(iso(run), "2015-03-03");
    EXPECT_EQ(run.Hour(), 17) << "the stored copy keeps its time of day";
    EXPECT_TRUE(cal->isDateSelected(Date(2015, 3, 10, 4, 0, 0)));
    EXPECT_TRUE(cal->SelectedDatesFound(Date(2015, 3, 20)));
    // Removing a day that is not selected changes nothing. Removal matches by day whatever the
    // time.
    cal->SelectedDatesRemove(Date(2015, 3, 4));
    EXPECT_EQ(cal->GetSelectionRunLength(), 3);
    cal->SelectedDatesRemove(Date(2015, 3, 10, 12, 0, 0));
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-03", "2015-03-20"}));
}

TEST_F(Calendar, SelectedDaysAreKeyedByIsoDate)
{
    cal->SelectedDatesAdd(Date(1925, 3, 5));
    // Keys carry the full four-digit year, so days a century apart never match.
    EXPECT_FALSE(cal->isDateSelected(Date(2025, 3, 5))) << "a century apart";
    EXPECT_FALSE(cal->isDateSelected(Date(1825, 3, 5)));
    // The key does not follow the locale's short-date form.
    QLocale saved;
    // The locale is switched to German and restored to the saved default before the checks on the
    // copy.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(cal->isDateSelected(Date(1925, 3, 5)));
    cal->SelectedDatesAdd(Date(1925, 3, 5, 20, 0, 0));
    EXPECT_EQ(cal->GetSelectionRunLength(), 1);
    QLocale::setDefault(saved);
    auto copy = cal->SelectedDatesCopy();
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.Key(0), "1925-03-05");
}

TEST_F(Calendar, SelectedDatesCopyIsIndependent)
{
    cal->SelectedDatesAdd(Date(2015, 3, 3));
    auto copy = cal->SelectedDatesCopy();
    // Changing a value or adding a key in the copy leaves the control's selection as it was.
    copy.ValueAt(0).SetDay(20);
    copy.setValue("2015-03-04", Date(2015, 3, 4));
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-03"}));
}

TEST_F(Calendar, HighlightCellRange)
{
    show(3, 2015); // five rows
    struct Case {
        const char* cell;
        qint64 count;
        Strings expected;
    };
    // A count of 1 or less highlights just the starting cell. Counts run forward through later
    // rows and stop at the grid's end, so 4,4 with 7 gives three cells in the last row. A start
    // off the grid highlights nothing.
    const std::vector<Case> cases = {
        {"2,3", 0, {"2,3"}},
        {"2,3", 1, {"2,3"}},
        {"2,3", -5, {"2,3"}},
        {"4,4", 7, {"4,4", "4,5", "4,6"}},
        {"1,5", 4, {"1,5", "1,6", "2,0", "2,1"}},
        {"-1,-1", 3, {}},
        {"7,2", 3, {}},
    };
    for (const Case& c : cases) {
        // A full first row is highlighted before each case, to show that highlightCellRange
        // replaces the old highlight rather than adding to it.
        cal->highlightCells("0,0", "0,6"); // something to clear
        cal->highlightCellRange(c.cell, c.count);
        EXPECT_EQ(highlightedCells(), c.expected) << c.cell << " " << c.count;
    }
}

TEST_F(Calendar, HighlightCells)
{
    show(3, 2015);
    struct Case {
        const char* first;
        const char* second;
        Strings expected;
    };
    // The two ends may come in either order. If either end is off the grid, nothing is
    // highlighted.
    const std::vector<Case> cases = {
        {"1,5", "2,1", {"1,5", "1,6", "2,0", "2,1"}},
        {"2,1", "1,5", {"1,5", "1,6", "2,0", "2,1"}},
        {"0,6", "1,0", {"0,6", "1,0"}},
        {"3,3", "3,3", {"3,3"}},
        {"-1,-1", "2,2", {}},
        {"2,2", "-1,-1", {}},
        {"-1,-1", "-1,-1", {}},
    };
    for (const Case& c : cases) {
        // The last row is highlighted first, to show that each call replaces what was highlighted.
        cal->highlightCells("4,0", "4,6");
        cal->highlightCells(c.first, c.second);
        EXPECT_EQ(highlightedCells(), c.expected) << c.first << " " << c.second;
    }
}

TEST_F(Calendar, HighlightingOneCellRepaintsAtOnce)
{
    show(3, 2015);
    const int before = cal->RepaintRequests();
    cal->highlightCells("3,3", "3,3");
    EXPECT_GT(cal->RepaintRequests(), before);
}

TEST_F(Calendar, HighlightRangeShowsTheMonthAndAddsDays)
{
    show(3, 2015);
    cal->SelectedDatesAdd(Date(2015, 3, 17));
    cal->highlightCells("1,1", "1,2");
    // The range from 30 January spans five days into February. The control switches to January
    // 2015, adds those days to the selection it already had, clears the cell highlight and raises
    // no Changed.
    cal->highlightRange(Date(2015, 1, 30, 14, 0, 0), 5);
    EXPECT_EQ(cal->GetMonth(), 1);
    EXPECT_EQ(cal->GetYear(), 2015);
    EXPECT_EQ(selectedDays(), (Strings{"2015-01-30", "2015-01-31", "2015-02-01", "2015-02-02",
                                       "2015-02-03", "2015-03-17"}));
    EXPECT_TRUE(highlightedCells().empty());
    EXPECT_EQ(changed, 0);
    // A count of 0 still moves the shown month, but adds no day, so the run length stays at 6.
    cal->highlightRange(Date(2015, 12, 30), 0);
    EXPECT_EQ(cal->GetMonth(), 12);
    EXPECT_EQ(cal->GetSelectionRunLength(), 6);
    // Across a year end.
    cal->highlightRange(Date(2015, 12, 30), 4);
    EXPECT_TRUE(cal->isDateSelected(Date(2016, 1, 2)));
}

TEST_F(Calendar, SelectHighlightedCellsReplacesTheSelection)
{
    show(3, 2015);
    // This day lies outside the March grid. Selecting the highlighted cells replaces the whole
    // selection, so it goes.
    cal->SelectedDatesAdd(Date(2015, 6, 1)); // off the grid
    cal->highlightCells("0,0", "0,1");
    cal->selectHighlightedCells();
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-01", "2015-03-02"}));
    EXPECT_TRUE(cal->IsCellSelected(0, 1));
    EXPECT_TRUE(highlightedCells().empty());
    EXPECT_EQ(changed, 1);
    // Nothing highlighted: the selection empties and Changed is still raised.
    cal->selectHighlightedCells();
    EXPECT_TRUE(selectedDays().empty());
    EXPECT_EQ(changed, 2);
}

TEST_F(Calendar, SelectHighlightedCellsTakesDaysOfTheNeighbouringMonths)
{
    show(4, 2015); // starts on 29 March
    cal->highlightCells("0,0", "0,3");
    cal->selectHighlightedCells();
    // April 2015's grid starts on 29 March, so its first four cells select three March days and 1
    // April.
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-29", "2015-03-30", "2015-03-31", "2015-04-01"}));
}

TEST_F(Calendar, SelectHighlightedCellsAddsUnderCtrlInArbitraryMode)
{
    show(3, 2015);
    cal->SelectedDatesAdd(Date(2015, 3, 20));
    // FixedKeyboard keeps Ctrl reported as held while it exists.
    FixedKeyboard ctrl(Qt::ControlModifier);
    cal->highlightCells("0,0", "0,0");
    cal->selectHighlightedCells();
    // Ctrl alone, without ArbitrarySelectionMode, still replaces the selection.
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-01"})) << "Ctrl alone changes nothing";
    cal->ArbitrarySelectionMode = true;
    cal->highlightCells("1,0", "1,1");
    cal->selectHighlightedCells();
    // With ArbitrarySelectionMode and Ctrl, the highlighted days are added to the selection. Each
    // select raises Changed.
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-01", "2015-03-08", "2015-03-09"}));
    EXPECT_EQ(changed, 2);
}

TEST_F(Calendar, SelectionBeforeTheFirstPaint)
{
    cal->SelectedDatesAdd(Date(2015, 3, 3));
    // Before the first paint there is no grid, so these highlight calls highlight nothing.
    // Selecting then empties the selection and still raises Changed once.
    cal->highlightCellRange("0,0", 3);
    cal->highlightCells("0,0", "1,1");
    cal->resetHighlightTable();
    cal->selectHighlightedCells();
    EXPECT_TRUE(selectedDays().empty());
    EXPECT_EQ(changed, 1);
}

TEST_F(Calendar, MarkedDates)
{
    const Date day(2015, 3, 12);
    int before = cal->RepaintRequests();
    // The second argument controls the repaint: false marks the day without asking for one, true
    // asks for one.
    cal->MarkDate(day, false);
    // Marks match by day, whatever the time.
    EXPECT_TRUE(cal->IsDateMarked(Date(2015, 3, 12, 18, 0, 0)));
    EXPECT_FALSE(cal->IsDateMarked(Date(2015, 3, 13)));
    EXPECT_EQ(cal->RepaintRequests(), before);
    cal->MarkDate(day, true);
    EXPECT_GT(cal->RepaintRequests(), before);
    before = cal->RepaintRequests();
    cal->ResetMarkedDates(true);
    EXPECT_FALSE(cal->IsDateMarked(day));
    EXPECT_GT(cal->RepaintRequests(), before);
    EXPECT_FALSE(cal->isDateSelected(day)) << "marks are not the selection";
}


// ---- drawing -----------------------------------------------------------

TEST_F(Calendar, GeometryFollowsTheSizeAndTheNumberOfWeeks)
{
    show(3, 2015); // five weeks
    // The cell width is the control width divided by 7 and cut: 182 / 7 = 26.
    EXPECT_EQ(cal->CellWidth(), 26);
    EXPECT_GT(cal->TitleHeight(), 6);
    EXPECT_GT(cal->DayBarHeight(), 6);
    const int fiveRowHeight = cal->CellHeight();
    // The rows share the height left under the bars, divided by the number of weeks and cut.
    EXPECT_EQ(fiveRowHeight, (190 - cal->TitleHeight() - cal->DayBarHeight()) / 5);
    EXPECT_EQ(cal->CellMargin(), std::max(cal->CellWidth(), cal->CellHeight()) / 7);
    show(8, 2015); // six weeks
    // A six-week month divides the same height among more rows, so its cells are shorter.
    EXPECT_LT(cal->CellHeight(), fiveRowHeight);

    // The date picker's size.
    auto small = drawntest::host<ICCalendarControl>(150, 150, calendarViewSettings());
    small->ShowMonth(12, 2003);
    small->highlightRange(Date(2003, 12, 24), 1);
    QImage img = small->Render();
    // When HRV_SAVE_RENDERS names a folder, the render is saved there at three times its size for
    // viewing.
    if (qEnvironmentVariableIsSet("HRV_SAVE_RENDERS"))
        img.scaled(img.size() * 3).save(qEnvironmentVariable("HRV_SAVE_RENDERS") + "/date-picker.png");
    // 150 / 7 = 21, cut.
    EXPECT_EQ(small->CellWidth(), 21);
    EXPECT_GE(small->CellMargin(), 3);
}

TEST_F(Calendar, BarsFollowTheirSettings)
{
    struct Case {
        bool title, navigation, dayBar;
        bool titleShown, dayBarShown;
    };
    // Each row sets title, navigation and day bar, then gives whether the title and the day bar
    // are shown. The title bar stays as long as either the title or the arrows are on.
    const Case cases[] = {
        {true, true, true, true, true},
        {false, true, true, true, true}, // arrows keep the title bar
        {true, false, true, true, true},
        {false, false, true, false, true},
        {true, true, false, true, false},
    };
    for (const Case& c : cases) {
        cal->TitleVisible = c.title;
        cal->NavigationBarVisible = c.navigation;
        cal->DayBarVisible = c.dayBar;
        QImage img = cal->Render();
        EXPECT_EQ(cal->TitleHeight() > 0, c.titleShown);
        EXPECT_EQ(cal->DayBarHeight() > 0, c.dayBarShown);
        if (c.dayBarShown) {
            // Just below the title, the day bar is painted 0xCCCCCC.
            EXPECT_EQ(hrvtest::rgbAt(img, 1, cal->TitleHeight() + 1), 0xCCCCCCu);
        }
        if (c.titleShown) {
            const int H = cal->TitleHeight();
            // Right of the left square, the title bar is the fill colour.
            EXPECT_EQ(hrvtest::rgbAt(img, H + 1, 1), fw::FillColor().Value());
            // The left square is the fill colour only with the arrows.
            EXPECT_EQ(hrvtest::rgbAt(img, 1, 1),
                      c.navigation ? fw::FillColor().Value() : 0xEAEAEAu);
        }
    }
}

TEST_F(Calendar, EmptyBarFontsBecomeSystem)
{
    cal->TitleFont.clear();
    cal->DayBarFont.clear();
    cal->TextFont.clear();
    // At paint, empty title and day bar fonts become "System", while an empty text font stays
    // empty.
    cal->Render();
    EXPECT_EQ(cal->TitleFont, "System");
    EXPECT_EQ(cal->DayBarFont, "System");
    EXPECT_EQ(cal->TextFont, "");
}

class CalendarPixels : public Calendar {
protected:
    QRect square(int row, int column) const
    {
        const int m = cal->CellMargin();
        // The square is the cell inset by its margin. Its side takes the larger of the cell's
        // inner width and inner height, less two more pixels.
        const int side = std::max(cal->CellWidth() - 2 * m - 2, cal->CellHeight() - 2 * m - 2);
        return {column * cal->CellWidth() + m,
                row * cal->CellHeight() + cal->TitleHeight() + cal->DayBarHeight() + m, side, side};
    }
    // The square's corner, where no digit reaches.
    QRgb fillOf(const QImage& img, int row, int column) const
    {
        QRect r = square(row, column);
        // One pixel in from the square's top left corner, where no digit reaches, gives the fill
        // alone.
        return hrvtest::rgbAt(img, r.left() + 1, r.top() + 1);
    }
    int near(const QImage& img, int row, int column, QRgb colour, int tolerance = 24) const
    {
        return hrvtest::countNear(img, square(row, column), colour, tolerance);
    }
};

TEST_F(CalendarPixels, CellColoursShowHighlightSelectionAndOtherMonths)
{
    // March 2015 starts on a Sunday in cell 0,0. So the 10th is 1,2, the 11th is 1,3, and 2 April
    // is 4,4.
    show(3, 2015); // 1 March is a Sunday; row 4 ends on 4 April
    cal->SelectedDatesAdd(Date(2015, 3, 10));  // 1,2
    cal->SelectedDatesAdd(Date(2015, 3, 11));  // 1,3: also highlighted
    cal->SelectedDatesAdd(Date(2015, 4, 2));   // 4,4: next month
    cal->highlightCells("1,3", "1,4");
    QImage img = cal->Render();
    if (qEnvironmentVariableIsSet("HRV_SAVE_RENDERS"))
        img.scaled(img.size() * 3).save(qEnvironmentVariable("HRV_SAVE_RENDERS") + "/calendar.png");

    // Each cell's fill shows its state. The plain background is 0xEAEAEA, selection is 0x3C76C0,
    // and highlight is 0xCCCCCC, which wins over selection on 1,3.
    EXPECT_EQ(fillOf(img, 0, 0), 0xEAEAEAu) << "plain day";
    EXPECT_EQ(fillOf(img, 1, 2), 0x3C76C0u) << "selected";
    EXPECT_EQ(fillOf(img, 1, 3), 0xCCCCCCu) << "highlight wins over selection";
    EXPECT_EQ(fillOf(img, 1, 4), 0xCCCCCCu) << "highlighted";
    EXPECT_EQ(fillOf(img, 4, 4), 0x3C76C0u) << "selected day of the next month";

    const QRgb text = fw::TextColor().Value();
    // A selected day draws its number in white. A highlighted day keeps the text colour, and days
    // of other months draw their numbers in 0x808080.
    EXPECT_GT(near(img, 1, 2, 0xFFFFFF), 0) << "white number on the selection";
    EXPECT_EQ(near(img, 1, 3, 0xFFFFFF), 0);
    EXPECT_GT(near(img, 1, 3, text), 0) << "a highlighted day keeps the text colour";
    EXPECT_GT(near(img, 4, 4, 0x808080), 0) << "grey number of another month";
    EXPECT_EQ(near(img, 4, 4, 0xFFFFFF), 0);
    EXPECT_GT(near(img, 4, 5, 0x808080), 0);
    EXPECT_EQ(near(img, 4, 5, text), 0);
    EXPECT_GT(near(img, 2, 2, text), 0);
    // Antialiased edges pass through every grey; a day of this month has ink
    // darker than the other months' grey can make.
    EXPECT_GT(near(img, 2, 2, 0x000000, 0x80 - 9), 0);
    EXPECT_EQ(near(img, 4, 5, 0x000000, 0x80 - 9), 0);
    // The weekday letters in their grey on the day bar.
    QRect bar(0, cal->TitleHeight(), 182, cal->DayBarHeight());
    // The weekday letters on the day bar are drawn in 0x555555.
    EXPECT_GT(hrvtest::countNear(img, bar, 0x555555), 0);
}

TEST_F(CalendarPixels, TitleAndArrows)
{
    QImage img = show(12, 2003);
    const int H = cal->TitleHeight();
    // The month and year lie between the two arrow squares, each H pixels wide.
    const QRect title(H, 0, 182 - 2 * H, H);
    EXPECT_GT(hrvtest::countNear(img, title, fw::TextColor().Value()), 10) << "month and year";
    // M is the title's middle row and K is H / 3.3, cut. For a title height of 20, K is 6, the
    // left arrow probe is at x 13 and the right one at x 169.
    const int K = int(H / 3.3), M = H / 2;
    EXPECT_EQ(hrvtest::rgbAt(img, H - K - 1, M), fw::TextColor().Value()) << "left arrow";
    EXPECT_EQ(hrvtest::rgbAt(img, 182 - H + K + 1, M), fw::TextColor().Value()) << "right arrow";
    EXPECT_EQ(hrvtest::rgbAt(img, 1, 1), fw::FillColor().Value());
}

TEST_F(CalendarPixels, MarkedDayIsUnderlined)
{
    show(3, 2015);
    QImage plain = cal->Render();
    cal->MarkDate(Date(2015, 3, 12), false); // 1,4
    QImage marked = cal->Render();
    // Marking 12 March changes only that day's square, not its neighbour's.
    EXPECT_NE(plain.copy(square(1, 4)), marked.copy(square(1, 4)));
    EXPECT_EQ(plain.copy(square(1, 5)), marked.copy(square(1, 5)));
}

TEST_F(CalendarPixels, InvisibleCalendarDrawsNothing)
{
    cal->SetVisible(false);
    QImage img = cal->Render();
    // A hidden calendar leaves every pixel of the render in the fill colour.
    EXPECT_EQ(hrvtest::countColour(img, img.rect(), fw::FillColor().Value()), img.width() * img.height());
}

// ---- mouse -------------------------------------------------------------

TEST_F(Calendar, HitTestsAtTheCellBoundaries)
{
    show(3, 2015);
    const int top = cal->TitleHeight() + cal->DayBarHeight();
    const int cw = cal->CellWidth(), ch = cal->CellHeight();
    struct Case {
        int x, y;
        const char* cell;
    };
    // The pixel row just under the bars belongs to no cell. A cell's last pixel row or column
    // already hits the next cell. Past the seventh column nothing hits. Up to one cell width left
    // of the control still hits column 0: with 26-pixel cells, x -26 gives 0,0 and x -27 gives no
    // cell.
    const std::vector<Case> cases = {
        {5, top, "-1,-1"},              // the row between the bars and the days
        {5, top + 1, "0,0"},
        {5, top + ch - 2, "0,0"},
        {5, top + ch - 1, "1,0"},       // last pixel row of a week hits the next
        {cw - 2, top + 1, "0,0"},
        {cw - 1, top + 1, "0,1"},       // last pixel column of a day hits the next
        {7 * cw - 1, top + 1, "-1,-1"}, // ... and past the seventh day, no day
        {-1, top + 1, "0,0"},
        {-cw, top + 1, "0,0"},          // up to one cell left of the control
        {-cw - 1, top + 1, "-1,-1"},
        {-3 * cw, top + 1, "-1,-1"},
        {5, top + 5 * ch + 5, "-1,-1"}, // below the last week
        {5, 2, "-1,-1"},                // title bar
        {5, cal->TitleHeight() + 2, "-1,-1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cal->FindCellAtPoint(c.x, c.y), c.cell) << c.x << "," << c.y;
    EXPECT_TRUE(cal->isPointWithinTitle(5, cal->TitleHeight() - 1));
    EXPECT_FALSE(cal->isPointWithinDayBar(5, cal->TitleHeight()));
    EXPECT_TRUE(cal->isPointWithinDayBar(5, cal->TitleHeight() + 1));
    EXPECT_FALSE(cal->isPointWithinCells(5, top));
    EXPECT_TRUE(cal->isPointWithinNavigation(2, 2));
    EXPECT_TRUE(cal->isPointWithinNavigation(181, 2));
    EXPECT_FALSE(cal->isPointWithinNavigation(90, 2));
    EXPECT_FALSE(cal->PointWithinCell(1, 2, 3, 4));
}

TEST_F(Calendar, NoCellBeforeTheFirstPaintOrWithoutRoom)
{
    // Before the first paint, no point hits a cell, no date is found, the press is refused and
    // moving highlights nothing.
    for (QPoint p : {QPoint(0, 0), QPoint(50, 100), QPoint(-5, 300)})
        EXPECT_EQ(cal->FindCellAtPoint(p.x(), p.y()), "-1,-1");
    EXPECT_EQ(cal->findDateForCellAtPoint(50, 100), nullptr);
    EXPECT_FALSE(press({50, 100}));
    cal->OnMouseMove(50, 100);
    EXPECT_TRUE(highlightedCells().empty());

    // At 6 pixels wide the cell width is 6 / 7 = 0. No point hits a cell, the press is refused,
    // and move and exit run without a cell.
    auto narrow = drawntest::host<ICCalendarControl>(6, 190, calendarViewSettings());
    narrow->Render();
    EXPECT_EQ(narrow->CellWidth(), 0);
    EXPECT_EQ(narrow->FindCellAtPoint(0, 150), "-1,-1");
    fw::NoteMouseDown(Qt::LeftButton);
    EXPECT_FALSE(narrow->OnMouseDown(0, 150));
    narrow->OnMouseMove(0, 150);
    narrow->OnMouseExit();
}

TEST_F(Calendar, FindDateForCellAtPoint)
{
    show(3, 2015);
    QPoint grey = cellPoint(4, 6); // 4 April
    // The date found at a point is a separate copy: setting its day leaves the grid's 4 April in
    // place. A point in the title finds no date.
    fw::DatePtr d = cal->findDateForCellAtPoint(grey.x(), grey.y());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(iso(*d), "2015-04-04");
    d->SetDay(1);
    EXPECT_EQ(dayAt(4, 6), "2015-04-04");
    EXPECT_EQ(cal->findDateForCellAtPoint(5, 2), nullptr);
}

TEST_F(Calendar, ClickSelectsTheDay)
{
    show(3, 2015);
    cal->SelectedDatesAdd(Date(2015, 2, 2));
    // A plain click replaces the selection, dropping 2 February. It raises Changed once, clears
    // the highlight and forgets the pressed cell on release.
    click(2, 3);
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-18"}));
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(highlightedCells().empty());
    EXPECT_EQ(cal->MouseDownCell(), "");
}

TEST_F(Calendar, PressWithoutHoverStillSelectsThePressedDay)
{
    show(3, 2015);
    // A click that activates the window: no move came first.
    QPoint p = cellPoint(1, 1);
    ASSERT_TRUE(press(p));
    cal->OnMouseUp(p.x(), p.y());
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-09"}));
    EXPECT_EQ(changed, 1);
    // In single-selection mode the press highlights the whole run.
    cal->SingleSelection = true;
    cal->SingleSelectionCount = 3;
    p = cellPoint(3, 0);
    ASSERT_TRUE(press(p));
    cal->OnMouseUp(p.x(), p.y());
    // In single-selection mode with a count of 3, pressing 22 March selects 22, 23 and 24 March.
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-22", "2015-03-23", "2015-03-24"}));
}

TEST_F(Calendar, DragSelectsARunOfDays)
{
    show(3, 2015);
    struct Case {
        const char* what;
        QPoint from;
        std::vector<QPoint> path;
        Strings expected;
    };
    const int cw = cal->CellWidth();
    // Each case presses at from, drags along path and releases at the last point. The run covers
    // the pressed day to the release day in either direction. A release below the grid, far left
    // of it or in the title selects only the pressed day. A release within one cell left of the
    // edge counts as column 0.
    const std::vector<Case> cases = {
        {"forwards", cellPoint(1, 1), {cellPoint(1, 2), cellPoint(1, 4)},
         {"2015-03-09", "2015-03-10", "2015-03-11", "2015-03-12"}},
        {"backwards", cellPoint(1, 4), {cellPoint(1, 3), cellPoint(1, 2)},
         {"2015-03-10", "2015-03-11", "2015-03-12"}},
        {"across rows", cellPoint(0, 5), {cellPoint(1, 0), cellPoint(1, 1)},
         {"2015-03-06", "2015-03-07", "2015-03-08", "2015-03-09"}},
        {"back across rows", cellPoint(2, 1), {cellPoint(1, 6)},
         {"2015-03-14", "2015-03-15", "2015-03-16"}},
        {"off the bottom", cellPoint(3, 3), {cellPoint(4, 3), QPoint(cellPoint(4, 3).x(), 400)},
         {"2015-03-25"}},
        {"far past the left edge", cellPoint(2, 2), {cellPoint(2, 0), QPoint(-3 * cw, cellPoint(2, 0).y())},
         {"2015-03-17"}},
        {"just left of the edge", cellPoint(2, 2), {QPoint(-cw / 2, cellPoint(2, 0).y())},
         {"2015-03-15", "2015-03-16", "2015-03-17"}},
        {"into the title", cellPoint(0, 2), {QPoint(90, 3)}, {"2015-03-03"}},
    };
    for (const Case& c : cases) {
        // Leaving the control between cases clears any hover left by the previous one.
        cal->OnMouseExit();
        drag(c.from, c.path);
        EXPECT_EQ(selectedDays(), c.expected) << c.what;
    }
    // Every drag raises Changed exactly once.
    EXPECT_EQ(changed, int(cases.size()));
}

TEST_F(Calendar, CtrlClickTogglesInArbitraryMode)
{
    show(3, 2015);
    click(1, 1);
    // Clicking the same day twice keeps one selected day and raises Changed on each click.
    click(1, 1); // plain clicks keep one day
    EXPECT_EQ(changed, 2);
    cal->ArbitrarySelectionMode = true;
    FixedKeyboard ctrl(Qt::ControlModifier);
    click(2, 2);
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-09", "2015-03-17"}));
    click(1, 1);
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-17"})) << "deselected";
    EXPECT_FALSE(cal->IsCellSelected(1, 1));
    EXPECT_FALSE(cal->IsCellHighlighted(1, 1));
    // In arbitrary mode, a Ctrl-click adds or removes one day without raising Changed. A Ctrl-drag
    // across days adds the whole run and raises Changed.
    EXPECT_EQ(changed, 2) << "toggles raise no Changed";
    // Ctrl-press on one day and release on another adds the run.
    drag(cellPoint(3, 5), {cellPoint(3, 6), cellPoint(4, 0)});
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-17", "2015-03-27", "2015-03-28", "2015-03-29"}));
    EXPECT_EQ(changed, 3);
}

TEST_F(Calendar, CtrlClickWithoutArbitraryModeSelectsOnlyTheDay)
{
    show(3, 2015);
    click(1, 1);
    FixedKeyboard ctrl(Qt::ControlModifier);
    click(1, 1);
    // Without ArbitrarySelectionMode, Ctrl is ignored: each click replaces the selection and
    // raises Changed.
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-09"}));
    click(2, 2);
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-17"}));
    EXPECT_EQ(changed, 3);
}

TEST_F(Calendar, SingleSelectionRuns)
{
    show(3, 2015);
    cal->SingleSelection = true;
    cal->SingleSelectionCount = 7;
    hover(1, 3);
    // Hovering highlights SingleSelectionCount cells starting under the pointer and wrapping into
    // the next row: seven from 1,3 reach 2,2.
    EXPECT_EQ(highlightedCells(), (Strings{"1,3", "1,4", "1,5", "1,6", "2,0", "2,1", "2,2"}));
    // The drag run starts under the pointer; off the grid only the pressed day.
    ASSERT_TRUE(press(cellPoint(1, 3)));
    cal->OnMouseDrag(cellPoint(2, 0).x(), cellPoint(2, 0).y());
    EXPECT_EQ(highlightedCells().front(), "2,0");
    EXPECT_EQ(highlightedCells().size(), 7u);
    // Dragging below the grid shrinks the highlight to the pressed day.
    cal->OnMouseDrag(cellPoint(2, 0).x(), 500);
    EXPECT_EQ(highlightedCells(), (Strings{"1,3"}));
    cal->OnMouseDrag(cellPoint(3, 0).x(), cellPoint(3, 0).y());
    cal->OnMouseUp(cellPoint(3, 0).x(), cellPoint(3, 0).y());
    EXPECT_EQ(cal->GetSelectionRunLength(), 7);
    // The release at 3,0 selects the seven days from 22 March.
    EXPECT_EQ(iso(cal->GetSelectionRunDate()), "2015-03-22");
    // A count of 0 or 1 is one day, as the date picker uses it.
    cal->SingleSelectionCount = 0;
    click(4, 2);
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-31"}));
    // Leaving the control clears the whole run.
    cal->SingleSelectionCount = 7;
    hover(0, 0);
    EXPECT_EQ(highlightedCells().size(), 7u);
    cal->OnMouseExit();
    EXPECT_TRUE(highlightedCells().empty());
}

TEST_F(Calendar, HoverHighlightsTheDayUnderThePointer)
{
    show(3, 2015);
    hover(1, 1);
    EXPECT_EQ(highlightedCells(), (Strings{"1,1"}));
    hover(2, 5);
    EXPECT_EQ(highlightedCells(), (Strings{"2,5"}));
    EXPECT_EQ(cal->LastOverCell(), "2,5");
    // Up into the day bar or the title clears it.
    cal->OnMouseMove(30, cal->TitleHeight() + 2);
    EXPECT_TRUE(highlightedCells().empty());
    // Moving into the day bar clears both the highlight and the remembered hover cell.
    EXPECT_EQ(cal->LastOverCell(), "");
    hover(0, 0);
    cal->OnMouseMove(30, 2);
    EXPECT_TRUE(highlightedCells().empty());
    // An inactive window shows no hover.
    cal->SetActiveOverride(false);
    hover(3, 3);
    EXPECT_TRUE(highlightedCells().empty());
}

TEST_F(Calendar, LeavingForgetsTheHoveredDay)
{
    show(3, 2015);
    hover(2, 2);
    cal->OnMouseExit();
    EXPECT_TRUE(highlightedCells().empty());
    EXPECT_EQ(cal->LastOverCell(), "");
    hover(2, 2); // back onto the same day
    EXPECT_EQ(highlightedCells(), (Strings{"2,2"}));
}

TEST_F(Calendar, AnEmptyHoverKeyNeverClearsTheTopLeftCell)
{
    show(3, 2015);
    cal->highlightCells("0,0", "0,0");
    ASSERT_EQ(cal->LastOverCell(), "");
    // Within the days but on no day: right of the seventh column.
    cal->OnMouseMove(7 * cal->CellWidth() - 1, cellPoint(2, 0).y());
    EXPECT_EQ(highlightedCells(), (Strings{"0,0"}));
}

TEST_F(Calendar, HoverSurvivesAMonthWithFewerWeeks)
{
    show(8, 2015); // six weeks
    hover(5, 3);
    ASSERT_EQ(cal->LastOverCell(), "5,3");
    // The remembered hover cell 5,3 does not exist in a five-week grid. Later moves and exits must
    // work without it.
    show(3, 2015); // five weeks: the hovered cell is gone
    ASSERT_EQ(cal->GridRows(), 5);
    hover(1, 1);
    EXPECT_EQ(highlightedCells(), (Strings{"1,1"}));
    hover(0, 0);
    show(8, 2015);
    hover(5, 3);
    show(3, 2015);
    cal->OnMouseExit();
    cal->OnMouseMove(30, 2);
    EXPECT_TRUE(highlightedCells().empty());
}

TEST_F(Calendar, NavigationArrowsMoveAcrossYearEnds)
{
    show(12, 2003);
    const int H = cal->TitleHeight();
    // next lies at the right edge of the title bar, previous at the left, and middle over the
    // title text.
    const QPoint next(182 - 2, H / 2), previous(2, H / 2), middle(91, H / 2);
    auto clickAt = [&](QPoint down, QPoint up) {
        if (press(down))
            cal->OnMouseUp(up.x(), up.y());
    };
    clickAt(next, next);
    EXPECT_EQ(cal->GetMonth(), 1);
    EXPECT_EQ(cal->GetYear(), 2004);
    EXPECT_EQ(monthChanged, 1);
    clickAt(previous, previous);
    clickAt(previous, previous);
    EXPECT_EQ(cal->GetMonth(), 11);
    EXPECT_EQ(cal->GetYear(), 2003);
    EXPECT_EQ(monthChanged, 3);

    show(1, 2003);
    clickAt(previous, previous);
    EXPECT_EQ(cal->GetMonth(), 12);
    EXPECT_EQ(cal->GetYear(), 2002);
    // The arrow under the release decides.
    clickAt(next, previous);
    EXPECT_EQ(cal->GetMonth(), 11);
    const int count = monthChanged;
    // A release off the pressed arrow, or a press outside both arrows, changes neither the month
    // nor MonthChanged.
    clickAt(next, middle);
    clickAt(middle, next);
    clickAt(next, QPoint(next.x(), 100));
    EXPECT_EQ(cal->GetMonth(), 11);
    EXPECT_EQ(monthChanged, count);
    EXPECT_EQ(changed, 0);

    // With navigation hidden, the title bar stays because the title is still on, but after the
    // render its arrows no longer respond.
    cal->NavigationBarVisible = false;
    cal->Render();
    clickAt(next, next);
    EXPECT_EQ(cal->GetMonth(), 11);
}

TEST_F(Calendar, NavigationLeavesTheSelectionAlone)
{
    show(3, 2015);
    click(1, 1);
    cal->highlightCells("2,2", "2,3");
    // A navigation click changes the month but leaves the selection and highlight as they were.
    cal->DoNavigationClick(181, 2);
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-09"}));
    EXPECT_EQ(highlightedCells(), (Strings{"2,2", "2,3"}));
}

TEST_F(Calendar, PressesOnTheBarsAreKeptButSelectNothing)
{
    show(3, 2015);
    click(1, 1);
    // Presses on the title and on the day bar are accepted. Dragging from them onto a day and
    // releasing still selects nothing.
    for (QPoint p : {QPoint(91, 2), QPoint(91, cal->TitleHeight() + 2)}) {
        EXPECT_TRUE(press(p));
        cal->OnMouseDrag(cellPoint(2, 2).x(), cellPoint(2, 2).y());
        cal->OnMouseUp(p.x(), p.y());
    }
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-09"}));
    EXPECT_EQ(changed, 1);
}

TEST_F(Calendar, ContextualClickOnADay)
{
    show(3, 2015);
    std::vector<QString> cells;
    cal->ShortcutMenuClick = [&](const QString& cell, int, int) { cells.push_back(cell); };
    QPoint p = cellPoint(2, 4);
    fw::NoteMouseDown(Qt::RightButton);
    // A right-button press on a day is refused and raises ShortcutMenuClick with that day's key.
    // On the title, no event is raised.
    EXPECT_FALSE(cal->OnMouseDown(p.x(), p.y()));
    fw::NoteMouseDown(Qt::RightButton);
    EXPECT_FALSE(cal->OnMouseDown(5, 2));
    EXPECT_EQ(cells, (Strings{"2,4"}));
    EXPECT_TRUE(selectedDays().empty());
}

TEST_F(Calendar, RealMouseEventsSelectAndReachTheWindowsMenu)
{
    show(3, 2015);
    // The window must be active before real events are sent to it. The move before the press gives
    // the hover a real pointer would.
    hrvtest::waitActive(*cal.window);
    QWidget* w = cal->Widget();
    ASSERT_NE(w, nullptr);
    const QPoint p = cellPoint(1, 2);
    const QPoint q = cellPoint(1, 4);
    hrvtest::move(w, p);
    hrvtest::press(w, p);
    hrvtest::move(w, q);
    hrvtest::release(w, q);
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-10", "2015-03-11", "2015-03-12"}));
    EXPECT_EQ(changed, 1);

    QString shortcut;
    int menus = 0;
    cal->ShortcutMenuClick = [&](const QString& cell, int, int) { shortcut = cell; };
    cal->ConstructContextualMenu = [&](fw::MenuItem&, int, int) {
        ++menus;
        return false;
    };
    // A real right click reaches both ShortcutMenuClick and ConstructContextualMenu, and leaves
    // the selection and Changed alone.
    hrvtest::click(w, p, Qt::RightButton);
    EXPECT_EQ(shortcut, "1,2");
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(changed, 1);
}

} // namespace

TEST(DrawnControls, LayoutTablesNameTheDrawnClasses)
{
    RegisterDrawnControls();
    // Registering a second time must do no harm.
    RegisterDrawnControls();
    for (const char* cls : {"Canvas", "ICCalendarControl", "ICToolbar", "ICWhiteButton"})
        EXPECT_TRUE(fw::IsControlClassRegistered(cls)) << cls;
    auto window = fw::New<hrvtest::TableWindow>(hrvtest::windowRecord(200, 200), std::vector<fw::ControlRecord>{});
    fw::ControlRecord rec;
    rec.name = "SelDate";
    rec.cls = "ICCalendarControl";
    rec.width = 150;
    rec.height = 150;
    rec.settings = calendarViewSettings();
    rec.settings.push_back({"SingleSelection", true});
    // A border colour given as a QColor is read into the control's fw::Color.
    rec.settings.push_back({"BorderColor", QColor(0x12, 0x34, 0x56)});
    window->AddControl(rec);
    auto& cal = window->Get<ICCalendarControl>("SelDate");
    EXPECT_TRUE(cal.SingleSelection);
    EXPECT_EQ(cal.BackgroundColor, fw::Color(0xEAEAEA));
    EXPECT_EQ(cal.BorderColor, fw::Color(0x123456));
    EXPECT_EQ(cal.TitleFont, "SmallSystem");
    // A control added from a layout record shows its default month once it has been added.
    EXPECT_EQ(cal.GetYear(), 2003) << "opened";
    window->Close();
}

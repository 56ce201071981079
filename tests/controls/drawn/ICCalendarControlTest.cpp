#include "DrawnTestSupport.h"

#include "controls/drawn/ICCalendarControl.h"
#include "fw/core/Clock.h"
#include "fw/core/Exceptions.h"
#include "fw/ui/ContextualClick.h"

#include <QLocale>
#include <QPoint>
#include <gtest/gtest.h>

using drawntest::HeldKeys;
using fw::Date;

namespace {

std::vector<fw::ControlSetting> calendarViewSettings()
{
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
    return d.SQLDate();
}

class Calendar : public ::testing::Test {
protected:
    // "Now" is 31 May 2024, 10:30, so month grids never borrow today's day.
    fw::FixedClock clock{Date(2024, 5, 31, 10, 30, 0).TotalSeconds()};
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
        cal->ShowMonth(month, year);
        return cal->Render();
    }

    QPoint cellPoint(int row, int column) const
    {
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
        fw::NoteMouseDown(Qt::LeftButton);
        return cal->OnMouseDown(p.x(), p.y());
    }

    void click(int row, int column)
    {
        hover(row, column);
        QPoint p = cellPoint(row, column);
        if (press(p))
            cal->OnMouseUp(p.x(), p.y());
    }

    void drag(QPoint from, const std::vector<QPoint>& path)
    {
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
        std::sort(out.begin(), out.end());
        return out;
    }

    std::vector<QString> highlightedCells() const
    {
        std::vector<QString> out;
        for (int r = 0; r < cal->GridRows(); ++r)
            for (int c = 0; c < 7; ++c)
                if (cal->IsCellHighlighted(r, c))
                    out.push_back(ICCalendarControl::createCellString(r, c));
        return out;
    }

    QString dayAt(int row, int column) const
    {
        return iso(cal->FindDateForCell(ICCalendarControl::createCellString(row, column)));
    }
};

using Strings = std::vector<QString>;

// ---- grid and dates ----------------------------------------------------

TEST_F(Calendar, OpensOnJanuary2003)
{
    EXPECT_EQ(cal->GetMonth(), 1);
    EXPECT_EQ(cal->GetYear(), 2003);
    EXPECT_EQ(cal->GridRows(), 0) << "the first paint builds the grid";
    EXPECT_EQ(cal->FindCellForDate(Date(2003, 1, 15)), "");
    cal->Render();
    EXPECT_EQ(cal->GridRows(), 5);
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
        EXPECT_EQ(first.DayOfWeek(), 1);
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < 7; ++col) {
                Date expected = first;
                expected.SetDay(first.Day() + 7 * r + col);
                ASSERT_EQ(dayAt(r, col), iso(expected));
            }
        Date lastOfMonth(c.year, c.month + 1, 0);
        EXPECT_NE(cal->FindCellForDate(Date(c.year, c.month, 1)), "");
        EXPECT_NE(cal->FindCellForDate(lastOfMonth), "");
    }
}

TEST_F(Calendar, GridDoesNotDependOnTodaysDayOfTheMonth)
{
    // Today is the 31st: a month of 30 days must not slide into the next.
    show(4, 2015);
    EXPECT_EQ(dayAt(0, 0), "2015-03-29");
    EXPECT_EQ(cal->FindCellForDate(Date(2015, 4, 1)), "0,3");
    clock.Set(Date(2024, 1, 30, 8, 0, 0).TotalSeconds());
    show(2, 2015);
    EXPECT_EQ(dayAt(0, 0), "2015-02-01");
    // The cells carry the time of day of the rebuild.
    Date cell = cal->FindDateForCell("0,0");
    EXPECT_EQ(cell.Hour(), 8);
}

TEST_F(Calendar, FindCellForDate)
{
    show(12, 2003);
    EXPECT_EQ(cal->FindCellForDate(Date(2004, 1, 2, 23, 59, 0)), "4,5");
    EXPECT_EQ(cal->FindCellForDate(Date(2003, 11, 30)), "0,0");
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
    d.SetDay(d.Day() + 10);
    EXPECT_EQ(dayAt(0, 0), "2015-03-01");
    for (const char* key : {"-1,-1", "5,0", "0,7", "9,9"})
        EXPECT_THROW(cal->FindDateForCell(key), fw::OutOfBoundsException) << key;
}

TEST_F(Calendar, EnglishNames)
{
    EXPECT_EQ(ICCalendarControl::getLabelForDayOfWeek(1), "Sunday");
    EXPECT_EQ(ICCalendarControl::getLabelForDayOfWeek(7), "Saturday");
    EXPECT_EQ(ICCalendarControl::getLabelForMonth(1), "January");
    EXPECT_EQ(ICCalendarControl::getLabelForMonth(12), "December");
    for (int n : {0, 8, 13, -1})
        EXPECT_EQ(ICCalendarControl::getLabelForDayOfWeek(n), "") << n;
    for (int n : {0, 13, -1})
        EXPECT_EQ(ICCalendarControl::getLabelForMonth(n), "") << n;
}

TEST_F(Calendar, ShowMonthChangesOnlyTheShownMonth)
{
    show(3, 2015);
    cal->SelectedDatesAdd(Date(2015, 3, 10));
    cal->highlightCells("1,1", "1,3");
    const int before = cal->RepaintRequests();
    cal->ShowMonth(8, 2015);
    EXPECT_EQ(cal->GetMonth(), 8);
    EXPECT_EQ(cal->GetYear(), 2015);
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
    EXPECT_EQ(cal->GetSelectionRunLength(), 3);
    Date run = cal->GetSelectionRunDate();
    EXPECT_EQ(iso(run), "2015-03-03");
    EXPECT_EQ(run.Hour(), 17) << "the stored copy keeps its time of day";
    EXPECT_TRUE(cal->isDateSelected(Date(2015, 3, 10, 4, 0, 0)));
    EXPECT_TRUE(cal->SelectedDatesFound(Date(2015, 3, 20)));
    cal->SelectedDatesRemove(Date(2015, 3, 4));
    EXPECT_EQ(cal->GetSelectionRunLength(), 3);
    cal->SelectedDatesRemove(Date(2015, 3, 10, 12, 0, 0));
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-03", "2015-03-20"}));
}

TEST_F(Calendar, SelectedDaysAreKeyedByIsoDate)
{
    cal->SelectedDatesAdd(Date(1925, 3, 5));
    EXPECT_FALSE(cal->isDateSelected(Date(2025, 3, 5))) << "a century apart";
    EXPECT_FALSE(cal->isDateSelected(Date(1825, 3, 5)));
    // The key does not follow the locale's short-date form.
    QLocale saved;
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
    cal->highlightRange(Date(2015, 1, 30, 14, 0, 0), 5);
    EXPECT_EQ(cal->GetMonth(), 1);
    EXPECT_EQ(cal->GetYear(), 2015);
    EXPECT_EQ(selectedDays(), (Strings{"2015-01-30", "2015-01-31", "2015-02-01", "2015-02-02",
                                       "2015-02-03", "2015-03-17"}));
    EXPECT_TRUE(highlightedCells().empty());
    EXPECT_EQ(changed, 0);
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
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-29", "2015-03-30", "2015-03-31", "2015-04-01"}));
}

TEST_F(Calendar, SelectHighlightedCellsAddsUnderCtrlInArbitraryMode)
{
    show(3, 2015);
    cal->SelectedDatesAdd(Date(2015, 3, 20));
    HeldKeys ctrl(Qt::ControlModifier);
    cal->highlightCells("0,0", "0,0");
    cal->selectHighlightedCells();
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-01"})) << "Ctrl alone changes nothing";
    cal->ArbitrarySelectionMode = true;
    cal->highlightCells("1,0", "1,1");
    cal->selectHighlightedCells();
    EXPECT_EQ(selectedDays(), (Strings{"2015-03-01", "2015-03-08", "2015-03-09"}));
    EXPECT_EQ(changed, 2);
}

TEST_F(Calendar, SelectionBeforeTheFirstPaint)
{
    cal->SelectedDatesAdd(Date(2015, 3, 3));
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
    cal->MarkDate(day, false);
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

} // namespace

// The window driven by mouse and keyboard: the year arrows, the view pop-up,
// the Tab order, the calendar's contextual menu and clicks in the time list.

#include "MainWindowFixture.h"

#include "model/HRVTimerBlock.h"
#include "windows/entry/TimeCardWindow.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTreeView>

using hrvtest::at;

namespace {

// A click on the upper (Up) or lower (Down) half of a pair of arrows.
void clickArrow(fw::UpDownArrows& arrows, bool up)
{
    const QWidget* widget = arrows.Widget();
    const int y = up ? widget->height() / 4 : widget->height() * 3 / 4;
    hrvtest::click(arrows, QPoint(widget->width() / 2, y));
}

// The view chosen from the "View by" pop-up with the mouse.
void chooseView(MainWindow& w, int view)
{
    hrvtest::chooseRow(w.ViewByMenu().Combo(), view);
    ASSERT_EQ(w.ViewByMenu().SelectedRowIndex(), view);
}

// The point of a day cell of the calendar as last painted.
QPoint cellOf(ICCalendarControl& cal, const fw::Date& day)
{
    cal.Render(); // the hit test uses the geometry of the last paint
    for (int y = 0; y < cal.Height(); ++y)
        for (int x = 0; x < cal.Width(); ++x)
            if (const fw::DatePtr d = cal.findDateForCellAtPoint(x, y);
                d && d->SQLDate() == day.SQLDate())
                return QPoint(x + 3, y + 3);
    return QPoint(-1, -1);
}

} // namespace

TEST_F(MainWindowTest, YearArrowsStepTheYearAndTheListAndSummaryFollow)
{
    makeSample();
    fx.addEntry(beta->ID(), at(2023, 3, 10, 9), at(2023, 3, 10, 10), 0, 10);
    MainWindow& w = open();
    chooseView(w, 2); // Month: March 2024, as stored
    ASSERT_EQ(w.FindSelectedMonthBtn(), 3);
    ASSERT_EQ(w.MonthYearStatic().Text(), "2024");

    // Each step's arrows act on their own view's year; the refresh writes it
    // into the other view's label too.
    struct Step {
        const char* name;
        int view;    // 2 Month (LittleArrows1), 3 Year (LittleArrows2)
        bool up;
        const char* year;
        int listed;
        const char* hours;
    };
    const Step steps[] = {
        {"March 2023", 2, false, "2023", 1, "1.00"},
        {"March 2024", 2, true, "2024", 4, "14.00"},
        {"March 2025", 2, true, "2025", 0, "0.00"},
        // The Year view starts on the year the calendar shows: 2025.
        {"year 2024", 3, false, "2024", 4, "14.00"},
        {"year 2023", 3, false, "2023", 2, "2.00"},
        {"year 2022", 3, false, "2022", 0, "0.00"},
        {"year 2023 again", 3, true, "2023", 2, "2.00"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (w.ViewByMenu().SelectedRowIndex() != s.view)
            chooseView(w, s.view);
        const int refreshes = w.RefreshCount();
        clickArrow(s.view == 2 ? w.LittleArrows1() : w.LittleArrows2(), s.up);
        EXPECT_EQ(w.RefreshCount(), refreshes + 1);
        EXPECT_EQ(w.MonthYearStatic().Text(), s.year);
        EXPECT_EQ(w.YearLabel().Text(), s.year);
        EXPECT_EQ(w.TimeList().ListCount(), s.listed);
        EXPECT_EQ(w.TotalHoursLabel().Text(), QString("Total Hours: ") + s.hours);
        EXPECT_EQ(w.CalendarView().GetYear(), QString(s.year).toInt());
        if (s.view == 2) {
            EXPECT_EQ(w.FindSelectedMonthBtn(), 3);
        }
    }
    EXPECT_EQ(w.StatisticsLabel().Text(), "Annual Summary");
}

TEST_F(MainWindowTest, TabMovesTheFocusInTheLayoutsOrder)
{
    makeSample();
    MainWindow& w = open();

    // The window's controls by tab index: the list (2), the timer buttons
    // (3, 4), the toolbar (20) holding the job menu (0) and the view menu
    // (1). Labels, the calendar, the month buttons and the arrows take no
    // focus; the clear button only while it is shown.
    auto owner = [&](QWidget* focus) -> QString {
        for (fw::Control* c : std::initializer_list<fw::Control*>{
                 &w.TimeList(), &w.TimerBtn(), &w.CancelTimerBtn(), &w.JobMenu(),
                 &w.ViewByMenu()})
            if (focus && (c->Widget() == focus || c->Widget()->isAncestorOf(focus)))
                return c->Name();
        return focus ? QString("other: ") + focus->metaObject()->className() : "none";
    };
    auto walk = [&](Qt::Key key, int presses) {
        QStringList seen;
        for (int i = 0; i < presses; ++i) {
            hrvtest::key(key);
            seen << owner(hrvtest::focused());
            // The window's own record of the focus follows.
            EXPECT_EQ(w.Focus() ? w.Focus()->Name() : QString("none"), seen.back());
        }
        return seen;
    };

    clickBelowTheRows(w.TimeList());
    ASSERT_EQ(owner(hrvtest::focused()), "TimeList");
    ASSERT_EQ(w.TimeList().SelectedRowIndex(), -1);
    EXPECT_EQ(walk(Qt::Key_Tab, 4),
              (QStringList{"TimerBtn", "JobMenu", "ViewByMenu", "TimeList"}));
    EXPECT_EQ(walk(Qt::Key_Backtab, 4),
              (QStringList{"ViewByMenu", "JobMenu", "TimerBtn", "TimeList"}));

    // A running timer shows the clear button, next after the timer button.
    {
        hrvtest::FixedKeyboard ctrl(Qt::ControlModifier);
        w.TimerBtn_Action();
    }
    ASSERT_TRUE(w.CancelTimerBtn().Visible());
    clickBelowTheRows(w.TimeList());
    EXPECT_EQ(walk(Qt::Key_Tab, 5),
              (QStringList{"TimerBtn", "CancelTimerBtn", "JobMenu", "ViewByMenu", "TimeList"}));
}

TEST_F(MainWindowTest, TheCalendarsMenuIsOfferedOnDayCellsOnly)
{
    makeSample();
    MainWindow& w = open(); // Week view, 14 March 2024 selected
    ICCalendarControl& cal = w.CalendarView();
    hrvtest::ScriptedContextMenus menus;
    hrvtest::ScriptedModals modals;
    // A right-click there; whether it offered a menu.
    auto rightClick = [&](QPoint p) {
        const int before = menus.shown;
        hrvtest::click(cal, p, Qt::RightButton);
        return menus.shown > before;
    };

    // The title and the weekday bar are no day cells: no menu.
    for (QPoint p : {QPoint(cal.Width() / 2, 3), QPoint(cal.Width() / 2, 30)}) {
        SCOPED_TRACE(p.y());
        if (cal.findDateForCellAtPoint(p.x(), p.y()))
            continue; // a layout whose cells start higher has no such band here
        EXPECT_FALSE(rightClick(p));
    }
    EXPECT_EQ(menus.shown, 0);

    // A greyed day of the next month is a day cell like any other.
    const fw::Date grey(2024, 4, 2);
    const QPoint p = cellOf(cal, grey);
    ASSERT_GE(p.x(), 0);
    ASSERT_EQ(cal.GetMonth(), 3);
    menus.choice = "New Time for " + grey.LongDate() + "...";
    modals.steps = {[](fw::Window& win) {
        auto& editor = dynamic_cast<TimeCardWindow&>(win);
        editor.EditJob().SetText("Acme");
        editor.RecordBtn().Push();
    }};
    EXPECT_TRUE(rightClick(p));
    EXPECT_EQ(menus.shownTexts,
              (QStringList{menus.choice, "-", "Show Current Month", "Show Selected Month"}));
    const HRVTimeListPtr all = fx.allEntries();
    const HRVTimeCardPtr made = all->Item(all->Count() - 1);
    EXPECT_EQ(made->StartTime.SQLDate(), grey.SQLDate());
    EXPECT_EQ(made->Job, acme->ID());

    // The month entries move only the calendar: no refresh, the list and
    // the selection stay.
    struct Case {
        const char* name;
        const char* choice;
        int fromMonth, fromYear;  // moved there with the calendar's own arrows
        int month, year;          // shown afterwards
    };
    // Today is now in June; the selected day stays 14 March.
    fx.clock.Set(fw::Date(2024, 6, 5, 10, 0).TotalSeconds());
    const Case cases[] = {
        {"current month from July 2030", "Show Current Month", 7, 2030, 6, 2024},
        {"selected month from January 2020", "Show Selected Month", 1, 2020, 3, 2024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cal.ShowMonth(c.fromMonth, c.fromYear);
        const int refreshes = w.RefreshCount();
        const int rows = w.TimeList().ListCount();
        const QString hours = w.TotalHoursLabel().Text();
        const qint64 run = cal.GetSelectionRunLength();
        const QPoint any = cellOf(cal, fw::Date(c.fromYear, c.fromMonth, 15));
        ASSERT_GE(any.x(), 0);
        menus.choice = c.choice;
        EXPECT_TRUE(rightClick(any));
        EXPECT_EQ(cal.GetMonth(), c.month);
        EXPECT_EQ(cal.GetYear(), c.year);
        EXPECT_EQ(w.RefreshCount(), refreshes);
        EXPECT_EQ(w.TimeList().ListCount(), rows);
        EXPECT_EQ(w.TotalHoursLabel().Text(), hours);
        EXPECT_EQ(cal.GetSelectionRunLength(), run);
    }
}

TEST_F(MainWindowTest, ADoubleClickEditsOnlyTheRowUnderIt)
{
    makeSample();
    MainWindow& w = open();
    hrvtest::ScriptedModals modals;
    QTreeView* view = w.TimeList().View();
    ASSERT_EQ(w.TimeList().ListCount(), 2);

    // Below the last row: nothing selected, no editor.
    const QRect last = view->visualRect(view->model()->index(1, 0));
    hrvtest::doubleClick(view->viewport(), QPoint(last.center().x(), last.bottom() + 40));
    EXPECT_EQ(w.TimeList().SelectedRowIndex(), -1);
    EXPECT_TRUE(modals.titles.isEmpty());

    // On a row: the editor opens on that row's entry.
    QString loaded;
    modals.steps = {[&](fw::Window& win) {
        auto& editor = dynamic_cast<TimeCardWindow&>(win);
        loaded = editor.EditJob().Text();
        editor.CancelBtn().Push();
    }};
    const QRect second = view->visualRect(view->model()->index(1, 0));
    hrvtest::doubleClick(view->viewport(), second.center());
    EXPECT_EQ(modals.titles, QStringList{"Edit Time Card"});
    EXPECT_EQ(loaded, w.TimeList().Cell(1, 0));
    EXPECT_EQ(w.TimeList().SelectedRowIndex(), 1);
}

TEST_F(MainWindowTest, APressOnTheHeaderNeitherSelectsNorSortsAndTheFirstRowTakesItsOwn)
{
    makeSample();
    MainWindow& w = open();
    QTreeView* view = w.TimeList().View();
    const QStringList before = listedJobs();
    ASSERT_EQ(before.size(), 2);

    // Presses reach the window in the whole control's coordinates, header
    // band included: the top pixels of the first row lie below the band.
    QWidget* header = view->header()->viewport();
    hrvtest::click(header, QPoint(30, header->height() / 2));
    EXPECT_EQ(w.TimeList().SelectedRowIndex(), -1);
    EXPECT_EQ(listedJobs(), before);
    hrvtest::click(header, QPoint(header->width() - 30, header->height() / 2));
    EXPECT_EQ(w.TimeList().SelectedRowIndex(), -1);
    EXPECT_EQ(listedJobs(), before);

    const int topOfFirstRow =
        view->viewport()->mapTo(w.TimeList().Widget(), QPoint(0, 1)).y();
    ASSERT_GE(topOfFirstRow, 18);
    hrvtest::click(view->viewport(), QPoint(30, 1));
    EXPECT_EQ(w.TimeList().SelectedRowIndex(), 0);
    const QRect second = view->visualRect(view->model()->index(1, 0));
    hrvtest::click(view->viewport(), second.center());
    EXPECT_EQ(w.TimeList().SelectedRowIndex(), 1);
}

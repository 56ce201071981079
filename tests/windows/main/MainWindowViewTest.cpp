/*
 * Checks the main window's layout, its state on opening, the four views (0 Days, 1 Week, 2 Month,
 * 3 Year), how they come back after a close and reopen, the summary totals, the calendar filter
 * that builds the time list, menu and toolbar enabling, deletion, focus and rendering. Each test
 * builds the sample document with makeSample and opens the window through the fixture's open, as
 * the shell does. It then drives the window through its handlers or control setters and compares
 * texts, counts and calendar selections. Tests that reopen go through closeWindow and fx.reopen,
 * so settings pass through the stored document.
 */
#include "MainWindowFixture.h"

#include "controls/drawn/ICCalendarControl.h"
#include "fw/ui/Application.h"
#include "fw/ui/MenuItem.h"
#include "model/HRVJobList.h"
#include "windows/main/HRVCalendarMatching.h"

#include <QImage>

using hrvtest::at;
using hrvtest::DocFixture;

namespace {

// The expected frame of one control, found by name and index: -1 for a single control, or the
// element number for one of the twelve MonthSelectorBtn.
struct Place {
    const char* name;
    int index;
    int left, top, width, height;
};

} // namespace

// Only some of the window's 34 controls are listed. TimeList starts at -1 and is 562 wide, so it
// overhangs the 560-pixel window by one pixel on each side.
TEST_F(MainWindowTest, ControlsStandWhereTheTablesPutThem)
{
    makeSample();
    MainWindow& w = open();
    EXPECT_EQ(w.Width(), 560);
    EXPECT_EQ(w.Height(), 650);
    EXPECT_EQ(w.Title(), "Horavel");
    EXPECT_FALSE(w.Resizable());
    EXPECT_EQ(w.ControlCount(), 34);
    const Place places[] = {
        {"MainToolbar", -1, 0, 0, 560, 60},     {"JobMenu", -1, 380, 13, 160, 20},
        {"StaticJobMenu", -1, 380, 41, 160, 16}, {"ViewByMenu", -1, 270, 13, 98, 20},
        {"StaticText2", -1, 270, 41, 98, 16},   {"SelectorPanel", -1, 0, 63, 200, 231},
        {"CalendarView", -1, 18, 85, 182, 190}, {"MonthSelectorBtn", 1, 25, 119, 50, 22},
        {"MonthSelectorBtn", 2, 74, 119, 52, 22}, {"MonthSelectorBtn", 12, 125, 182, 50, 22},
        {"MonthYearStatic", -1, 87, 85, 46, 20}, {"LittleArrows1", -1, 137, 85, 13, 23},
        {"StaticText1", -1, 25, 85, 50, 20},    {"YearLabel", -1, 100, 85, 46, 20},
        {"LittleArrows2", -1, 150, 85, 13, 23}, {"StaticText4", -1, 38, 85, 50, 20},
        {"StatisticPanel", -1, 212, 85, 328, 100}, {"StatisticsLabel", -1, 212, 87, 346, 20},
        {"TotalHoursLabel", -1, 212, 107, 346, 20}, {"TotalPayLabel", -1, 212, 127, 346, 20},
        {"TimeList", -1, -1, 298, 562, 324},    {"TimerLabel", -1, 212, 190, 328, 20},
        {"TimerBtn", -1, 437, 256, 103, 20},    {"TimerDetails", -1, 212, 210, 328, 20},
        {"CancelTimerBtn", -1, 324, 256, 101, 20},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(QStringLiteral("%1(%2)").arg(p.name).arg(p.index).toStdString());
        fw::Control* c = w.FindControl(QString::fromLatin1(p.name), p.index);
        // ASSERT returns from the whole test body, so the first missing control ends the test, not
        // just this iteration.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Left(), p.left);
        EXPECT_EQ(c->Top(), p.top);
        EXPECT_EQ(c->Width(), p.width);
        EXPECT_EQ(c->Height(), p.height);
    }
    // The captions are not uniform abbreviations ("June", "July", "Sept") and are matched exactly.
    // Month() must map button i to month i.
    const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "June",
                                "July", "Aug", "Sept", "Oct", "Nov", "Dec"};
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(w.MonthSelectorBtn(i).Caption(), months[i - 1]);
        EXPECT_EQ(w.MonthSelectorBtn(i).Month(), i);
    }
    EXPECT_EQ(w.ViewByMenu().ListCount(), 4);
    EXPECT_EQ(w.ViewByMenu().List(3), "Year");
    EXPECT_FALSE(w.CancelTimerBtn().Visible());
    EXPECT_EQ(w.TimerBtn().Caption(), "Start Timer");
    EXPECT_EQ(w.TimeList().ColumnCount(), 6);
    EXPECT_EQ(w.TimeList().Heading(4), "Hours");
}

// Building the window runs no handler: RefreshCount stays 0 and YearLabel keeps its layout text
// until OpenFile refreshes exactly once.
TEST_F(MainWindowTest, BuildingReachesNoHandlerAndOpeningRefreshesOnce)
{
    makeSample();
    win = fw::New<MainWindow>();
    EXPECT_EQ(win->RefreshCount(), 0);
    EXPECT_EQ(win->YearLabel().Text(), "2002");
    EXPECT_EQ(win->SelectorPanel().SelectedPanelIndex(), 0);
    win->documentFile = fx.file();
    win->OpenFile(fx.doc);
    EXPECT_EQ(win->RefreshCount(), 1);
    ASSERT_NE(fw::Application::Instance(), nullptr);
    EXPECT_TRUE(fw::Application::Instance()->AllowAutoQuit);
}

TEST_F(MainWindowTest, ANewFileOpensInTheWeekViewOnToday)
{
    makeSample();
    MainWindow& w = open();
    // The view is Week, but a single day (the fixed 14 March) is selected. So only that day's Acme
    // and Beta entries are listed, not the 12th and 13th.
    EXPECT_EQ(w.ViewByMenu().SelectedRowIndex(), 1);
    EXPECT_EQ(w.SelectorPanel().SelectedPanelIndex(), 1);
    EXPECT_EQ(w.CalendarView().GetSelectionRunLength(), 1);
    EXPECT_EQ(w.CalendarView().GetSelectionRunDate().Day(), 14);
    EXPECT_EQ(w.FindSelectedMonthBtn(), 3);
    EXPECT_EQ(w.YearLabel().Text(), "2024");
    EXPECT_EQ(w.MonthYearStatic().Text(), "2024");
    // "All Jobs", then the two enabled jobs; the disabled job's entry is not listed.
    EXPECT_EQ(w.JobMenu().ListCount(), 3);
    EXPECT_EQ(listedJobs(), (QStringList{"Acme", "Beta"}));
    EXPECT_EQ(w.StatisticsLabel().Text(), "Weekly Summary");
    // 2 h at 20 plus 5, 1.5 h at 10.
    EXPECT_EQ(w.TotalHoursLabel().Text(), "Total Hours: 3.50");
    // 2 × 20 + 5 = 45 and 1.5 × 10 = 15, giving $60.00.
    EXPECT_EQ(w.TotalPayLabel().Text(), "Total Pay: $60.00");
}

// The added entries sit on boundaries: a leap-day entry running into March, one crossing New Year
// 2025, one starting 30 minutes into 2025, and the last day of 2025.
TEST_F(MainWindowTest, MonthAndYearViewsTakeWholeMonthsAndYears)
{
    makeSample();
    fx.addEntry(acme->ID(), at(2024, 2, 29, 23), at(2024, 3, 1, 1), 0, 1);
    fx.addEntry(acme->ID(), at(2024, 12, 31, 23, 59), at(2025, 1, 1, 1), 0, 1);
    fx.addEntry(acme->ID(), at(2025, 1, 1, 0, 30), at(2025, 1, 1, 1), 0, 1);
    fx.addEntry(acme->ID(), at(2025, 12, 31, 8), at(2025, 12, 31, 9), 0, 1);
    MainWindow& w = open();

    struct Case {
        const char* name;
        int view;
        int month;  // pressed for the Month view
        int year;
        int listed;
        int selectedAtLeast;
    };
    // Year 2024 lists 6: the sample's four enabled-job entries of 2024, plus 29 February and 31
    // December 2024. The entry starting on 1 January 2025 is left out because an entry belongs to
    // the day it starts. Year 2023 lists only Beta's June entry.
    const Case cases[] = {
        {"Feb 2024: 1 to 29", 2, 2, 2024, 1, 29},
        {"Feb 2023: nothing", 2, 2, 2023, 0, 28},
        {"Dec 2025", 2, 12, 2025, 1, 31},
        {"Year 2024, not 2025-01-01 00:30", 3, 0, 2024, 6, 366},
        {"Year 2023", 3, 0, 2023, 1, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.ViewByMenu().SetSelectedRowIndex(c.view);
        if (c.view == 2) {
            // In the Month view the pressed button takes its year from MonthYearStatic's text.
            w.MonthYearStatic().SetText(QString::number(c.year));
            hrvtest::click(w.MonthSelectorBtn(c.month));
            EXPECT_EQ(w.FindSelectedMonthBtn(), c.month);
            EXPECT_EQ(w.CalendarView().GetMonth(), c.month);
            EXPECT_EQ(w.YearLabel().Text(), QString::number(c.year));
        } else {
            w.YearLabel().SetText(QString::number(c.year));
            // Up then Down leaves the year as set in the label but runs the Year view's refresh
            // twice.
            w.LittleArrows2_Up();
            w.LittleArrows2_Down();
            EXPECT_EQ(w.CalendarView().GetMonth(), 1);
            EXPECT_EQ(w.CalendarView().GetYear(), c.year);
            EXPECT_EQ(w.MonthYearStatic().Text(), QString::number(c.year));
        }
        EXPECT_EQ(w.TimeList().ListCount(), c.listed);
        EXPECT_GE(w.CalendarView().GetSelectionRunLength(), c.selectedAtLeast);
    }
    // The Year view's title, and the header written at once.
    EXPECT_EQ(w.StatisticsLabel().Text(), "Annual Summary");
    // Closing stores the view; the file read back from disk must hold the Year view's index.
    closeWindow();
    fx.doc = fx.reopen();
    EXPECT_EQ(fx.doc->SelectedTab(), 3);
}

// For each view, a second ShowSelectedView must reproduce the list, selection run, totals and
// pressed month exactly.
TEST_F(MainWindowTest, TwoRefreshesLeaveWhatOneLeaves)
{
    makeSample();
    MainWindow& w = open();
    for (int view : {0, 1, 2, 3}) {
        SCOPED_TRACE(view);
        w.ViewByMenu().SetSelectedRowIndex(view);
        const QStringList jobs = listedJobs();
        const qint64 run = w.CalendarView().GetSelectionRunLength();
        const QString hours = w.TotalHoursLabel().Text();
        const int month = w.FindSelectedMonthBtn();
        w.ShowSelectedView();
        EXPECT_EQ(listedJobs(), jobs);
        EXPECT_EQ(w.CalendarView().GetSelectionRunLength(), run);
        EXPECT_EQ(w.TotalHoursLabel().Text(), hours);
        EXPECT_EQ(w.FindSelectedMonthBtn(), month);
    }
}

// Each case starts from a fresh sample document. For Days and Week, the selection is replaced with
// 12 to 14 March, and CalendarView_Changed is called as a calendar change would call it. So Days
// with Acme lists Acme's three entries, and Week with all jobs adds Beta's 14th for four. Month
// with Beta selects all 31 March days and lists one entry. Year selects 366 days and leaves
// January pressed.
TEST_F(MainWindowTest, TheViewComesBackAsItWasClosed)
{
    struct Case {
        const char* name;
        int view;
        qint64 job;        // 0: Acme, 1: Beta, -1: all
        qint64 runBack;    // days selected after reopening
        int listedBack;
        int monthPressed;
    };
    const Case cases[] = {
        {"Days, three days, Acme", 0, 0, 3, 3, 3},
        {"Week, all jobs", 1, -1, 3, 4, 3},
        {"Month, Beta", 2, 1, 31, 1, 3},
        {"Year, all jobs", 3, -1, 366, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeSample();
        MainWindow* w = &open();
        w->ViewByMenu().SetSelectedRowIndex(c.view);
        if (c.view <= 1) {
            w->CalendarView().ResetMarkedDates(false);
            w->CalendarView().highlightRange(fw::Date(2024, 3, 12), 3);
            w->CalendarView_Changed();
        }
        // Job IDs come from the fixture at run time, so the case holds a code instead.
        const qint64 job = c.job == 0 ? acme->ID() : c.job == 1 ? beta->ID() : -1;
        w->JobMenu().SelectByID(job);
        // reopen closes the window (storing its view) and reads the file back into a new window.
        w = &reopen();
        EXPECT_EQ(w->ViewByMenu().SelectedRowIndex(), c.view);
        EXPECT_EQ(w->JobMenu().GetSelectedID(), job);
        EXPECT_EQ(w->CalendarView().GetSelectionRunLength(), c.runBack);
        EXPECT_EQ(w->TimeList().ListCount(), c.listedBack);
        EXPECT_EQ(w->YearLabel().Text(), "2024");
        EXPECT_EQ(w->FindSelectedMonthBtn(), c.monthPressed);
        closeWindow();
        // The next makeSample starts without the previous document.
        fx.doc.reset();
    }
}

// Cases: May pressed in 2024 lists the 20 May entry. One year step then February lists 3 February
// 2025. The Year view one step on lists the two 2025 entries, 3 February and 8 July.
TEST_F(MainWindowTest, MonthAndYearViewsReopenOnTheMonthAndYearLastShown)
{
    // Days stay selected as the views move on (the week of 14 March first),
    // so the earliest selected day is not the month or year shown.
    struct Case {
        const char* name;
        int view;
        int yearSteps;  // year arrow clicks up
        int month;      // pressed in the Month view; 0 none
        QString yearBack;
        int monthBack;
        int listedBack;
    };
    const Case cases[] = {
        {"Month, May of the year shown", 2, 0, 5, "2024", 5, 1},
        {"Month, February a year on", 2, 1, 2, "2025", 2, 1},
        {"Year, a year on", 3, 1, 0, "2025", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeSample();
        fx.addEntry(acme->ID(), at(2024, 5, 20, 9), at(2024, 5, 20, 10), 0, 10);
        fx.addEntry(acme->ID(), at(2025, 2, 3, 9), at(2025, 2, 3, 10), 0, 10);
        fx.addEntry(beta->ID(), at(2025, 7, 8, 9), at(2025, 7, 8, 10), 0, 10);
        MainWindow* w = &open();
        w->ViewByMenu().SetSelectedRowIndex(c.view);
        for (int i = 0; i < c.yearSteps; ++i)
            c.view == 2 ? w->LittleArrows1_Up() : w->LittleArrows2_Up();
        if (c.month)
            w->MonthSelectorBtn_Action(w->MonthSelectorBtn(c.month));
        w = &reopen();
        EXPECT_EQ(w->ViewByMenu().SelectedRowIndex(), c.view);
        EXPECT_EQ(w->YearLabel().Text(), c.yearBack);
        if (c.monthBack) {
            EXPECT_EQ(w->FindSelectedMonthBtn(), c.monthBack);
        }
        EXPECT_EQ(w->TimeList().ListCount(), c.listedBack);
        closeWindow();
        fx.doc.reset();
    }
}

// Two billion days far exceeds any sensible run. DoCommit writes the setting before the window
// reads it on opening.
TEST_F(MainWindowTest, AStoredRunOfAHundredYearsOrMoreRestoresOneDay)
{
    makeSample();
    fx.doc->ExpandedSettings->LastDateRunLength = 2000000000;
    ASSERT_TRUE(fx.doc->ExpandedSettings->DoCommit());
    MainWindow& w = open();
    EXPECT_EQ(w.CalendarView().GetSelectionRunLength(), 1);
}

TEST_F(MainWindowTest, SummaryTitlesAndTotals)
{
    makeSample();
    // 7.5 hours and 1234.5 in pay on 1 May 2024.
    fx.addEntry(acme->ID(), at(2024, 5, 1, 8), at(2024, 5, 1, 15, 30), 0, 100, 484.5);
    MainWindow& w = open();
    w.ViewByMenu().SetSelectedRowIndex(2);
    // In the Month view, button 5 shows May of the year shown, 2024.
    hrvtest::click(w.MonthSelectorBtn(5));
    EXPECT_EQ(w.StatisticsLabel().Text(), "Monthly Summary");
    EXPECT_EQ(w.TotalHoursLabel().Text(), "Total Hours: 7.50");
    EXPECT_EQ(w.TotalPayLabel().Text(), "Total Pay: $1234.50");
    // April has no entries, so both totals read zero, still formatted to two decimals.
    hrvtest::click(w.MonthSelectorBtn(4));
    EXPECT_EQ(w.TotalHoursLabel().Text(), "Total Hours: 0.00");
    EXPECT_EQ(w.TotalPayLabel().Text(), "Total Pay: $0.00");
    w.ViewByMenu().SetSelectedRowIndex(0);
    EXPECT_EQ(w.StatisticsLabel().Text(), "Daily Summary");
}

// An entry counts for the day it starts. The entry starting half a second before the 13th belongs
// to the 12th; the one from the 11th to the 12th belongs to neither day. An entry whose job ID
// 99999 matches no job is never kept, and neither is the disabled job's entry, even under its own
// ID. For example, Acme on 12th and 15th keeps 3: the sample's 12th, the half-second entry and the
// 15th.
TEST_F(MainWindowTest, CalendarFilterKeepsSelectedDaysOfLiveJobs)
{
    makeSample();
    // Starts late on the 13th and ends on the 14th; starts on the 11th;
    // the last half second of the 12th and the first moment of the 15th.
    fx.addEntry(acme->ID(), at(2024, 3, 13, 23, 30), at(2024, 3, 14, 1), 0, 1);
    fx.addEntry(acme->ID(), at(2024, 3, 13) - 0.5, at(2024, 3, 13, 1), 0, 1);
    fx.addEntry(acme->ID(), at(2024, 3, 15), at(2024, 3, 15, 1), 0, 1);
    fx.addEntry(acme->ID(), at(2024, 3, 11, 23), at(2024, 3, 12, 1), 0, 1);
    fx.addEntry(99999, at(2024, 3, 13, 10), at(2024, 3, 13, 11), 0, 1);
    MainWindow& w = open();
    ICCalendarControl& cal = w.CalendarView();

    struct Case {
        const char* name;
        bool calendar;
        qint64 job;  // 0 Acme, 1 Gone (disabled), -1 all
        std::vector<int> days;  // of March 2024
        int kept;
    };
    const Case cases[] = {
        {"all jobs, 13th", true, -1, {13}, 2},
        {"Acme, 13th and 14th", true, 0, {13, 14}, 3},
        {"Acme, 12th and 15th", true, 0, {12, 15}, 3},
        {"disabled job, its own ID", true, 1, {14}, 0},
        {"all jobs, separate days 12 and 14", true, -1, {12, 14}, 4},
        {"no day selected", true, -1, {}, 0},
        {"no calendar", false, -1, {14}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cal.ResetMarkedDates(false);
        // Walks a copy of the selected dates and removes each, so every case starts with no day
        // selected as well as none marked.
        for (auto it = cal.SelectedDatesCopy(); const fw::Date& d : it.Values())
            cal.SelectedDatesRemove(d);
        for (int d : c.days)
            cal.highlightRange(fw::Date(2024, 3, d), 1);
        HRVCalendarMatching list;
        if (c.calendar)
            list.Calendar = &cal;
        // -1 asks for all jobs.
        list.jobCode = c.job == 0 ? acme->ID() : c.job == 1 ? gone->ID() : -1;
        fx.doc->MatchForList(list);
        EXPECT_EQ(list.Count(), c.kept);
    }
}

TEST_F(MainWindowTest, MenusAndToolbarFollowTheSelectionAndActivation)
{
    makeSample();
    MainWindow& w = open();
    auto enabled = [&](const char* name) {
        app.UpdateMenus();
        fw::MenuItem* item = fw::FindMenuItem(QString::fromLatin1(name));
        return item && item->Enabled();
    };
    // Delete needs a selected row; the other listed items are enabled with none selected.
    w.TimeList().SetSelectedRowIndex(-1);
    EXPECT_FALSE(enabled("EditDelete"));
    for (const char* name : {"FileEnterNewTime", "EditEditJobs", "FileExport", "FilePrint"})
        EXPECT_TRUE(enabled(name)) << name;
    w.TimeList().SetSelectedRowIndex(0);
    EXPECT_TRUE(enabled("EditDelete"));

    // y 17 still falls in the list's header band and the handler returns true; y 18 returns false.
    EXPECT_TRUE(w.TimeList_MouseDown(100, 17));
    EXPECT_FALSE(w.TimeList_MouseDown(100, 18));

    // The toolbar is enabled only while the window is in front: another
    // window comes to the front, then closes and the window is active again.
    EXPECT_TRUE(w.MainToolbar().Enabled());
    auto other = fw::New<hrvtest::TableWindow>(hrvtest::windowRecord(),
                                               std::vector<fw::ControlRecord>{});
    hrvtest::waitActive(*other);
    EXPECT_FALSE(w.IsActive());
    EXPECT_FALSE(w.MainToolbar().Enabled());
    // Set false while the window is inactive, so the check after activation shows the activation
    // pass re-enables it.
    w.MainToolbar().Item(0)->Enabled = false; // put right by the validation on activation
    other->Close();
    // The person comes back to it: a request to the window manager, as a
    // click on the window makes. (Openbox's own fallback can miss a window
    // that closes the moment it has come to the front.)
    w.Frame()->activateWindow();
    // Toolbar enabling follows activation, so the checks wait until the window is active again.
    hrvtest::waitActive(w);
    EXPECT_TRUE(w.MainToolbar().Enabled());
    ASSERT_EQ(w.MainToolbar().ItemCount(), 2);
    EXPECT_EQ(w.MainToolbar().Item(0)->Label, "New Time");
    EXPECT_EQ(w.MainToolbar().Item(1)->HelpTag, "Print visible items");
    EXPECT_TRUE(w.MainToolbar().Item(0)->Enabled);
    EXPECT_TRUE(w.MainToolbar().Item(1)->Enabled);
}

TEST_F(MainWindowTest, DeleteAsksAndOnlyAYesDeletes)
{
    makeSample();
    MainWindow& w = open();
    hrvtest::ScriptedAlerts alerts;
    ASSERT_EQ(w.TimeList().ListCount(), 2);
    w.TimeList().SetSelectedRowIndex(0);
    const qint64 id = w.TimeList().GetSelectedID();
    // A No answer must leave the entry in the document and the list unchanged. Yes removes it and
    // refreshes exactly once.
    alerts.answers = {false};
    w._EditDelete_Action();
    ASSERT_EQ(alerts.asked.size(), 1u);
    EXPECT_EQ(alerts.asked[0].text, "Are you sure you want to delete this item?");
    EXPECT_EQ(alerts.asked[0].actionCaption, "Delete");
    EXPECT_NE(fx.doc->GetTimeCard(id), nullptr);
    EXPECT_EQ(w.TimeList().ListCount(), 2);
    alerts.answers = {true};
    const int refreshes = w.RefreshCount();
    w._EditDelete_Action();
    EXPECT_EQ(fx.doc->GetTimeCard(id), nullptr);
    EXPECT_EQ(w.TimeList().ListCount(), 1);
    EXPECT_EQ(w.RefreshCount(), refreshes + 1);
}

TEST_F(MainWindowTest, TheListKeepsTheFocusAcrossARefresh)
{
    makeSample();
    MainWindow& w = open();
    clickBelowTheRows(w.TimeList());
    ASSERT_TRUE(w.TimeList().HasFocus());
    // After a refresh the focus must stay on the list and not move to TimerBtn, the next control
    // in tab order.
    w.ShowSelectedView();
    EXPECT_TRUE(w.TimeList().HasFocus());
    EXPECT_FALSE(w.TimerBtn().HasFocus());
}

TEST_F(MainWindowTest, RendersWithEntries)
{
    makeSample();
    MainWindow& w = open();
    const QImage img = w.Frame()->grab().toImage();
    EXPECT_EQ(img.width(), 560);
    // The Week and Month renders are saved as PNG files only when HRV_SAVE_RENDERS names a
    // directory; otherwise only the width is checked.
    if (const QByteArray dir = qgetenv("HRV_SAVE_RENDERS"); !dir.isEmpty())
        img.save(QString::fromLocal8Bit(dir) + "/MainWindow.png");
    w.ViewByMenu().SetSelectedRowIndex(2);
    const QImage month = w.Frame()->grab().toImage();
    EXPECT_EQ(month.width(), 560);
    if (const QByteArray dir = qgetenv("HRV_SAVE_RENDERS"); !dir.isEmpty())
        month.save(QString::fromLocal8Bit(dir) + "/MainWindowMonth.png");
}

/*
 * Shows one open document's time entries for a job filter and a chosen day, week, month or year,
 * with hour and pay totals, and drives entry editing, the job editor, a running timer, printing
 * and text export. Controls come from a static record table, and the constructor binds their
 * callbacks to the handlers here. OpenFile restores the last view from the document's expanded
 * settings. ShowSelectedView then builds a matching list, has the document fill it, loads the list
 * box and recomputes the totals. Commands re-check mDocument after their modal windows, and
 * OnCancelClose stores the view state and closes the document.
 */
#include "windows/main/MainWindow.h"

#include "controls/drawn/ICGraphics.h"
#include "controls/drawn/ICToolbarItem.h"
#include "fw/core/BackgroundTask.h"
#include "fw/core/BinaryStream.h"
#include "fw/core/Format.h"
#include "fw/core/MessageService.h"
#include "fw/core/SafeFileWrite.h"
#include "fw/core/SaveLocationService.h"
#include "fw/core/TextFunctions.h"
#include "fw/ui/Application.h"
#include "fw/ui/MenuItem.h"
#include "fw/ui/Services.h"
#include "model/HRVDocument.h"
#include "model/HRVExpandedSettingsBlock.h"
#include "model/HRVJob.h"
#include "model/HRVJobList.h"
#include "model/HRVJobMatchList.h"
#include "model/HRVNoteBlock.h"
#include "model/HRVNoteList.h"
#include "model/HRVTimeCard.h"
#include "model/HRVTimeDateMatchList.h"
#include "model/HRVTimerBlock.h"
#include "model/OvertimeEngine.h"
#include "print/HRVPrintOptions.h"
#include "print/PrintDocument.h"
#include "print/PrintLayoutTextBlock.h"
#include "print/PrintOptionsWindow.h"
#include "program/ProgramResources.h"
#include "store/Journal.h"
#include "store/KestrinKit.h"
#include "store/UserDefaults.h"
#include "store/HRVDocumentManager.h"
#include "windows/entry/QuickEntryWindow.h"
#include "windows/entry/TimeCardWindow.h"
#include "windows/jobs/JobListWindow.h"
#include "windows/main/HRVCalendarMatching.h"

#include <QFileInfo>

#include <cerrno>

namespace {

// The time list record spans x -1 to 561 across this 560-wide window, one pixel past each side,
// and the toolbar record is the full 560.
const fw::WindowLayout kWindow = {
    .title = "Horavel",
    .width = 560,
    .height = 650,
    .placement = fw::Window::kMainScreen,
};

// Parent names for the child records below. Each equals the .name of a record in the table
// (MainToolbar, SelectorPanel, StatisticPanel), so renaming one means renaming both.
const QString kToolbar = QStringLiteral("MainToolbar");
const QString kSelector = QStringLiteral("SelectorPanel");
const QString kStatistic = QStringLiteral("StatisticPanel");

// Left and top of each month button; all are 22 high, the middle column
// 52 wide so that neighbours overlap by one pixel.
struct MonthPlace {
    // Button text, converted with fromLatin1 when the record is built.
    const char* caption;
    int left;
    int top;
    int width;
};
// Worked through: Jan covers x 25 to 74 and Feb starts at 74; Feb covers 74 to 125 and Mar starts
// at 125. Rows step by 21 (119, 140, 161, 182) while each button is 22 high, so rows share a pixel
// line too. Entry i-1 here is month i.
const MonthPlace kMonths[12] = {
    {"Jan", 25, 119, 50},  {"Feb", 74, 119, 52},  {"Mar", 125, 119, 50},
    {"Apr", 25, 140, 50},  {"May", 74, 140, 52},  {"June", 125, 140, 50},
    {"July", 25, 161, 50}, {"Aug", 74, 161, 52},  {"Sept", 125, 161, 50},
    {"Oct", 25, 182, 50},  {"Nov", 74, 182, 52},  {"Dec", 125, 182, 50},
};

// Builds the layout in three parts: the toolbar, menus, selector panel and calendar; then the
// twelve month buttons; then the remaining labels, arrows, statistic panel, time list and timer
// controls. Selector page numbers run one above the panel indexes the code selects: the calendar's
// page 2 goes with panel index 1, the month controls' page 3 with index 2, and the year controls'
// page 4 with index 3.
std::vector<fw::ControlRecord> controlRecords()
{
    // Locks the left, top and right edges and leaves the bottom free; only the toolbar record uses
    // it.
    const fw::EdgeLocks leftTopRight{true, true, true, false};
    std::vector<fw::ControlRecord> r = {
        {.name = "MainToolbar", .cls = "ICToolbar", .left = 0, .top = 0, .width = 560,
         .height = 60, .locks = leftTopRight, .tabIndex = 20,
         .settings = {{"DoubleBuffer", false}, {"Transparent", true}, {"AllowFocus", false},
                      {"AllowFocusRing", false}, {"AllowTabs", false},
                      {"DisablesChildren", false}}},
        {.name = "JobMenu", .cls = "JobPopupMenu", .parent = kToolbar, .left = 380, .top = 13,
         .width = 160, .height = 20, .tabIndex = 0, .settings = {{"SelectedRowIndex", 0}}},
        {.name = "StaticJobMenu", .cls = "Label", .parent = kToolbar, .left = 380, .top = 41,
         .width = 160, .height = 16, .tabIndex = 21, .text = "Show", .font = "SmallSystem",
         .settings = {{"TextAlignment", 2}}},
        {.name = "ViewByMenu", .cls = "PopupMenu", .parent = kToolbar, .left = 270, .top = 13,
         .width = 98, .height = 20, .tabIndex = 1,
         .settings = {{"InitialValue", "Days\r\nWeek\r\nMonth\r\nYear"},
                      {"SelectedRowIndex", 0}}},
        {.name = "StaticText2", .cls = "Label", .parent = kToolbar, .left = 270, .top = 41,
         .width = 98, .height = 16, .tabIndex = 22, .text = "View by", .font = "SmallSystem",
         .settings = {{"TextAlignment", 2}}},
        {.name = "SelectorPanel", .cls = "PagePanel", .left = 0, .top = 63, .width = 200,
         .height = 231, .tabIndex = 23, .settings = {{"PanelCount", 4}, {"Value", 0}}},
        {.name = "CalendarView", .cls = "ICCalendarControl", .parent = kSelector, .page = 2,
         .left = 18, .top = 85, .width = 182, .height = 190, .tabIndex = 24,
         .settings = {{"BackgroundColor", 0xEAEAEAu}, {"BorderVisible", false},
                      {"BorderColor", 0x000000u}, {"TitleVisible", true},
                      {"DayBarVisible", true}, {"NavigationBarVisible", true},
                      {"TitleFont", "SmallSystem"}, {"DayBarFont", "SmallSystem"},
                      {"TextFont", "SmallSystem"}, {"TitleFontSize", 0},
                      {"DayBarFontSize", 0}, {"TextSize", 0},
                      {"ArbitrarySelectionMode", false}, {"SingleSelection", false},
                      {"SingleSelectionCount", 0}, {"DoubleBuffer", true},
                      {"Transparent", true}, {"AllowFocus", false},
                      {"AllowFocusRing", true}, {"AllowTabs", false}}},
    };
    // Twelve records share the name MonthSelectorBtn and differ by .index 1 to 12, which is also
    // the month number that MonthSelectorBtn(i) looks up and the tab index within the page. The
    // make factory builds the window's own ::MonthSelectorBtn type even though cls reads
    // BevelButton; MonthSelectorBtn_Action reads Month() from it.
    for (int i = 1; i <= 12; ++i) {
        const MonthPlace& m = kMonths[i - 1];
        r.push_back({.name = "MonthSelectorBtn", .index = i, .cls = "BevelButton",
                     .parent = kSelector, .page = 3, .left = m.left, .top = m.top,
                     .width = m.width, .height = 22, .tabIndex = i,
                     .text = QString::fromLatin1(m.caption),
                     .settings = {{"Value", false}, {"ButtonStyle", 0}, {"BevelStyle", 0},
                                  {"CaptionAlignment", 3}, {"CaptionPosition", 1},
                                  {"CaptionDelta", 0}, {"IconAlignment", 0},
                                  {"IconDeltaX", 0}, {"IconDeltaY", 0}, {"MenuStyle", 0},
                                  {"AllowFocus", false}},
                     .make = [] { return std::make_unique<::MonthSelectorBtn>(); }});
    }
    // Appended after the month buttons, so the table order is the fixed part, then the month
    // buttons, then these.
    const std::vector<fw::ControlRecord> rest = {
        {.name = "MonthYearStatic", .cls = "Label", .parent = kSelector, .page = 3, .left = 87,
         .top = 85, .width = 46, .height = 20, .tabIndex = 25, .text = "2002",
         .settings = {{"TextAlignment", 2}}},
        {.name = "LittleArrows1", .cls = "UpDownArrows", .parent = kSelector, .page = 3,
         .left = 137, .top = 85, .width = 13, .height = 23, .tabIndex = 26,
         .settings = {{"AcceptFocus", false}}},
        {.name = "StaticText1", .cls = "Label", .parent = kSelector, .page = 3, .left = 25,
         .top = 85, .width = 50, .height = 20, .tabIndex = 27, .text = "Year:",
         .settings = {{"TextAlignment", 3}}},
        {.name = "YearLabel", .cls = "Label", .parent = kSelector, .page = 4, .left = 100,
         .top = 85, .width = 46, .height = 20, .tabIndex = 28, .text = "2002",
         .settings = {{"TextAlignment", 2}}},
        {.name = "LittleArrows2", .cls = "UpDownArrows", .parent = kSelector, .page = 4,
         .left = 150, .top = 85, .width = 13, .height = 23, .tabIndex = 29,
         .settings = {{"AcceptFocus", false}}},
        {.name = "StaticText4", .cls = "Label", .parent = kSelector, .page = 4, .left = 38,
         .top = 85, .width = 50, .height = 20, .tabIndex = 30, .text = "Year:",
         .settings = {{"TextAlignment", 3}}},
        {.name = "StatisticPanel", .cls = "PagePanel", .left = 212, .top = 85, .width = 328,
         .height = 100, .tabIndex = 31, .settings = {{"PanelCount", 2}, {"Value", 0}}},
        {.name = "StatisticsLabel", .cls = "Label", .parent = kStatistic, .page = 1,
         .left = 212, .top = 87, .width = 346, .height = 20, .tabIndex = 32, .bold = true,
         .settings = {{"TextAlignment", 2}}},
        {.name = "TotalHoursLabel", .cls = "Label", .parent = kStatistic, .page = 1,
         .left = 212, .top = 107, .width = 346, .height = 20, .tabIndex = 33,
         .settings = {{"TextAlignment", 2}}},
        {.name = "TotalPayLabel", .cls = "Label", .parent = kStatistic, .page = 1, .left = 212,
         .top = 127, .width = 346, .height = 20, .tabIndex = 34,
         .settings = {{"TextAlignment", 2}}},
        {.name = "TimeList", .cls = "HRVTimeCardListBox", .left = -1, .top = 298, .width = 562,
         .height = 324, .tabIndex = 2,
         .settings = {{"ColumnCount", 6}, {"ColumnWidths", "1*,75,75,75,75,75"},
                      {"HasHeader", true}, {"Headings", "Job\tDate\tBegin\tEnd\tHours\tPay"},
                      {"HeadingIndex", -1}, {"DefaultRowHeight", 20},
                      {"RowSelectionType", 0}, {"RequiresSelection", false},
                      {"HasBorder", true}, {"GridLinesHorizontalStyle", 0},
                      {"GridLinesVerticalStyle", 0}, {"HasVerticalScrollbar", true},
                      {"AllowAutoHideScrollbars", true}, {"HasHorizontalScrollbar", false},
                      {"AllowResizableColumns", false}, {"AllowRowDragging", false},
                      {"AllowRowReordering", false}, {"AllowExpandableRows", false},
                      {"DropIndicatorVisible", false}, {"AllowFocusRing", false}}},
        {.name = "TimerLabel", .cls = "Label", .left = 212, .top = 190, .width = 328,
         .height = 20, .tabIndex = 35, .settings = {{"TextAlignment", 3}}},
        {.name = "TimerBtn", .cls = "PushButton", .left = 437, .top = 256, .width = 103,
         .height = 20, .tabIndex = 3, .text = "Start Timer",
         .settings = {{"Default", false}, {"Cancel", false}}},
        {.name = "TimerDetails", .cls = "Label", .left = 212, .top = 210, .width = 328,
         .height = 20, .tabIndex = 36, .settings = {{"TextAlignment", 3}}},
        {.name = "CancelTimerBtn", .cls = "PushButton", .left = 324, .top = 256, .width = 101,
         .height = 20, .tabIndex = 4, .text = "Clear Timer", .visible = false,
         .settings = {{"Default", false}, {"Cancel", false}}},
    };
    r.insert(r.end(), rest.begin(), rest.end());
    return r;
}

// A function-local static, built on the first call and shared by every MainWindow afterwards. C++
// runs that first construction once even with concurrent callers, and the returned reference stays
// valid for the rest of the program.
const std::vector<fw::ControlRecord>& kControls()
{
    static const std::vector<fw::ControlRecord> records = controlRecords();
    return records;
}

// A stored run can hold anything a damaged block held; restoring two
// billion days would hang the opening.
constexpr qint64 kLongestRestoredRun = 36600;

// Day 0 of the following month is taken as the last day of this one, so the result is that day's
// number: month 2 in a leap year asks for month 3, day 0, and gives 29; month 12 asks for month
// 13, day 0, and gives 31. This relies on fw::Date rolling those out-of-range parts over, as the
// month view in ShowSelectedView also does.
int daysInMonth(qint64 year, int month)
{
    return fw::Date(year, month + 1, 0).Day();
}

QString wholeNumberText(qint64 n)
{
    return QString::number(n);
}

// Worked: 12.9 gives 12 and -1.5 gives -1.
qint64 wholeNumberOf(const QString& text)
{
    return qint64(fw::Val(text)); // toward zero
}

// Steps the year a label shows (by 1 or -1).
void stepYear(fw::Label& year, int by)
{
    // The label's text is the only record of the year for the month and year views, and
    // ShowSelectedView reads it back, so each step is parse, add, write.
    year.SetText(wholeNumberText(wholeNumberOf(year.Text()) + by));
}

// The entries of job (every job: -1) that start on a day from from's
// through to's, both whole.
std::shared_ptr<HRVTimeDateMatchList> dayRangeList(qint64 job, const fw::Date& from,
                                                   const fw::Date& to)
{
    // Only year, month and day are copied; the time of day in from and to is dropped.
    auto range = std::make_shared<HRVTimeDateMatchList>();
    range->Job = job;
    range->FromYear = from.Year();
    range->FromMonth = from.Month();
    range->FromDay = from.Day();
    range->ToYear = to.Year();
    range->ToMonth = to.Month();
    range->ToDay = to.Day();
    return range;
}

// Numbers as plain text: "." as the point, no grouping, the shortest form
// that reads back the same.
QString plainNumber(double v)
{
    // Fixed notation, never an exponent, with the fewest decimals that
    // read back as the same value.
    for (int decimals = 0; decimals <= 17; ++decimals) {
        // QString::number ignores the locale, so the point is always '.' and there is no grouping.
        // Worked: 7.5 at 0 decimals gives "8", which reads back as 8, not 7.5; at 1 decimal "7.5"
        // reads back equal and is returned. 0.1 stops at "0.1", since that text parses to the same
        // double.
        const QString text = QString::number(v, 'f', decimals);
        if (text.toDouble() == v)
            return text;
    }
    // Reached when no fixed form up to 17 decimals reads back equal, such as 1e-20, which prints
    // as all zeros at 17 decimals. Seventeen significant digits in 'g' form then hold the value,
    // exponent included.
    return QString::number(v, 'g', 17);
}

} // namespace

// The base constructor gets the window layout and the record table. The controls that the
// accessors below return are made from those records, so the binding can only follow it.
MainWindow::MainWindow() : fw::DocumentWindow(kWindow, kControls())
{
    // The application's one menu bar, shared by every document window.
    if (fw::Application* app = fw::Application::Instance())
        SetMenuBar(app->MenuBar());

    // The toolbar lambdas capture the toolbar by reference and pass it on, so its handlers work on
    // the same control without looking it up again.
    ICToolbar& toolbar = MainToolbar();
    toolbar.Action = [this, &toolbar](ICToolbarItem& item) { MainToolbar_Action(toolbar, item); };
    toolbar.ValidateItem = [this, &toolbar](ICToolbarItem& item) {
        return MainToolbar_ValidateItem(toolbar, item);
    };
    toolbar.Open = [this, &toolbar] { MainToolbar_Open(toolbar); };
    JobMenu().Change = [this] { JobMenu_Change(); };
    ViewByMenu().Change = [this] { ViewByMenu_Change(); };
    fw::PagePanel& selector = SelectorPanel();
    selector.Change = [this, &selector] { SelectorPanel_Change(selector); };
    CalendarView().Changed = [this] { CalendarView_Changed(); };
    CalendarView().ConstructContextualMenu = [this](fw::MenuItem& base, int x, int y) {
        return CalendarView_ConstructContextualMenu(base, x, y);
    };
    // Each month button's action passes the button itself, letting one handler serve all twelve by
    // reading that button's month.
    for (int i = 1; i <= 12; ++i) {
        ::MonthSelectorBtn& b = MonthSelectorBtn(i);
        b.Action = [this, &b] { MonthSelectorBtn_Action(b); };
    }
    LittleArrows1().Up = [this] { LittleArrows1_Up(); };
    LittleArrows1().Down = [this] { LittleArrows1_Down(); };
    LittleArrows2().Up = [this] { LittleArrows2_Up(); };
    LittleArrows2().Down = [this] { LittleArrows2_Down(); };
    HRVTimeCardListBox& list = TimeList();
    list.MouseDown = [this](int x, int y) { return TimeList_MouseDown(x, y); };
    list.DoubleClick = [this] { TimeList_DoubleClick(); };
    list.ConstructContextualMenu = [this](fw::MenuItem& base, int x, int y) {
        return TimeList_ConstructContextualMenu(base, x, y);
    };
    list.ContextualMenuAction = [this](fw::MenuItem& item) {
        return TimeList_ContextualMenuAction(item);
    };
    list.CellClick = [this](int row, int column, int x, int y) {
        return TimeList_CellClick(row, column, x, y);
    };
    TimerBtn().Action = [this] { TimerBtn_Action(); };
    CancelTimerBtn().Action = [this] { CancelTimerBtn_Action(); };

    AddMenuHandlers();
}

MainWindow::~MainWindow() = default;

// Each handler is found by its menu item's name. These are the names OnEnableMenuItems enables,
// and every handler here returns true.
void MainWindow::AddMenuHandlers()
{
    AddMenuHandler(QStringLiteral("EditDelete"), [this] { return _EditDelete_Action(); });
    AddMenuHandler(QStringLiteral("EditEditJobs"), [this] { return _EditEditJobs_Action(); });
    AddMenuHandler(QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
    AddMenuHandler(QStringLiteral("FileEnterNewTime"),
                   [this] { return _FileEnterNewTime_Action(); });
    AddMenuHandler(QStringLiteral("FileExport"), [this] { return _FileExport_Action(); });
    AddMenuHandler(QStringLiteral("FilePrint"), [this] { return _FilePrint_Action(); });
    AddMenuHandler(QStringLiteral("FileQuickEntry"), [this] { return _FileQuickEntry_Action(); });
}

// --- Opening, view state and refresh ---------------------------------------------

void MainWindow::OpenFile(const std::shared_ptr<HRVDocument>& document)
{
    // Stored even when null, so a null document leaves the window without one, and the handlers
    // that check mDocument return early.
    mDocument = document;
    if (!mDocument)
        return;
    // The timer controls show the document's stored timer before any view is built.
    UpdateTimerButtom();

    const HRVExpandedSettingsBlock& s = *mDocument->ExpandedSettings;
    const fw::Date last = s.LastSelDate;
    // While mRestoring is set, ViewByMenu_Change returns at once and JobMenu_Change only notes the
    // change, so setting the controls one by one below does not rebuild the list at every step.
    mRestoring = true;
    ICCalendarControl& calendar = CalendarView();
    calendar.ShowMonth(last.Month(), last.Year());
    const qint64 tab = mDocument->SelectedTab();
    // Tabs 0 and 1 (Days, Week) restore the stored run from LastSelDate, and a run longer than
    // kLongestRestoredRun is cut to one day. Tab 3 needs nothing here, because ShowSelectedView
    // highlights the whole year itself.
    if (tab == 0 || tab == 1) {
        qint64 run = s.LastDateRunLength;
        if (run > kLongestRestoredRun)
            run = 1;
        calendar.highlightRange(last, run);
    } else if (tab == 2) {
        // The month view highlights from day 1 of the stored month for the month's length and
        // keeps the stored time of day; a 30-day month gives 30 days.
        const fw::Date first(last.Year(), last.Month(), 1, last.Hour(), last.Minute(),
                             last.Second());
        calendar.highlightRange(first, daysInMonth(last.Year(), last.Month()));
    }
    ViewByMenu().SetSelectedRowIndex(int(tab));
    // Refilled before SelectByID, so the stored job has a row to select.
    JobMenu().RefreshList(mDocument->GetJobList());
    // Both year labels and the month buttons take the stored date, since the month and year views
    // read their period back from these controls.
    MonthYearStatic().SetText(wholeNumberText(last.Year()));
    SelectMonthBtn(last.Month());
    YearLabel().SetText(wholeNumberText(last.Year()));
    JobMenu().SelectByID(s.LastJobSelected);
    // The flags are cleared rather than acted on, because the ShowSelectedView call right after
    // builds the view from the menus as they now stand.
    mRestoring = false;
    mJobMenuChanged = false;
    ShowSelectedView();
}

// The selected job ID, handed to every list and every new entry as its job; HRVCalendarMatching
// reads -1 as every job.
qint64 MainWindow::JobFilter() const
{
    return JobMenu().GetSelectedID();
}

void MainWindow::ShowSelectedView()
{
    if (!mDocument)
        return;
    // Row indexes follow the menu's Days, Week, Month and Year lines. Any other value, such as -1
    // with no row selected, changes nothing.
    const int k = ViewByMenu().SelectedRowIndex();
    if (k < 0 || k > 3)
        return;
    // Counts only the refreshes that get past both checks.
    ++mRefreshCount;
    ICCalendarControl& calendar = CalendarView();
    std::shared_ptr<HRVTimeList> list;
    // Days and Week share the calendar page: Week sets single selection with a count of 7, and
    // Days clears it with a count of 1. The matching list reads the calendar's selected days when
    // it is filled, so the calendar set up here decides which entries are shown.
    if (k == 0 || k == 1) {
        SelectorPanel().SetSelectedPanelIndex(1);
        calendar.SingleSelection = (k == 1);
        calendar.SingleSelectionCount = (k == 1) ? 7 : 1;
        auto days = std::make_shared<HRVCalendarMatching>();
        days->Calendar = &calendar;
        days->jobCode = JobFilter();
        list = days;
        // The month buttons and both year labels follow the calendar's shown month, so a later
        // switch to Month or Year starts from it.
        SelectMonthBtn(calendar.GetMonth());
        YearLabel().SetText(wholeNumberText(calendar.GetYear()));
        MonthYearStatic().SetText(wholeNumberText(calendar.GetYear()));
    } else if (k == 2) {
        SelectorPanel().SetSelectedPanelIndex(2);
        // The month view's period comes only from the year label and the pressed month button.
        // lastDay is day 0 of the next month, so lastDay.Day() is the month's length for the
        // highlight, such as 31.
        const qint64 y = wholeNumberOf(MonthYearStatic().Text());
        const int m = FindSelectedMonthBtn();
        const fw::Date first(y, m, 1);
        const fw::Date lastDay(y, m + 1, 0);
        list = dayRangeList(JobFilter(), first, lastDay);
        calendar.highlightRange(first, lastDay.Day());
        YearLabel().SetText(wholeNumberText(y));
    } else {
        SelectorPanel().SetSelectedPanelIndex(3);
        // The DayOfYear of Dec 31 is the year's length, 365 or 366, so the highlight spans the
        // whole year. MonthYearStatic takes the same year, so the month view opens on it.
        const qint64 y = wholeNumberOf(YearLabel().Text());
        const fw::Date first(y, 1, 1);
        const fw::Date lastDay(y, 12, 31);
        list = dayRangeList(JobFilter(), first, lastDay);
        calendar.highlightRange(first, lastDay.DayOfYear());
        MonthYearStatic().SetText(YearLabel().Text());
    }
    // The document fills the list through its match test, and both the list box and the totals
    // below read that filled list.
    mDocument->MatchForList(*list);

    // Hiding the list while it fills would hand the keyboard focus to the
    // next control; it goes back where it was.
    HRVTimeCardListBox& timeList = TimeList();
    // Two kinds of focus are saved: the window's focused control, restored through SetFocus if
    // hiding moved it, and the list widget's own Qt focus, handed straight back to the widget.
    fw::Control* focus = Focus();
    const bool listHadQtFocus = timeList.Widget() && timeList.Widget()->hasFocus();
    timeList.SetVisible(false);
    timeList.initWithTimeList(list);
    timeList.SetVisible(true);
    if (focus && Focus() != focus)
        focus->SetFocus();
    if (listHadQtFocus && timeList.Widget() && !timeList.Widget()->hasFocus())
        timeList.Widget()->setFocus(Qt::OtherFocusReason);

    // The totals come from the same list the box shows, and then the toolbar items are checked
    // again.
    ComputeStatistics(*list);
    MainToolbar().validateItems();
}

// Both year labels take the calendar's year first, so the Month or Year view that was picked opens
// on the year the calendar shows. The tab is stored after the refresh, and not at all while
// OpenFile is restoring.
void MainWindow::ViewByMenu_Change()
{
    if (mRestoring || !mDocument)
        return;
    const QString year = wholeNumberText(CalendarView().GetYear());
    YearLabel().SetText(year);
    MonthYearStatic().SetText(year);
    ShowSelectedView();
    mDocument->setSelectedTab(ViewByMenu().SelectedRowIndex());
}

// A change made by code, or made during OpenFile, is only noted in mJobMenuChanged, and
// ChangeJobMenuFromCode then decides whether one refresh is due. A choice made by the person
// refreshes at once.
void MainWindow::JobMenu_Change()
{
    if (mRestoring || mJobMenuFromCode) {
        mJobMenuChanged = true;
        return;
    }
    ShowSelectedView();
}

// Runs change with JobMenu_Change held back. In nested calls the flags are left to the outermost
// call, which refreshes once, and only when a change event fired and the filter ID differs from
// before. Worked: if rebuilding the menu fires Change but the same job ID ends up selected, before
// equals after and no refresh runs.
template <class F>
void MainWindow::ChangeJobMenuFromCode(F&& change)
{
    const bool outer = !mJobMenuFromCode;
    const qint64 before = JobFilter();
    mJobMenuFromCode = true;
    change();
    if (!outer)
        return;
    mJobMenuFromCode = false;
    const bool changed = mJobMenuChanged;
    mJobMenuChanged = false;
    if (changed && JobFilter() != before)
        ShowSelectedView();
}

// Any change the calendar reports rebuilds the view, whichever view is selected.
void MainWindow::CalendarView_Changed()
{
    ShowSelectedView();
}

// The calendar shows only with panel index 1, the Days and Week page.
void MainWindow::SelectorPanel_Change(fw::PagePanel& panel)
{
    CalendarView().SetVisible(panel.SelectedPanelIndex() == 1);
}

// Presses this button and releases the other eleven before the refresh reads the pressed month
// back.
void MainWindow::MonthSelectorBtn_Action(::MonthSelectorBtn& button)
{
    SelectMonthBtn(button.Month());
    ShowSelectedView();
}

// LittleArrows1 steps the month view's year label, and LittleArrows2 steps the year view's label.
// Each refresh then reads the stepped label back.
void MainWindow::LittleArrows1_Up()
{
    stepYear(MonthYearStatic(), 1);
    ShowSelectedView();
}

void MainWindow::LittleArrows1_Down()
{
    stepYear(MonthYearStatic(), -1);
    ShowSelectedView();
}

void MainWindow::LittleArrows2_Up()
{
    stepYear(YearLabel(), 1);
    ShowSelectedView();
}

void MainWindow::LittleArrows2_Down()
{
    stepYear(YearLabel(), -1);
    ShowSelectedView();
}

// Returns the month of the first pressed button, 1 to 12, or 0 when none is pressed.
int MainWindow::FindSelectedMonthBtn() const
{
    for (int j = 1; j <= 12; ++j) {
        if (MonthSelectorBtn(j).Value())
            return j;
        fw::BackgroundTask();
    }
    return 0;
}

// Leaves exactly one button pressed for a month from 1 to 12; any other value, 0 included,
// releases all twelve.
void MainWindow::SelectMonthBtn(int month)
{
    for (int j = 1; j <= 12; ++j) {
        MonthSelectorBtn(j).SetValue(j == month);
        fw::BackgroundTask();
    }
}

void MainWindow::OnOpen()
{
    if (fw::Application* app = fw::Application::Instance())
        app->AllowAutoQuit = true;
}

// Every path returns false, and with no document there is nothing to store.
bool MainWindow::OnCancelClose(bool)
{
    if (!mDocument)
        return false;
    ICCalendarControl& calendar = CalendarView();
    HRVExpandedSettingsBlock& s = *mDocument->ExpandedSettings;
    // For Days and Week, the calendar's selection run is stored as a start date and a length.
    // Month and Year then overwrite both with the period they show, for example day 1 and 31 days
    // for a 31-day month, or Jan 1 and 365 or 366 days for a year.
    s.LastDateRunLength = calendar.GetSelectionRunLength();
    s.LastSelDate.SetTotalSeconds(calendar.GetSelectionRunDate().TotalSeconds());
    // The calendar keeps every day the views have selected, so its earliest
    // day can lie months or years before the month or year shown: those
    // views store what they show.
    const int view = ViewByMenu().SelectedRowIndex();
    if (view == 2) {
        const qint64 y = wholeNumberOf(MonthYearStatic().Text());
        const int m = FindSelectedMonthBtn();
        s.LastSelDate.SetTotalSeconds(fw::Date(y, m, 1).TotalSeconds());
        s.LastDateRunLength = daysInMonth(y, m);
    } else if (view == 3) {
        const qint64 y = wholeNumberOf(YearLabel().Text());
        s.LastSelDate.SetTotalSeconds(fw::Date(y, 1, 1).TotalSeconds());
        s.LastDateRunLength = fw::Date(y, 12, 31).DayOfYear();
    }
    // The job filter is stored so that OpenFile can reselect it with SelectByID.
    s.LastJobSelected = JobFilter();
    // A failed write has been reported by the store; the window closes all
    // the same. A file that cannot be saved is closed without a word: the
    // person asked for no save.
    if (mDocument->CanSave())
        s.DoCommit();
    // mDocument is moved out before Close, so from here on the window holds no document and the
    // handlers that check it return early.
    std::shared_ptr<HRVDocument> doc = std::move(mDocument);
    doc->Close();
    return false;
}

// --- Summary line --------------------------------------------------------------

void MainWindow::ComputeStatistics(const HRVTimeList& list)
{
    // The title follows the view row; a row outside 0 to 3 leaves the old title in place.
    switch (ViewByMenu().SelectedRowIndex()) {
    case 0: StatisticsLabel().SetText(QStringLiteral("Daily Summary")); break;
    case 1: StatisticsLabel().SetText(QStringLiteral("Weekly Summary")); break;
    case 2: StatisticsLabel().SetText(QStringLiteral("Monthly Summary")); break;
    case 3: StatisticsLabel().SetText(QStringLiteral("Annual Summary")); break;
    default: break;
    }
    // OvertimeEngine works the hour and pay totals out from the list itself. "#0.00" gives at
    // least one whole digit and two decimals, so 7.5 shows as 7.50. The pay form puts a literal
    // dollar sign in front, with no grouping, so 1234.5 shows as $1234.50.
    OvertimeEngine engine;
    engine.initWithList(list);
    TotalHoursLabel().SetText(QStringLiteral("Total Hours: ")
                              + fw::Format(engine.totalHours(), QStringLiteral("#0.00")));
    TotalPayLabel().SetText(QStringLiteral("Total Pay: ")
                            + fw::Format(engine.totalPay(), QStringLiteral("\\$#0.00")));
}

// --- Toolbar, list, calendar menu, window events, menus ------------------------

void MainWindow::MainToolbar_Open(ICToolbar& toolbar)
{
    // The identifiers newtime and print are what MainToolbar_Action and MainToolbar_ValidateItem
    // compare; the label and help tag are only shown text.
    auto newTime = std::make_shared<ICToolbarItem>();
    newTime->identifier = QStringLiteral("newtime");
    newTime->setIcon(ICGraphics::PictureAndMask(newTimePic()));
    newTime->Label = QStringLiteral("New Time");
    newTime->HelpTag = QStringLiteral("Create new time entry");
    toolbar.AppendItem(newTime);

    auto print = std::make_shared<ICToolbarItem>();
    print->identifier = QStringLiteral("print");
    print->setIcon(ICGraphics::PictureAndMask(PrintIcon()));
    print->Label = QStringLiteral("Print");
    print->HelpTag = QStringLiteral("Print visible items");
    toolbar.AppendItem(print);

    toolbar.SetupBorders(QStringLiteral("b"));
    toolbar.setDisplayMode(1);
}

// New Time passes the job filter and no date, so DoNewTime falls back to a one-day calendar
// selection. Print goes to the printer, not to export.
void MainWindow::MainToolbar_Action(ICToolbar& toolbar, ICToolbarItem& item)
{
    if (fw::TextEquals(item.identifier, QStringLiteral("newtime")))
        DoNewTime(JobFilter(), nullptr);
    else if (fw::TextEquals(item.identifier, QStringLiteral("print")))
        DoPrintRange(false);
    toolbar.validateItems();
}

// Only the two items built in MainToolbar_Open are enabled; any other identifier is not.
bool MainWindow::MainToolbar_ValidateItem(ICToolbar&, ICToolbarItem& item)
{
    return fw::TextEquals(item.identifier, QStringLiteral("newtime"))
           || fw::TextEquals(item.identifier, QStringLiteral("print"));
}

// No menu is built when the point falls on no day cell. Each action captures its date by value
// when the menu is built. Show Current Month uses the time at that moment, and Show Selected Month
// uses the start of the calendar's selection run.
bool MainWindow::CalendarView_ConstructContextualMenu(fw::MenuItem& base, int x, int y)
{
    const fw::DatePtr day = CalendarView().findDateForCellAtPoint(x, y);
    if (!day)
        return false;
    // Each entry carries its own date; choosing it calls the handler with it.
    const fw::Date forDay = *day;
    const QString newTimeText =
        QStringLiteral("New Time for ") + forDay.LongDate() + QStringLiteral("...");
    fw::MenuItem* newTime = base.AppendNew<fw::MenuItem>(newTimeText, newTimeText);
    newTime->Action = [this, forDay] { return DoEditCardForDateMenuHandler(forDay); };
    base.AppendNew<fw::MenuItem>(QString(), QStringLiteral("-"));
    const fw::Date now;
    fw::MenuItem* current =
        base.AppendNew<fw::MenuItem>(QStringLiteral("Show Current Month"),
                                     QStringLiteral("Show Current Month"));
    current->Action = [this, now] { return ShowCurrentMonthMenuHandler(now); };
    const fw::Date selected = CalendarView().GetSelectionRunDate();
    fw::MenuItem* shown =
        base.AppendNew<fw::MenuItem>(QStringLiteral("Show Selected Month"),
                                     QStringLiteral("Show Selected Month"));
    shown->Action = [this, selected] { return ShowCurrentMonthMenuHandler(selected); };
    return true;
}

bool MainWindow::DoEditCardForDateMenuHandler(const fw::Date& date)
{
    DoNewTime(JobFilter(), &date);
    return true;
}

bool MainWindow::ShowCurrentMonthMenuHandler(const fw::Date& date)
{
    CalendarView().ShowMonth(date.Month(), date.Year());
    return true;
}

bool MainWindow::TimeList_MouseDown(int, int y)
{
    // The header band: a press there neither selects nor sorts.
    return y < 18;
}

// Nothing happens when no row is selected or when the selected ID matches no entry.
void MainWindow::TimeList_DoubleClick()
{
    if (!mDocument)
        return;
    if (std::shared_ptr<HRVTimeCard> card = mDocument->GetTimeCard(TimeList().GetSelectedID()))
        DoEditCard(card);
}

// The menu is offered only when the selected row resolves to an entry.
bool MainWindow::TimeList_ConstructContextualMenu(fw::MenuItem& base, int, int)
{
    if (!mDocument || !mDocument->GetTimeCard(TimeList().GetSelectedID()))
        return false;
    // Named as they read, so that a choice can be found by name.
    base.AppendNew<fw::MenuItem>(QStringLiteral("Edit Item"), QStringLiteral("Edit Item"));
    base.AppendNew<fw::MenuItem>(QStringLiteral("Delete Item"), QStringLiteral("Delete Item"));
    return true;
}

// The entry is looked up again from the selected row when the choice is made, and every path
// returns false.
bool MainWindow::TimeList_ContextualMenuAction(fw::MenuItem& hitItem)
{
    if (!mDocument)
        return false;
    std::shared_ptr<HRVTimeCard> card = mDocument->GetTimeCard(TimeList().GetSelectedID());
    if (!card)
        return false;
    if (fw::TextEquals(hitItem.Text(), QStringLiteral("Edit Item")))
        DoEditCard(card);
    else if (fw::TextEquals(hitItem.Text(), QStringLiteral("Delete Item")))
        DoDeleteCard(card->ID());
    return false;
}

bool MainWindow::TimeList_CellClick(int, int, int, int)
{
    return false;
}

// The toolbar is enabled only while this window is active, and its items are checked again on each
// activation.
void MainWindow::OnActivate()
{
    MainToolbar().SetEnabled(true);
    MainToolbar().validateItems();
}

void MainWindow::OnDeactivate()
{
    MainToolbar().SetEnabled(false);
}

// New Time, Edit Jobs, Export and Print are enabled whenever their items exist. Delete is enabled
// only while the time list has a selected row. Items that are not found are skipped.
void MainWindow::OnEnableMenuItems()
{
    if (fw::MenuItem* item = fw::FindMenuItem(QStringLiteral("FileEnterNewTime")))
        item->SetEnabled(true);
    if (TimeList().SelectedRowIndex() != -1)
        if (fw::MenuItem* item = fw::FindMenuItem(QStringLiteral("EditDelete")))
            item->SetEnabled(true);
    for (const char* name : {"EditEditJobs", "FileExport", "FilePrint"})
        if (fw::MenuItem* item = fw::FindMenuItem(QString::fromLatin1(name)))
            item->SetEnabled(true);
}

bool MainWindow::OnKeyDown(const QString&)
{
    return false;
}

bool MainWindow::_EditDelete_Action()
{
    DoDeleteCard(TimeList().GetSelectedID());
    return true;
}

bool MainWindow::_EditEditJobs_Action()
{
    // JobListWindow::setup selects the job with this ID, else row 0.
    EditJobs(-1, true);
    return true;
}

bool MainWindow::_FileClose_Action()
{
    Close();
    return true;
}

bool MainWindow::_FileEnterNewTime_Action()
{
    DoNewTime(JobFilter(), nullptr);
    return true;
}

bool MainWindow::_FileExport_Action()
{
    DoPrintRange(true);
    return true;
}

bool MainWindow::_FilePrint_Action()
{
    DoPrintRange(false);
    return true;
}

// --- Entry commands --------------------------------------------------------------

void MainWindow::AfterEntryRefresh(const HRVTimeCard& entry)
{
    if (!mDocument)
        return;
    // The ID and job are read before anything is rebuilt. A job menu on row 0 stays there; on any
    // other row it moves to the entry's job. Worked: an entry saved under job 5 while job 3 is
    // shown switches the menu to 5, and ChangeJobMenuFromCode sees the ID change and refreshes the
    // view a second time.
    const qint64 id = entry.ID();
    const qint64 job = entry.Job;
    ShowSelectedView();
    ChangeJobMenuFromCode([&] {
        JobMenu().RefreshList(mDocument->GetJobList());
        if (JobMenu().SelectedRowIndex() != 0)
            JobMenu().SelectByID(job);
    });
    // Last, so that no refresh of the menu's changes undoes it.
    TimeList().SelectRecord(id);
}

// The document is checked again after the alert. Only then is the entry deleted by type and ID and
// the view rebuilt.
void MainWindow::DoDeleteCard(qint64 id)
{
    if (!mDocument)
        return;
    const bool confirmed = fw::TwoButtonAlert(
        QStringLiteral("Are you sure you want to delete this item?"),
        QStringLiteral("This will permanently delete this item."), QStringLiteral("Delete"),
        QStringLiteral("Cancel"));
    if (!confirmed || !mDocument)
        return;
    mDocument->DeleteBlock(HRVTimeCard::kType, id);
    ShowSelectedView();
}

// The second argument is not read. The view is rebuilt even when the job menu is unchanged, since
// enabling or disabling a job changes which entries the Days and Week lists keep. The previous row
// is then selected again by ID.
void MainWindow::EditJobs(qint64 jobID, bool)
{
    if (!mDocument)
        return;
    const qint64 previous = TimeList().GetSelectedID();
    auto editor = fw::New<JobListWindow>();
    editor->setup(mDocument->GetJobList(), jobID);
    editor->ShowModalWithin(this);
    // The window may have lost its document while the editor was up.
    if (!mDocument)
        return;
    ChangeJobMenuFromCode([&] { JobMenu().RefreshList(mDocument->GetJobList()); });
    ShowSelectedView();
    TimeList().SelectRecord(previous);
}

// The day comes from date when one is given, else from the calendar when its selection is exactly
// one day; otherwise the new entry keeps the times NewTimeCard gave it. Worked: with no date and a
// seven-day week selected, the times stay as created.
void MainWindow::DoNewTime(qint64 job, const fw::Date* date)
{
    if (!mDocument)
        return;
    std::shared_ptr<HRVTimeCard> entry = mDocument->NewTimeCard();
    entry->Job = job;
    fw::Date day;
    bool haveDay = false;
    if (date) {
        day = *date;
        haveDay = true;
    } else if (CalendarView().GetSelectionRunLength() == 1) {
        day = CalendarView().GetSelectionRunDate();
        haveDay = true;
    }
    if (haveDay) {
        // Each time keeps its own time of day. The day is set before the
        // month so that the 31st cannot spill into the next month.
        for (fw::Date* t : {&entry->StartTime, &entry->EndTime})
            *t = fw::Date(day.Year(), day.Month(), day.Day(), t->Hour(), t->Minute(),
                          t->Second());
    }
    DoEditCard(entry);
}

// A six-byte block is shared with the editor through CancelClicked. A true byte 0 makes this
// return false; byte 1 asks for the job list; bytes 2 to 5 hold the job ID to open it on. Worked:
// byte 1 set with 7 in bytes 2 to 5 opens the job editor on job 7, gives the entry job 7, and
// shows the entry editor once more. Returns true only when byte 0 stays false and the document is
// still there.
bool MainWindow::DoEditCard(const std::shared_ptr<HRVTimeCard>& card)
{
    if (!mDocument || !card)
        return false;
    fw::MemoryBlock block = HRVDocumentManager::HRVNewMemoryBlock(6);
    block.writeBoolean(0, false);
    auto showEditor = [&] {
        auto editor = fw::New<TimeCardWindow>();
        editor->Owner = this;
        editor->CancelClicked = block;
        editor->editTimeCard(card);
        editor->ShowModalWithin(this);
    };
    showEditor();
    if (block.readBoolean(1) && mDocument) {
        const qint32 jobID = block.readInt32(2);
        EditJobs(jobID, false);
        card->Job = block.readInt32(2);
        if (mDocument)
            showEditor();
    }
    // Meanwhile another window may have closed this one: its document is
    // gone, and the entry's block may be too.
    if (block.readBoolean(0) || !mDocument)
        return false;
    AfterEntryRefresh(*card);
    return true;
}

// Always returns true. The quick entry gets whatever job jobByIDMatch finds for the filter.
bool MainWindow::_FileQuickEntry_Action()
{
    if (!mDocument)
        return true;
    auto quick = fw::New<QuickEntryWindow>();
    quick->setDocument(mDocument);
    const HRVJobPtr job = mDocument->GetJobList()->jobByIDMatch(JobFilter());
    const HRVTimeCardPtr entry = quick->DoQuickEntry(this, job);
    if (!entry || !mDocument)
        return true;
    AfterEntryRefresh(*entry);
    return true;
}

// --- Timer -----------------------------------------------------------------------

void MainWindow::TimerBtn_Action()
{
    if (!mDocument)
        return;
    // With no stored timer, a press starts one: the start is now, the end a minute later, and the
    // job is the filter's job. Holding Control accepts it without the editor. A refused edit or a
    // failed commit deletes the new block.
    std::shared_ptr<HRVTimerBlock> timer = mDocument->GetTCTimer();
    if (!timer) {
        timer = mDocument->NewTCTimer();
        if (!timer)
            return; // the store has said why; no timer runs
        const fw::Date now;
        timer->StartTime = now;
        timer->EndTime = fw::Date::FromTotalSeconds(now.TotalSeconds() + 60);
        timer->Job = JobFilter();
        const bool accepted = fw::ControlKey() || DoEditCard(timer);
        if (!mDocument)
            return;
        if (!accepted || !timer->DoCommit())
            mDocument->DeleteBlock(timer);
        UpdateTimerButtom();
        return;
    }
    // With a running timer, a press stops it: the end becomes now, and once the edit is accepted,
    // ConvertBlock turns the timer into an entry that is committed in its place.
    timer->EndTime = fw::Date();
    if (!DoEditCard(timer) || !mDocument)
        return;
    auto entry = std::make_shared<HRVTimeCard>();
    mDocument->ConvertBlock(timer, entry);
    if (!entry->DoCommit()) {
        // The frame on disk still reads "TMR_": it stays the running timer.
        auto again = std::make_shared<HRVTimerBlock>();
        mDocument->ConvertBlock(entry, again);
        UpdateTimerButtom();
        return;
    }
    AfterEntryRefresh(*entry);
    UpdateTimerButtom();
}

void MainWindow::CancelTimerBtn_Action()
{
    if (!mDocument)
        return;
    // The confirmation comes first, and both the document and the timer are looked up again after
    // it.
    const bool confirmed = fw::TwoButtonAlert(
        QStringLiteral("Are you sure you want to clear the timer?"),
        QStringLiteral("This will delete any time currently tracked by this timer."),
        QStringLiteral("Clear"), QStringLiteral("Cancel"));
    if (!confirmed || !mDocument)
        return;
    if (std::shared_ptr<HRVTimerBlock> timer = mDocument->GetTCTimer())
        mDocument->DeleteBlock(timer);
    UpdateTimerButtom();
}

// Without a timer, the button reads Start Timer and the labels are blank. With one, it reads Stop
// Timer and the clear button shows; the two labels are set only when the timer's job is found in
// the job list.
void MainWindow::UpdateTimerButtom()
{
    if (!mDocument)
        return;
    std::shared_ptr<HRVTimerBlock> timer = mDocument->GetTCTimer();
    if (!timer) {
        TimerBtn().SetCaption(QStringLiteral("Start Timer"));
        TimerLabel().SetText(QString());
        TimerDetails().SetText(QString());
        CancelTimerBtn().SetVisible(false);
        return;
    }
    TimerBtn().SetCaption(QStringLiteral("Stop Timer"));
    if (std::shared_ptr<HRVJob> job = mDocument->GetJobList()->jobByIDMatch(timer->Job)) {
        TimerLabel().SetText(QStringLiteral("Now Timing: ") + job->Label);
        TimerDetails().SetText(QStringLiteral("Started on ") + timer->StartTime.ShortDate()
                               + QStringLiteral(" at ") + timer->StartTime.ShortTime());
    }
    CancelTimerBtn().SetVisible(true);
}

// --- Print and export ------------------------------------------------------------

void MainWindow::DoPrintRange(bool exportFile)
{
    // An empty job menu ends the command before the options window opens. A From date without a To
    // date covers that one day, and no range at all takes every entry of the chosen job. A range
    // or job with no entries gets the same message as an empty menu.
    if (!mDocument)
        return;
    const QString nothing = QStringLiteral("You don't have any data to print or export.");
    if (JobMenu().RowCount() == 0) {
        fw::MsgBox(nothing);
        return;
    }
    auto options = std::make_shared<HRVPrintOptions>();
    options->JobList = mDocument->GetJobList();
    options->JobID = JobFilter();
    options->ReportTitle = QStringLiteral("Untitled Report");
    options->Export = exportFile;
    auto window = fw::New<PrintOptionsWindow>();
    window->PrintOptions = options;
    window->ShowModal();
    if (options->AbortPrint || !mDocument)
        return;

    std::shared_ptr<HRVTimeList> list;
    if (options->RangeFrom) {
        const fw::Date& to = options->RangeTo ? *options->RangeTo : *options->RangeFrom;
        list = dayRangeList(options->JobID, *options->RangeFrom, to);
    } else {
        auto all = std::make_shared<HRVJobMatchList>();
        all->Job = options->JobID;
        list = all;
    }
    mDocument->MatchForList(*list);
    if (list->Count() == 0) {
        fw::MsgBox(nothing);
        return;
    }
    if (options->Export)
        DoExportToFile(*options, *list);
    else
        printReport(*options, *list);
}

// The header comes first: the bold report title at the front of the options' header blocks, then
// the date range if one was chosen, then the bold column headings. Each entry adds a row, plus a
// note line when its Note ID finds a note, and a gray totals row ends the body.
void MainWindow::printReport(const HRVPrintOptions& options, const HRVTimeList& list)
{
    const std::shared_ptr<HRVJobList> jobs = mDocument->GetJobList();
    const std::shared_ptr<HRVNoteList> notes = mDocument->GetNoteList();
    const QString tab = QStringLiteral("\t");
    // Six tab stops, shared by the heading, entry, note and totals rows so that their columns line
    // up.
    const QString stops = QStringLiteral("0, 200, 275, 350, 425, 475");
    auto block = [](const QString& text, const char* font) {
        auto b = std::make_shared<PrintLayoutTextBlock>();
        b->Text = text;
        b->TextFont = QString::fromLatin1(font);
        b->TextSize = 0;
        b->Scale = 1.0;
        return b;
    };
    PrintDocument doc;
    doc.Header = options.PrintHeader;
    auto title = block(options.ReportTitle, "System");
    title->Bold = true;
    doc.Header->insert(doc.Header->begin(), title);
    if (options.RangeFrom) {
        const fw::Date& to = options.RangeTo ? *options.RangeTo : *options.RangeFrom;
        doc.Header->push_back(block(QStringLiteral("From Date: ") + tab
                                        + options.RangeFrom->ShortDate() + QStringLiteral("    ")
                                        + tab + QStringLiteral("To Date: ") + tab + to.ShortDate()
                                        + tab + tab + tab,
                                    "System"));
    }
    auto heads = block(QStringLiteral("Job\tDate\tBegin\tEnd\tHrs\tPay\tNotes"), "System");
    heads->Bold = true;
    heads->Tabs = stops;
    doc.Header->push_back(heads);
    for (qint64 i = 0; i < list.Count(); ++i) {
        const HRVTimeCardPtr e = list.Item(i);
        // Pay prints with grouping and a dollar sign, so 1234.5 becomes $1,234.50. An entry whose
        // job is not found prints <unknown>.
        const HRVJobPtr job = jobs->jobByIDMatch(e->Job);
        // A TAB or line break in a label or note, as a file may hold them,
        // prints as a space, as the export writes it: a row keeps its
        // columns, a note its one line.
        auto row = block(fw::OneLine(job ? job->Label : QStringLiteral("<unknown>")) + tab
                             + e->StartTime.ShortDate() + tab + e->StartTime.ShortTime() + tab
                             + e->EndTime.ShortTime() + tab
                             + fw::Format(e->totalHours(), QStringLiteral("#0.00")) + tab
                             + fw::Format(e->totalPay(), QStringLiteral("\\$###,##0.00")) + tab,
                         "System");
        row->Tabs = stops;
        doc.appendTextBlock(row);
        if (const HRVNoteBlockPtr note = notes->noteByIDMatch(e->Note)) {
            auto noteRow = block(QStringLiteral("     ") + fw::OneLine(note->Text), "SmallSystem");
            noteRow->Tabs = stops;
            doc.appendTextBlock(noteRow);
        }
        fw::BackgroundTask();
    }
    // "Totals:" plus four tabs puts the hour total under Hrs, the fifth column; both totals come
    // from the list itself.
    auto totals = block(QStringLiteral("Totals:") + tab + tab + tab + tab
                            + fw::Format(list.TotalHours(), QStringLiteral("#0.00")) + tab
                            + fw::Format(list.TotalPay(), QStringLiteral("\\$###,##0.00")) + tab,
                        "SmallSystem");
    totals->Tabs = stops;
    totals->Background = fw::RGB(200, 200, 200);
    doc.appendTextBlock(totals);
    // The header and body blocks are kept on the window as well as printed.
    mLastPrint = doc.Header;
    mLastPrintBody = doc.textBlocks();
    doc.Print();
}

QString MainWindow::ExportFileName(const QString& reportTitle)
{
    // Each '/' and each control character becomes '-', and then .txt is added: the title Jan/Feb
    // gives Jan-Feb.txt, and an empty title gives .txt alone.
    QString name = reportTitle;
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            c = QLatin1Char('-');
    return name + QStringLiteral(".txt");
}

bool MainWindow::IsFileHeldOpen(const QString& path)
{
    // Paths are compared after canonicalFilePath, so links and relative parts resolve to the same
    // text. The check covers each main window that holds a document, with its file and its
    // journal, then the preferences file and its journal; an empty held path never matches.
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return false; // not there yet: nothing can hold it
    fw::Application* app = fw::Application::Instance();
    if (!app)
        return false;
    auto same = [&](const QString& held) {
        return !held.isEmpty() && QFileInfo(held).canonicalFilePath() == target;
    };
    for (int i = 0; i < app->WindowCount(); ++i) {
        auto* w = dynamic_cast<MainWindow*>(app->WindowAt(i));
        if (!w || !w->mDocument)
            continue;
        if (same(w->documentFile.NativePath())
            || same(Journal::FileFor(w->documentFile).NativePath()))
            return true;
    }
    const fw::FolderItem prefs = UserDefaults::UDPreferencesFile();
    return same(prefs.NativePath()) || same(Journal::FileFor(prefs).NativePath());
}

void MainWindow::DoExportToFile(const HRVPrintOptions& options, const HRVTimeList& list)
{
    if (!mDocument)
        return;
    // The suggested name comes from the report title, and the filter names the text spreadsheet
    // file type.
    fw::SaveLocationRequest request;
    request.title = QStringLiteral("Horavel Export");
    request.prompt = QStringLiteral("Text Spreadsheet export");
    request.suggestedName = ExportFileName(options.ReportTitle);
    // Where the data file lives by default, not the folder the program
    // happened to be started from.
    request.folder = KestrinKit::DocumentsFolder();
    request.actionCaption = QStringLiteral("Save");
    request.cancelCaption = QStringLiteral("Cancel");
    request.filter = QStringLiteral("TextSpreadsheet");
    request.parent = this;
    // A null item means no location was chosen; the document is checked again after the dialog.
    const fw::FolderItem file = fw::AskSaveLocation(request);
    if (file.isNull() || !mDocument)
        return;
    if (IsFileHeldOpen(file.NativePath())) {
        fw::MsgBox(QStringLiteral(
            "The export cannot replace a file that Horavel has open. Please choose another name."));
        return;
    }

    const std::shared_ptr<HRVJobList> jobs = mDocument->GetJobList();
    const std::shared_ptr<HRVNoteList> notes = mDocument->GetNoteList();
    QString reason;
    bool created = false;
    // WriteFileSafely runs the writer and takes its return value as an errno-style code: 0 for
    // success, otherwise the stream's error, or EIO when the stream gives none. created is set
    // only once the writer runs, which tells a file that could not be started apart from one that
    // failed part way.
    const bool written = fw::WriteFileSafely(
        file,
        [&](fw::BinaryStream& out) -> int {
            created = true;
            const QString tab = QStringLiteral("\t");
            // Text is written as UTF-8 with the platform's line ending. Numbers go through
            // plainNumber, so a pay of 1234.5 exports as 1234.5 where the print shows $1,234.50.
            const QString eol = fw::EndOfLine();
            if (!out.Write((QStringLiteral("Job\tDate\tBegin\tEnd\tHours\tPay\tNotes") + eol)
                               .toUtf8()))
                return out.LastErrorCode() ? out.LastErrorCode() : EIO;
            for (qint64 i = 0; i < list.Count(); ++i) {
                const HRVTimeCardPtr e = list.Item(i);
                const HRVJobPtr job = jobs->jobByIDMatch(e->Job);
                const std::shared_ptr<HRVNoteBlock> note = notes->noteByIDMatch(e->Note);
                // A TAB or line break in a label or note would split its
                // field or its line.
                QString line = fw::OneLine(job ? job->Label : QStringLiteral("<unknown>")) + tab
                               + e->StartTime.ShortDate() + tab + e->StartTime.ShortTime()
                               + tab + e->EndTime.ShortTime() + tab
                               + plainNumber(e->totalHours()) + tab
                               + plainNumber(e->totalPay()) + tab
                               + (note ? fw::OneLine(note->Text) : QString()) + eol;
                if (!out.Write(line.toUtf8()))
                    return out.LastErrorCode() ? out.LastErrorCode() : EIO;
                fw::BackgroundTask();
            }
            return 0;
        },
        &reason);
    // On success nothing is shown; after a failure, reason carries WriteFileSafely's account of
    // what went wrong.
    if (written)
        return;
    if (!created)
        fw::MsgBox(QStringLiteral("There was an error creating the file."));
    else
        fw::MsgBox(QStringLiteral("Horavel could not write to the file ") + file.NativePath()
                   + QStringLiteral(": ") + reason);
}

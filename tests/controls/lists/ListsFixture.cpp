/*
 * Builds the shared test window from fixed control records: a job menu, an overtime multiplier
 * menu of seven rows, and a six-column time list. Every event the job menu and the time list raise
 * is appended to the window's log as text. ListsTest opens a fresh document before each test.
 * makeWindow replaces the shared window and waits until it is active, and the destructor closes
 * whichever window is left.
 */
#include "ListsFixture.h"

namespace liststest {

namespace {

// The multiplier menu's rows are given as one text split by CRLF, seven rows from x1.0 to x4.0. In
// the time list, "1*" lets the first column take the width left over by the five fixed 75-pixel
// columns.
const std::vector<fw::ControlRecord> kControls = {
    {.name = "JobMenu", .cls = "JobPopupMenu", .left = 380, .top = 13, .width = 160,
     .height = 20, .settings = {{"SelectedRowIndex", 0}}},
    {.name = "OTMultiplierMenu", .cls = "SearchableMenu", .left = 10, .top = 13, .width = 80,
     .height = 20, .text = "x1.0\r\nx1.5\r\nx2.0\r\nx2.5\r\nx3.0\r\nx3.5\r\nx4.0",
     .settings = {{"SelectedRowIndex", 0}}},
    {.name = "TimeList", .cls = "HRVTimeCardListBox", .left = -1, .top = 60, .width = 562,
     .height = 324, .text = "Job\tDate\tBegin\tEnd\tHours\tPay",
     .settings = {{"ColumnCount", 6}, {"ColumnWidths", "1*,75,75,75,75,75"},
                  {"HasHeader", true}, {"HeadingIndex", -1}, {"DefaultRowHeight", 20},
                  {"RowSelectionType", 0}, {"RequiresSelection", false}, {"HasBorder", true},
                  {"HasVerticalScrollbar", true}, {"HasHorizontalScrollbar", false},
                  {"AllowResizableColumns", false}}},
};

} // namespace

ListsWindow::ListsWindow() : fw::Window({.title = "Lists", .width = 600, .height = 420}, kControls)
{
    auto& list = timeList();
    // Answers true only for presses less than 18 pixels from the top of the list.
    list.MouseDown = [this](int x, int y) {
        log << QStringLiteral("TimeList_MouseDown %1,%2").arg(x).arg(y);
        return y < 18;
    };
    list.Change = [this] { log << QStringLiteral("TimeList_Change"); };
    list.Open = [this] { log << QStringLiteral("TimeList_Open"); };
    auto& jobs = jobMenu();
    // Logs the selected ID as it stands when each Change fires, so the log records the sequence of
    // selections.
    jobs.Change = [this] {
        log << QStringLiteral("JobMenu_Change %1").arg(jobMenu().GetSelectedID());
    };
    jobs.Open = [this] { log << QStringLiteral("JobMenu_Open"); };
    // Answers false, so the press carries on to the combo and its popup can open.
    jobs.MouseDown = [this](int, int) {
        log << QStringLiteral("JobMenu_MouseDown");
        return false;
    };
}

ListsTest::ListsTest()
{
    fx.doc = fx.createAndOpen();
}

ListsTest::~ListsTest()
{
    if (window)
        window->Close();
}

std::shared_ptr<ListsWindow> ListsTest::makeWindow()
{
    // Assigning the member drops any earlier window, so tests that make several windows close the
    // old one first. Waiting for activation lets the opening focus events settle before a test
    // acts.
    window = fw::New<ListsWindow>();
    hrvtest::waitActive(*window);
    return window;
}

} // namespace liststest

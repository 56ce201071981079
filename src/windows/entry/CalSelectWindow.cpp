#include "windows/entry/CalSelectWindow.h"

#include "fw/ui/Screen.h"

namespace {

const fw::WindowLayout kWindow = {
    .title = "",
    .width = 150,
    .height = 150,
    .type = fw::Window::kPlainBox,
    .closeBox = false,
    .minimizeBox = false,
    .visible = false,
};

const std::vector<fw::ControlRecord> kControls = {
    {.name = "SelDate", .cls = "ICCalendarControl", .left = 0, .top = 0, .width = 150,
     .height = 150, .tabIndex = 0,
     .settings = {{"SingleSelection", true},
                  {"SingleSelectionCount", 0},
                  {"ArbitrarySelectionMode", false},
                  {"TitleVisible", true},
                  {"NavigationBarVisible", true},
                  {"DayBarVisible", true},
                  {"BorderVisible", false},
                  {"BorderColor", QColor(0x00, 0x00, 0x00)},
                  {"BackgroundColor", QColor(0xEA, 0xEA, 0xEA)},
                  {"TitleFont", "SmallSystem"},
                  {"TitleFontSize", 0},
                  {"DayBarFont", "SmallSystem"},
                  {"DayBarFontSize", 0},
                  {"TextFont", "SmallSystem"},
                  {"TextSize", 0},
                  {"Transparent", true},
                  {"DoubleBuffer", false},
                  {"AllowFocus", false}}},
};

} // namespace

CalSelectWindow::CalSelectWindow() : fw::Window(kWindow, kControls)
{
    SelDate().Changed = [this] { SelDate_Changed(); };
}

void CalSelectWindow::OnActivate()
{
    // Kept inside the available width and height; a window left of or
    // above the screen stays where it is.
    const fw::Screen screen(0);
    if (screen.AvailableWidth() < Left() + Width())
        SetLeft(screen.AvailableWidth() - Width());
    if (screen.AvailableHeight() < Top() + Height())
        SetTop(screen.AvailableHeight() - Height());
    if (Selection)
        SelDate().ShowMonth(Selection->Month(), Selection->Year());
}

void CalSelectWindow::SelDate_Changed()
{
    // The calendar's day dates carry the time of its last drawing, so the
    // time of day is replaced along with the date.
    const fw::Date picked = SelDate().GetSelectionRunDate();
    if (Selection)
        Selection->SetTotalSeconds(picked.TotalSeconds());
    Close();
}

bool CalSelectWindow::OnKeyDown(const QString& key)
{
    if (key == QString(QChar(27)))
        Close();
    return false;
}

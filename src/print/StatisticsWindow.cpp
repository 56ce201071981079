/*
 * Builds a resizable statistics window from the layout below: a read-only text area under a
 * toolbar, with a progress wheel and a "Working..." label that start hidden. The toolbar's Open
 * event adds a single Print item. A free function of the same name gives the shared instance.
 */
#include "print/StatisticsWindow.h"

#include "fw/ui/SharedWindow.h"
#include "program/ProgramResources.h"

namespace {

const fw::WindowLayout kWindow = {
    .title = "Horavel Statistics",
    .width = 640,
    .height = 480,
    .minWidth = 640,
    .minHeight = 480,
    .type = 0,
    .closeBox = true,
    .minimizeBox = true,
    .maximizeBox = false,
    .resizable = true,
    .placement = fw::Window::kMainScreen,
};

// All four locks let the text area grow with the window. Its left of -1 and width of 642 put one
// pixel past each side of the 640-wide window.
const std::vector<fw::ControlRecord> kControls = {
    {.name = "StatReportField", .cls = "TextArea", .left = -1, .top = 85, .width = 642,
     .height = 380, .locks = {true, true, true, true}, .tabIndex = 0,
     .text = "Welcome to the statistics engine",
     .settings = {{"ReadOnly", true},
                  {"Multiline", true},
                  {"AllowStyledText", true},
                  {"HasVerticalScrollbar", true},
                  {"HasHorizontalScrollbar", false},
                  {"HasBorder", true},
                  {"UseFocusRing", false},
                  {"AllowTabs", false},
                  {"AllowSpellChecking", true},
                  {"HideSelection", true}}},
    {.name = "MainToolbar", .cls = "ICToolbar", .left = 0, .top = 0, .width = 640, .height = 60,
     .locks = {true, true, true, false}, .tabIndex = 1, .settings = {{"AcceptFocus", false}}},
    {.name = "ChasingArrows1", .cls = "ProgressWheel", .left = 617, .top = 65, .width = 16,
     .height = 16, .locks = {false, true, true, false}, .tabIndex = 2, .visible = false},
    {.name = "StaticText1", .cls = "Label", .left = 164, .top = 64, .width = 447, .height = 16,
     .locks = {false, true, true, false}, .tabIndex = 3, .text = "Working...",
     .font = "SmallSystem", .visible = false,
     .settings = {{"TextAlignment", 3}, {"Multiline", false}}},
};

} // namespace

StatisticsWindow::StatisticsWindow() : fw::Window(kWindow, kControls)
{
    // The toolbar's items are added when it opens.
    MainToolbar().Open = [this] { MainToolbar_Open(); };
}

void StatisticsWindow::MainToolbar_Open()
{
    // The item is shared with the toolbar that AppendItem gives it to.
    auto item = std::make_shared<ICToolbarItem>();
    item->identifier = QStringLiteral("print");
    // The picture as it is: this toolbar does not apply the main window's mask step.
    item->setIcon(PrintIcon());
    item->Label = QStringLiteral("Print");
    item->HelpTag = QStringLiteral("Print report");
    MainToolbar().AppendItem(item);
    MainToolbar().SetupBorders(QStringLiteral("b"));
    MainToolbar().setDisplayMode(1);
}

// The function hides the class's name, so "class" is needed to name the type here and in the
// declaration.
std::shared_ptr<class StatisticsWindow> StatisticsWindow()
{
    return fw::Instance<class StatisticsWindow>();
}

/*
 * Tests how containers pass their enabled state to the controls placed in them, how a tab panel
 * shows one page at a time, the progress controls, screens and the lookup of one open window per
 * class. Each test builds a window from a table of ControlRecord rows with open, finds controls by
 * name with get, and drives them by clicks, keys or setters. Table positions are window
 * coordinates, and several tests check that controls keep them once placed in a parent. The
 * assertions compare the control's own flags with the state of its Qt widget, since the test
 * expects the two to differ at times.
 */
#include "ControlHost.h"

#include "fw/core/Exceptions.h"
#include "fw/ui/BevelButton.h"
#include "fw/ui/Canvas.h"
#include "fw/ui/CheckBox.h"
#include "fw/ui/ComboBox.h"
#include "fw/ui/Label.h"
#include "fw/ui/PagePanel.h"
#include "fw/ui/PopupMenu.h"
#include "fw/ui/ProgressBar.h"
#include "fw/ui/ProgressWheel.h"
#include "fw/ui/PushButton.h"
#include "fw/ui/Screen.h"
#include "fw/ui/SharedWindow.h"
#include "fw/ui/TabPanel.h"
#include "fw/ui/TextArea.h"
#include "fw/ui/TextField.h"
#include "fw/ui/UpDownArrows.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QTabBar>

namespace {

using fw::ControlRecord;

// The fixture adds nothing; every test relies on what ControlHost gives it.
class PanelsTest : public hrvtest::ControlHost {};

// The job list's option panel: a drawn container whose fields follow it.
TEST_F(PanelsTest, ADisabledContainerDisablesWhatIsPlacedInIt)
{
    // OptionPanel takes no focus and spans left 207 to 540, so children such as CalcOvertimeBox at
    // left 302 lie inside it in window coordinates. Off starts with its own flag off. Outside has
    // no parent, so the panel's state must not reach it.
    open({
        {.name = "OptionPanel", .cls = "Canvas", .left = 207, .top = 0, .width = 333,
         .height = 291, .settings = {{"AllowFocus", false}}},
        {.name = "CalcOvertimeBox", .cls = "CheckBox", .parent = "OptionPanel", .left = 302,
         .top = 256, .width = 160, .height = 20, .text = "Calculate Overtime"},
        {.name = "EditJobNote", .cls = "TextArea", .parent = "OptionPanel", .left = 302,
         .top = 78, .width = 217, .height = 134},
        {.name = "EditJobLabel", .cls = "TextField", .parent = "OptionPanel", .left = 302,
         .top = 44, .width = 217, .height = 22},
        {.name = "Inner", .cls = "Canvas", .parent = "OptionPanel", .left = 220, .top = 120,
         .width = 40, .height = 40},
        {.name = "Off", .cls = "PushButton", .parent = "OptionPanel", .left = 220, .top = 200,
         .width = 60, .height = 20, .enabled = false},
        {.name = "Outside", .cls = "TextField", .left = 20, .top = 20, .width = 100, .height = 22},
    },
         560, 300);
    auto& panel = get<fw::Canvas>("OptionPanel");
    auto& note = get<fw::TextArea>("EditJobNote");
    auto& label = get<fw::TextField>("EditJobLabel");
    // These are the four children whose own flag stays on; Off is kept out because it must still
    // be disabled after the panel comes back.
    const std::vector<fw::Control*> placed = {&get<fw::CheckBox>("CalcOvertimeBox"), &note,
                                              &label, &get<fw::Canvas>("Inner")};
    // The label takes the focus first, so the test can see that disabling the panel takes it away.
    hrvtest::click(label);
    ASSERT_EQ(window->Focus(), &label);
    int lost = 0;
    // Counts LostFocus calls; exactly one is expected when the panel turns off.
    label.LostFocus = [&] { ++lost; };

    // Each child's widget goes off and EnabledInWindow reports false, yet Enabled, the control's
    // own flag, stays true.
    panel.SetEnabled(false);
    for (fw::Control* c : placed) {
        SCOPED_TRACE(c->Name().toStdString());
        EXPECT_FALSE(c->Widget()->isEnabled());
        EXPECT_FALSE(c->EnabledInWindow());
        EXPECT_TRUE(c->Enabled()) << "each keeps its own flag";
    }
    // A control outside the panel keeps its enabled widget.
    EXPECT_TRUE(get<fw::TextField>("Outside").Widget()->isEnabled());
    // The field that had the focus loses it, and its window says so.
    EXPECT_NE(window->Focus(), &label);
    EXPECT_EQ(lost, 1);
    // Neither a click nor a key reaches it now.
    hrvtest::click(label);
    hrvtest::type("x");
    EXPECT_EQ(label.Text(), "");
    EXPECT_NE(window->Focus(), &label);
    // A focus request from code is refused too while the panel is off.
    note.SetFocus();
    EXPECT_NE(window->Focus(), &note);

    // A control added to the disabled panel starts disabled.
    window->AddControl({.name = "Late", .cls = "TextField", .parent = "OptionPanel",
                        .left = 302, .top = 10, .width = 50, .height = 22});
    EXPECT_FALSE(window->FindControl("Late")->Widget()->isEnabled());

    // A drawn control in the disabled panel stays off when its own flag is
    // turned on again; only the panel gives it back.
    auto& inner = get<fw::Canvas>("Inner");
    // Cycling Inner's own flag off and on shows that the flag alone cannot bring back a widget
    // whose parent panel is off.
    inner.SetEnabled(false);
    inner.SetEnabled(true);
    EXPECT_FALSE(inner.Widget()->isEnabled());
    EXPECT_FALSE(inner.EnabledInWindow());

    // Turning the panel on again restores every child whose own flag is on, including the one
    // added while it was off.
    panel.SetEnabled(true);
    for (fw::Control* c : placed)
        EXPECT_TRUE(c->Widget()->isEnabled()) << c->Name().toStdString();
    EXPECT_TRUE(window->FindControl("Late")->Widget()->isEnabled());
    EXPECT_FALSE(get<fw::PushButton>("Off").Widget()->isEnabled()) << "its own flag is off";
    // Once the panel is back on, code can give the focus to its children again.
    note.SetFocus();
    EXPECT_EQ(window->Focus(), &note);
}

// The main window's toolbar turns disabled when the window deactivates while
// the job and view pop-ups on it stay usable.
TEST_F(PanelsTest, AContainerCanBeDisabledWithoutItsChildren)
{
    // DisablesChildren false lets the toolbar be off while its pop-up stays on; the test then
    // flips this setting on a bar that is already disabled.
    open({
        {.name = "MainToolbar", .cls = "Canvas", .left = 0, .top = 0, .width = 560,
         .height = 60, .settings = {{"DisablesChildren", false}}},
        {.name = "ViewByMenu", .cls = "PopupMenu", .parent = "MainToolbar", .left = 270,
         .top = 13, .width = 98, .height = 20, .text = "Days\r\nWeek\r\nMonth\r\nYear"},
    },
         560, 100);
    auto& bar = get<fw::Canvas>("MainToolbar");
    auto& menu = get<fw::PopupMenu>("ViewByMenu");
    bar.SetEnabled(false);
    EXPECT_FALSE(bar.Enabled());
    EXPECT_TRUE(menu.Widget()->isEnabled());
    EXPECT_TRUE(menu.EnabledInWindow());
    // The setting takes effect at once on the disabled bar, and clearing it gives the menu its
    // enabled widget back.
    bar.SetDisablesChildren(true);
    EXPECT_FALSE(menu.Widget()->isEnabled());
    bar.SetDisablesChildren(false);
    EXPECT_TRUE(menu.Widget()->isEnabled());
}

// The print options window's tab panel.
TEST_F(PanelsTest, TabPanelShowsOnePageAtATimeInWindowCoordinates)
{
    // This is kept as a named table so the loop below can compare each control's geometry with its
    // row. Pages count from 1 in the records while Value counts tabs from 0: Value 0 shows page 1
    // (StaticText1), and Value 1 shows page 2 (the range field and its button).
    const std::vector<ControlRecord> table = {
        {.name = "PrintMode", .cls = "TabPanel", .left = 20, .top = 80, .width = 410,
         .height = 193, .settings = {{"TabDefinition", "All\r\nRange"}, {"Value", 0},
                                     {"SmallTabs", false}}},
        {.name = "StaticText1", .cls = "Label", .parent = "PrintMode", .page = 1, .left = 38,
         .top = 116, .width = 374, .height = 40,
         .text = "This will print all the items in the selected job."},
        {.name = "EditRangeFrom", .cls = "TextField", .parent = "PrintMode", .page = 2,
         .left = 182, .top = 201, .width = 124, .height = 22},
        {.name = "BevelButton1", .cls = "BevelButton", .parent = "PrintMode", .page = 2,
         .left = 314, .top = 200, .width = 25, .height = 22,
         .settings = {{"BevelStyle", 3}, {"MenuStyle", 0}, {"AllowFocus", false}}},
        {.name = "Default", .cls = "PushButton", .left = 340, .top = 285, .width = 90,
         .height = 20, .text = "Print..."},
    };
    open(table, 450, 325);
    auto& tabs = get<fw::TabPanel>("PrintMode");
    int changes = 0;
    tabs.Change = [&] { ++changes; };
    // TabDefinition is split on CR LF into two captions; Caption takes a 0-based index, so index 2
    // is out of range and throws.
    EXPECT_EQ(tabs.PanelCount(), 2);
    EXPECT_EQ(tabs.Caption(1), "Range");
    EXPECT_THROW(tabs.Caption(2), fw::OutOfBoundsException);
    EXPECT_EQ(tabs.Value(), 0);
    // Children on both pages keep the window coordinates from the table, not coordinates relative
    // to the panel.
    for (const ControlRecord& r : table) {
        fw::Control* c = window->FindControl(r.name);
        EXPECT_EQ(QRect(c->Left(), c->Top(), c->Width(), c->Height()),
                  QRect(r.left, r.top, r.width, r.height))
            << r.name.toStdString();
    }
    // Only the widget's visibility tells which page is on screen.
    auto shown = [&](const char* name) { return window->FindControl(name)->Widget()->isVisible(); };
    EXPECT_TRUE(shown("StaticText1"));
    EXPECT_FALSE(shown("EditRangeFrom"));

    // The user's click on the second tab.
    QTabBar* bar = tabs.TabBar();
    // This is a real click at the centre of the second tab's rectangle on the Qt tab bar.
    hrvtest::click(bar, bar->tabRect(1).center());
    EXPECT_EQ(tabs.Value(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(shown("StaticText1"));
    EXPECT_TRUE(shown("EditRangeFrom"));
    EXPECT_EQ(window->FindControl("EditRangeFrom")->Top(), 201) << "still in place";
    shoot("tabpanel-range");

    // SetValue(1) repeats the current value and 5 lies outside the two tabs, so neither fires
    // Change; going back to 0 does, which makes the count 2.
    tabs.SetValue(1);
    tabs.SetValue(5);
    EXPECT_EQ(changes, 1);
    tabs.SetValue(0);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(shown("StaticText1"));
    // Neither the tab panel nor its Qt tab bar takes the focus.
    EXPECT_FALSE(tabs.AcceptsFocus());
    EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);
}

TEST_F(PanelsTest, ProgressBarAndWheel)
{
    open({
        {.name = "ChasingArrows1", .cls = "ProgressWheel", .left = 20, .top = 20, .width = 16,
         .height = 16},
        {.name = "ProgressBar1", .cls = "ProgressBar", .left = 48, .top = 20, .width = 167,
         .height = 20, .settings = {{"Maximum", 100}, {"Value", 0}, {"Indeterminate", false}}},
    });
    auto& bar = get<fw::ProgressBar>("ProgressBar1");
    // The widget is a QProgressBar, so Qt's own range and value can be read straight from it.
    auto* q = static_cast<QProgressBar*>(bar.Widget());
    bar.SetValue(40);
    EXPECT_EQ(q->maximum(), 100);
    EXPECT_EQ(q->value(), 40);
    bar.SetIndeterminate(true);
    // Indeterminate mode shows as a Qt maximum of 0. Turning it off restores the value set before
    // it, 40.
    EXPECT_EQ(q->maximum(), 0);
    bar.SetIndeterminate(false);
    EXPECT_EQ(q->value(), 40);

    // Shown, the wheel turns by itself; hidden, it stands still and only
    // Step moves it, a twelfth of a turn each time.
    auto& wheel = get<fw::ProgressWheel>("ChasingArrows1");
    // This records the wheel's position while it is shown, then waits for it to move with no call
    // made.
    const int shownAt = wheel.Position();
    EXPECT_TRUE(hrvtest::waitFor([&] { return wheel.Position() != shownAt; }));
    wheel.SetVisible(false);
    const int from = wheel.Position();
    const QImage before = wheel.Widget()->grab().toImage();
    wheel.Step();
    // There are twelve positions, so a Step from 11 wraps to 0.
    EXPECT_EQ(wheel.Position(), (from + 1) % 12);
    EXPECT_NE(wheel.Widget()->grab().toImage(), before);
    // Eleven more steps make twelve in all, which returns the wheel to its start and must draw the
    // same picture as before.
    for (int i = 0; i < 11; ++i)
        wheel.Step();
    EXPECT_EQ(wheel.Position(), from);
    EXPECT_EQ(wheel.Widget()->grab().toImage(), before);
    EXPECT_FALSE(wheel.AcceptsFocus());
    EXPECT_FALSE(bar.AcceptsFocus());
}

TEST_F(PanelsTest, ScreenZeroIsTheMainScreen)
{
    // Screen 0 is compared with Qt's primary screen.
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    fw::Screen main(0);
    EXPECT_EQ(main.AvailableWidth(), avail.width());
    EXPECT_EQ(main.AvailableHeight(), avail.height());
    EXPECT_EQ(fw::Screen(0).Width(), QGuiApplication::primaryScreen()->geometry().width());
    EXPECT_GE(fw::Screen::Count(), 1);
    // Valid indexes run from 0 to Count() - 1, so Count() itself and -1 both throw.
    EXPECT_THROW(fw::Screen(fw::Screen::Count()), fw::OutOfBoundsException);
    EXPECT_THROW(fw::Screen(-1), fw::OutOfBoundsException);
}

// A window class that counts its constructions in made, so the test can tell a reused window from
// a new one.
class OneOfAKind : public hrvtest::TableWindow {
public:
    // Builds a 200 by 100 window with no controls, and each construction adds one to made.
    OneOfAKind() : TableWindow(hrvtest::windowRecord(200, 100), {}) { ++made; }
    static inline int made = 0;
};

TEST_F(PanelsTest, InstanceAnswersTheOpenWindowOrMakesANewOne)
{
    // The counter is reset because made is static and shared by every test in the process.
    OneOfAKind::made = 0;
    // OpenInstance only looks for an open window and returns null when there is none; Instance
    // creates one when needed.
    EXPECT_EQ(fw::OpenInstance<OneOfAKind>(), nullptr);
    auto first = fw::Instance<OneOfAKind>();
    EXPECT_TRUE(first->IsOpen());
    EXPECT_EQ(fw::Instance<OneOfAKind>(), first);
    EXPECT_EQ(OneOfAKind::made, 1);
    // Another class is no match.
    open({});
    EXPECT_EQ(fw::Instance<OneOfAKind>(), first);
    // Once it is closed, the old window no longer counts, so Instance builds a second one and made
    // becomes 2.
    first->Close();
    auto second = fw::Instance<OneOfAKind>();
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->IsOpen());
    EXPECT_EQ(OneOfAKind::made, 2);
    second->Close();
}

// Every new control from a layout table, for a look at the picture.
TEST_F(PanelsTest, EveryNewControlBuildsFromALayoutTable)
{
    // Six buttons in a 3 by 2 grid share the name MonthSelectorBtn and are told apart by index 1
    // to 6. For i = 5, the column is (5-1)%3 = 1, giving left 25+49 = 74 and width 52; the row is
    // (5-1)/3 = 1, giving top 19+21 = 40. Only button 5 starts with Value true.
    std::vector<ControlRecord> table;
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "June"};
    for (int i = 1; i <= 6; ++i)
        table.push_back({.name = "MonthSelectorBtn", .index = i, .cls = "BevelButton",
                         .left = 25 + 49 * ((i - 1) % 3), .top = 19 + 21 * ((i - 1) / 3),
                         .width = (i - 1) % 3 == 1 ? 52 : 50, .height = 22, .text = months[i - 1],
                         .settings = {{"Value", i == 5}, {"AllowFocus", false}}});
    table.push_back({.name = "LittleArrows1", .cls = "UpDownArrows", .left = 185, .top = 19,
                     .width = 13, .height = 23});
    table.push_back({.name = "JobMenu", .cls = "BevelButton", .left = 210, .top = 19,
                     .width = 25, .height = 22, .settings = {{"MenuStyle", 1}}});
    // The ComboBox rows come from InitialValue split on CR LF; the test expects two rows and empty
    // text, so no row starts chosen.
    table.push_back({.name = "jobField", .cls = "ComboBox", .left = 250, .top = 19, .width = 141,
                     .height = 20, .settings = {{"InitialValue", "Acme\r\nBolt"}}});
    table.push_back({.name = "Notes", .cls = "TextArea", .left = 20, .top = 80, .width = 217,
                     .height = 100, .text = "<b>x</b> stays as typed\nsecond line",
                     .settings = {{"ScrollbarVertical", true}}});
    table.push_back({.name = "PrintMode", .cls = "TabPanel", .left = 250, .top = 60,
                     .width = 180, .height = 120,
                     .settings = {{"TabDefinition", "All\r\nRange"}, {"Value", 1}}});
    // This label sits on the second page of a tab panel that starts on that page, since its Value
    // is 1.
    table.push_back({.name = "RangeLabel", .cls = "Label", .parent = "PrintMode", .page = 2,
                     .left = 260, .top = 100, .width = 150, .height = 20, .text = "From Date:"});
    table.push_back({.name = "ChasingArrows1", .cls = "ProgressWheel", .left = 20, .top = 200,
                     .width = 16, .height = 16});
    table.push_back({.name = "ProgressBar1", .cls = "ProgressBar", .left = 48, .top = 198,
                     .width = 167, .height = 20, .settings = {{"Value", 30}}});
    open(table, 450, 240);
    for (const ControlRecord& r : table) {
        // The lookup uses both name and index, so each of the six same-named buttons is found
        // separately.
        fw::Control* c = window->FindControl(r.name, r.index);
        ASSERT_NE(c, nullptr) << r.name.toStdString();
        EXPECT_EQ(QRect(c->Left(), c->Top(), c->Width(), c->Height()),
                  QRect(r.left, r.top, r.width, r.height))
            << r.name.toStdString();
    }
    EXPECT_TRUE(get<fw::BevelButton>("MonthSelectorBtn", 5).Value());
    EXPECT_EQ(get<fw::ComboBox>("jobField").ListCount(), 2);
    EXPECT_EQ(get<fw::ComboBox>("jobField").Text(), "");
    EXPECT_EQ(get<fw::TabPanel>("PrintMode").Value(), 1);
    shoot("shared-controls");
    // Every control is turned off for a second picture showing the disabled look.
    for (fw::Control* c : window->Controls())
        c->SetEnabled(false);
    shoot("shared-controls-disabled");
}

} // namespace

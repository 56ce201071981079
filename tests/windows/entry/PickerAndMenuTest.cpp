// The date picker and the job menu button.

#include "EntryFixture.h"

#include "fw/ui/Screen.h"
#include "windows/entry/CalSelectWindow.h"
#include "windows/entry/HRVJobBevelButtonMenu.h"

namespace entrytest {
namespace {

class PickerTest : public EntryFixture {
protected:
    // Made as its caller makes it: Selection set before the window is shown.
    std::shared_ptr<CalSelectWindow> picker(fw::Date& date)
    {
        auto w = fw::New<CalSelectWindow>();
        w->Selection = &date;
        windows.push_back(w);
        return w;
    }
    // Shows the picker modally; step runs once the window system has made
    // it active.
    void showModal(const std::shared_ptr<CalSelectWindow>& w, std::function<void()> step)
    {
        modals.steps.push_back([step](fw::Window&) { step(); });
        w->ShowModal();
    }
    // Another window comes to the front (while it is, `meanwhile` runs) and
    // closes, and the person comes back to `w`.
    void anotherWindowComesAndGoes(fw::Window& w, std::function<void()> meanwhile = {})
    {
        fw::WindowLayout record = hrvtest::windowRecord(200, 100, fw::Window::kModalDialog);
        record.visible = false;
        auto other = fw::New<hrvtest::TableWindow>(record, std::vector<fw::ControlRecord>{});
        modals.steps.push_back([&](fw::Window&) {
            EXPECT_FALSE(w.IsActive());
            if (meanwhile)
                meanwhile();
        });
        other->ShowModal();
        ASSERT_FALSE(other->IsOpen());
        // The person comes back to it: a request to the window manager, as
        // a click on the window makes. (Openbox's own fallback can miss a
        // window that closes the moment it has come to the front.)
        w.Frame()->activateWindow();
        hrvtest::waitActive(w);
    }
    // The centre of a day cell, in the calendar's coordinates.
    static QPoint cellCentre(ICCalendarControl& cal, int row, int column)
    {
        return QPoint(column * cal.CellWidth() + cal.CellWidth() / 2,
                      cal.TitleHeight() + cal.DayBarHeight() + row * cal.CellHeight()
                          + cal.CellHeight() / 2);
    }
};

// As the print options window places it, near the screen's edge. (Openbox
// keeps a new dialog on the screen as well; the next test tells the
// picker's own doing apart.)
TEST_F(PickerTest, PlacedPastTheScreensEdgesItComesUpInside)
{
    const fw::Screen screen(0);
    fw::Date date(2024, 3, 14);
    auto w = picker(date);
    w->SetLeft(screen.AvailableWidth() - 50);
    w->SetTop(screen.AvailableHeight() - 20);
    showModal(w, [&] {
        hrvtest::waitPlaced(*w);
        EXPECT_EQ(w->Left(), screen.AvailableWidth() - 150);
        EXPECT_EQ(w->Top(), screen.AvailableHeight() - 150);
    });
}

// Moved while shown, then active again after another window: kept inside
// the available width and height, but never moved right or down. (The
// window manager keeps a new dialog wholly on the screen, so the left and
// top edges are tried on a later activation.)
TEST_F(PickerTest, EachActivationKeepsItInsideButNeverRaisesIt)
{
    const fw::Screen screen(0);
    fw::Date date(2024, 3, 14);
    struct Case {
        const char* name;
        int left, top, wantLeft, wantTop;
    };
    const Case cases[] = {
        {"past the right and bottom edges", screen.AvailableWidth() - 50,
         screen.AvailableHeight() - 20, screen.AvailableWidth() - 150,
         screen.AvailableHeight() - 150},
        {"left of and above the screen", -40, -30, -40, -30},
        {"inside", 100, 100, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = picker(date);
        w->SetLeft(200);
        w->SetTop(200);
        showModal(w, [&] {
            w->SetLeft(c.left);
            w->SetTop(c.top);
            hrvtest::waitPlaced(*w);
            ASSERT_EQ(QPoint(w->Left(), w->Top()), QPoint(c.left, c.top))
                << "the window manager refused the move";
            anotherWindowComesAndGoes(*w);
            hrvtest::waitPlaced(*w);
            EXPECT_EQ(w->Left(), c.wantLeft);
            EXPECT_EQ(w->Top(), c.wantTop);
        });
    }
}

TEST_F(PickerTest, AClickOnAGreyDayOfTheNextMonthSetsTheCallersDate)
{
    fw::Date date(2024, 2, 10, 7, 45, 0);
    fw::Date* same = &date;
    auto w = picker(date);
    showModal(w, [&] {
        ICCalendarControl& cal = w->SelDate();
        EXPECT_EQ(cal.GetMonth(), 2);
        EXPECT_EQ(cal.GetYear(), 2024);
        (void)cal.Render(); // the grid as the window paints it
        // The last row ends with days of March.
        const int row = cal.GridRows() - 1;
        const fw::Date target = cal.FindDateForCell(ICCalendarControl::createCellString(row, 6));
        ASSERT_EQ(target.Month(), 3);
        hrvtest::click(cal, cellCentre(cal, row, 6));
        EXPECT_FALSE(w->IsOpen());
    });
    EXPECT_FALSE(w->IsOpen());
    EXPECT_EQ(w->Selection, same);
    EXPECT_EQ(date.Year(), 2024);
    EXPECT_EQ(date.Month(), 3);
    // The time of day is the calendar's, not the one the date held.
    EXPECT_FALSE(date.Hour() == 7 && date.Minute() == 45);
}

TEST_F(PickerTest, EscClosesAndOtherKeysDoNot)
{
    fw::Date date(2024, 3, 14, 9, 30);
    const double before = date.TotalSeconds();
    auto w = picker(date);
    showModal(w, [&] {
        hrvtest::key('a');
        hrvtest::key(Qt::Key_Return);
        EXPECT_TRUE(w->IsOpen());
        hrvtest::key(Qt::Key_Escape);
        EXPECT_FALSE(w->IsOpen());
    });
    EXPECT_FALSE(w->IsOpen());
    EXPECT_EQ(date.TotalSeconds(), before);
}

// The month moved with the calendar's own arrow; another window comes to
// the front and goes: the picker shows the month of Selection again.
TEST_F(PickerTest, EachActivationShowsTheSelectionsMonthAgain)
{
    fw::Date date(2023, 11, 5);
    auto w = picker(date);
    showModal(w, [&] {
        ICCalendarControl& cal = w->SelDate();
        EXPECT_EQ(cal.GetMonth(), 11);
        EXPECT_EQ(cal.GetYear(), 2023);
        const int h = cal.TitleHeight();
        ASSERT_GT(h, 0);
        hrvtest::click(cal, QPoint(cal.Width() - h / 2, h / 2)); // next month
        ASSERT_EQ(cal.GetMonth(), 12);
        anotherWindowComesAndGoes(*w, [&] {
            EXPECT_EQ(cal.GetMonth(), 12) << "a deactivation changes nothing";
        });
        EXPECT_EQ(cal.GetMonth(), 11);
        EXPECT_EQ(cal.GetYear(), 2023);
        EXPECT_TRUE(w->IsOpen());
        EXPECT_EQ(date.Day(), 5) << "no day was chosen";
    });
}

class JobMenuTest : public EntryFixture {};

TEST_F(JobMenuTest, ChoosingARowRaisesChangedOnceAndAppliesTheJob)
{
    job("Acme", 10);
    job("Beta", 20);
    auto card = fx.doc->NewTimeCard();
    card->Job = -1;
    auto w = editor(card);
    QStringList changed;
    auto previous = w->JobMenu().Changed;
    w->JobMenu().Changed = [&](const QString& text) {
        changed << text;
        previous(text);
    };
    hrvtest::ScriptedContextMenus menus;
    menus.choice = "Beta";
    runModal(w, [&](fw::Window&) {
        hrvtest::click(w->JobMenu());
        EXPECT_EQ(menus.shown, 1);
        EXPECT_EQ(menus.shownTexts, (QStringList{"Acme", "Beta"}));
    });
    EXPECT_EQ(changed, QStringList{"Beta"});
    EXPECT_EQ(w->EditJob().Text(), "Beta");
    EXPECT_EQ(w->EditPayRate().Text(), "$20.00");
    EXPECT_EQ(w->JobMenu().MenuValue(), 1);
}

// The editor's job menu shows the job of the job field checked: the
// entry's job when it opens, then each job chosen or typed.
TEST_F(JobMenuTest, TheMenuShowsTheCurrentJobChecked)
{
    job("Acme", 10);
    auto beta = job("Beta", 20);
    job("Gamma", 30);
    auto card = fx.doc->NewTimeCard();
    card->Job = beta->ID();
    auto w = editor(card);
    hrvtest::ScriptedContextMenus menus;
    runModal(w, [&](fw::Window&) {
        QWidget* button = w->JobMenu().Widget();
        ASSERT_TRUE(w->JobMenu().EnabledInWindow());
        struct Step {
            const char* typed;  // typed into the job field first, if any
            const char* choice; // chosen from the menu ("" dismisses it)
            QStringList checked;
        };
        const Step steps[] = {
            {nullptr, "", {"Beta"}},
            {nullptr, "Gamma", {"Beta"}},
            {nullptr, "", {"Gamma"}},
            {"acme", "", {"Acme"}},
            {"nobody", "", {"Acme"}}, // a label no row carries keeps the mark
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(s.typed ? s.typed : "") + " / " + s.choice);
            if (s.typed) {
                hrvtest::click(w->EditJob());
                hrvtest::key(Qt::Key_A, Qt::ControlModifier);
                hrvtest::type(QString::fromLatin1(s.typed));
            }
            menus.choice = s.choice;
            const int before = menus.shown;
            hrvtest::click(button);
            ASSERT_EQ(menus.shown, before + 1);
            EXPECT_EQ(menus.shownTexts, QStringList({"Acme", "Beta", "Gamma"}));
            EXPECT_EQ(menus.shownChecked, s.checked);
        }
        EXPECT_EQ(w->EditJob().Text(), "nobody");
    });
}

TEST_F(JobMenuTest, SelectBySearch)
{
    HRVJobBevelButtonMenu button;
    auto w = fw::New<hrvtest::TableWindow>(hrvtest::windowRecord(), std::vector<fw::ControlRecord>{});
    windows.push_back(w);
    fw::ControlRecord rec{.name = "Menu", .width = 25, .height = 22};
    auto* menu = static_cast<HRVJobBevelButtonMenu*>(
        w->AddControl(std::make_unique<HRVJobBevelButtonMenu>(), rec));
    // No rows: a text changes nothing.
    menu->SelectBySearch("Acme");
    EXPECT_EQ(menu->MenuValue(), -1);
    for (const char* row : {"Acme", "", "beta", "Beta"})
        menu->AddRow(row);
    struct Step {
        const char* text;
        int value;
    };
    const Step steps[] = {{"BETA", 2}, {"nobody", 2}, {"", -1}, {"nobody", -1}, {"acme", 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        menu->SelectBySearch(s.text);
        EXPECT_EQ(menu->MenuValue(), s.value);
    }
    EXPECT_EQ(menu->ListCount(), 0);
    // Without a Changed handler, or with no row marked, Action does nothing.
    menu->OnAction();
    int raised = 0;
    menu->Changed = [&](const QString&) { ++raised; };
    menu->SetMenuValue(-1);
    menu->OnAction();
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(menu->IsEventImplemented("Changed"));
}

} // namespace
} // namespace entrytest

// The date picker and the job menu button.

#include "EntryFixture.h"

#include "fw/ui/Screen.h"
#include "windows/entry/CalSelectWindow.h"
#include "windows/entry/HRVJobBevelButtonMenu.h"

namespace entrytest {
namespace {

class PickerTest : public EntryFixture {
protected:
    std::shared_ptr<CalSelectWindow> picker(fw::Date& date)
    {
        auto w = fw::New<CalSelectWindow>();
        w->Selection = &date;
        windows.push_back(w);
        return w;
    }
};

TEST_F(PickerTest, KeptInsideTheAvailableAreaButNeverRaised)
{
    const fw::Screen screen(0);
    fw::Date date(2024, 3, 14);
    struct Case {
        int left, top, wantLeft, wantTop;
    };
    const Case cases[] = {
        {screen.AvailableWidth() - 50, screen.AvailableHeight() - 20,
         screen.AvailableWidth() - 150, screen.AvailableHeight() - 150},
        {-40, -30, -40, -30},
        {100, 100, 100, 100},
    };
    for (const Case& c : cases) {
        auto w = picker(date);
        w->SetLeft(c.left);
        w->SetTop(c.top);
        w->OnActivate();
        EXPECT_EQ(w->Left(), c.wantLeft);
        EXPECT_EQ(w->Top(), c.wantTop);
        w->Close();
    }
}

TEST_F(PickerTest, AClickOnAGreyDayOfTheNextMonthSetsTheCallersDate)
{
    fw::Date date(2024, 2, 10, 7, 45, 0);
    fw::Date* same = &date;
    auto w = picker(date);
    modals.steps.push_back([&](fw::Window&) {
        ICCalendarControl& cal = w->SelDate();
        EXPECT_EQ(cal.GetMonth(), 2);
        EXPECT_EQ(cal.GetYear(), 2024);
        QImage img = cal.Render(); // lays the grid out
        (void)img;
        // The last row ends with days of March.
        const int row = cal.GridRows() - 1;
        const QString cell = ICCalendarControl::createCellString(row, 6);
        const fw::Date target = cal.FindDateForCell(cell);
        ASSERT_EQ(target.Month(), 3);
        const int x = 6 * cal.CellWidth() + cal.CellWidth() / 2;
        const int y = cal.TitleHeight() + cal.DayBarHeight() + row * cal.CellHeight()
                      + cal.CellHeight() / 2;
        cal.OnMouseMove(x, y);
        cal.OnMouseDown(x, y);
        cal.OnMouseUp(x, y);
    });
    w->ShowModal();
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
    EXPECT_FALSE(w->OnKeyDown("a"));
    EXPECT_TRUE(w->IsOpen());
    EXPECT_FALSE(w->OnKeyDown(QString(QChar(27))));
    EXPECT_FALSE(w->IsOpen());
    EXPECT_EQ(date.TotalSeconds(), before);
}

TEST_F(PickerTest, ActivationShowsTheSelectionsMonthAgain)
{
    fw::Date date(2023, 11, 5);
    auto w = picker(date);
    w->OnActivate();
    w->SelDate().ShowMonth(1, 2025);
    w->OnActivate();
    EXPECT_EQ(w->SelDate().GetMonth(), 11);
    EXPECT_EQ(w->SelDate().GetYear(), 2023);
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
    EXPECT_TRUE(w->JobMenu().ShowMenu());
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
                w->EditJob().SetFocus();
                w->EditJob().SelectAll();
                QTest::keyClicks(w->EditJob().Widget(), s.typed);
            }
            menus.choice = s.choice;
            const int before = menus.shown;
            QTest::mouseClick(button, Qt::LeftButton);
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

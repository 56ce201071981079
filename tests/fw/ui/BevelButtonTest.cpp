/*
 * Tests bevel buttons and up-down arrows in a window built from control records: a text field that
 * holds the focus, a menu-style bevel button, a set of arrows and a three-member Month control
 * set. The fixture hooks each Month member's Action to log its index. The tests check clicks,
 * disabled members, the drawn Value, the drop-down menu answered through a scripted menu service,
 * and which part of the arrows raises Up or Down, all without the focus leaving the field.
 */
#include "ControlHost.h"

#include "fw/core/Exceptions.h"
#include "fw/ui/BevelButton.h"
#include "fw/ui/TextField.h"
#include "fw/ui/UpDownArrows.h"

namespace {

using fw::BevelButton;
using fw::ControlRecord;

class BevelButtonTest : public hrvtest::ControlHost {
protected:
    void SetUp() override
    {
        // Records use designated initializers; JobMenu gets menu style 1 and no focus, and Arrows
        // is 13 by 23 pixels.
        std::vector<ControlRecord> records = {
            {.name = "Field", .cls = "TextField", .left = 10, .top = 10, .width = 200, .height = 22},
            {.name = "JobMenu", .cls = "BevelButton", .left = 214, .top = 10, .width = 25,
             .height = 22, .settings = {{"MenuStyle", 1}, {"AllowFocus", false}}},
            {.name = "Arrows", .cls = "UpDownArrows", .left = 250, .top = 10, .width = 13,
             .height = 23},
        };
        // A control set of three month buttons, as the main window has twelve.
        const char* months[] = {"Jan", "Feb", "Mar"};
        // Members share the name "Month" and differ by index; left is 25 + 49 * (i - 1), giving
        // 25, 74 and 123, and the second is 52 wide.
        for (int i = 1; i <= 3; ++i)
            records.push_back({.name = "Month", .index = i, .cls = "BevelButton",
                               .left = 25 + 49 * (i - 1), .top = 60, .width = i == 2 ? 52 : 50,
                               .height = 22, .tabIndex = i, .text = months[i - 1],
                               .settings = {{"ButtonStyle", 0}, {"BevelStyle", 0},
                                            {"CaptionAlignment", 3}, {"Value", false}}});
        open(records);
        // Kept so every test can check the focus against it.
        field = &get<fw::TextField>("Field");
        // The window's first focus; the buttons never take it.
        ASSERT_EQ(window->Focus(), field);
        // i is captured by value so each member logs its own index.
        for (int i = 1; i <= 3; ++i)
            get<BevelButton>("Month", i).Action = [this, i] { pressed << i; };
    }

    // Forwards to the shared click helper, passing the point on unchanged.
    static void click(fw::Control& c, QPoint at = QPoint(-1, -1)) { hrvtest::click(c, at); }

    fw::TextField* field = nullptr;
    // Indexes of the Month members whose Action ran, in order.
    QList<int> pressed;
};

TEST_F(BevelButtonTest, MembersOfTheSetRaiseActionWithTheirIndexAndNeverTakeTheFocus)
{
    EXPECT_EQ(get<BevelButton>("Month", 1).Caption(), "Jan");
    // Clicking 2, 3 and 2 again shows a member raising Action on every click, not only the first.
    click(get<BevelButton>("Month", 2));
    click(get<BevelButton>("Month", 3));
    click(get<BevelButton>("Month", 2));
    EXPECT_EQ(pressed, QList<int>({2, 3, 2}));
    EXPECT_EQ(window->Focus(), field);
    EXPECT_TRUE(field->Widget()->hasFocus());
    EXPECT_FALSE(get<BevelButton>("Month", 2).AcceptsFocus());
    // SetFocus on a control that does not accept focus leaves the field focused.
    get<BevelButton>("Month", 2).SetFocus();
    EXPECT_EQ(window->Focus(), field);

    // A click leaves Value alone; only code presses the button.
    EXPECT_FALSE(get<BevelButton>("Month", 2).Value());
    // A disabled member ignores the click, so pressed keeps its three entries.
    get<BevelButton>("Month", 1).SetEnabled(false);
    click(get<BevelButton>("Month", 1));
    EXPECT_EQ(pressed.size(), 3);
}

TEST_F(BevelButtonTest, ValueIsDrawnPressed)
{
    BevelButton& b = get<BevelButton>("Month", 1);
    // Grabs of the widget compare the drawing before and after SetValue.
    const QImage up = b.Widget()->grab().toImage();
    b.SetValue(true);
    const QImage down = b.Widget()->grab().toImage();
    EXPECT_NE(up, down);
    b.SetValue(false);
    // Clearing Value restores the exact original image.
    EXPECT_EQ(b.Widget()->grab().toImage(), up);
    // ApplySetting answers true for this setting, and it sets Value as well.
    EXPECT_TRUE(b.ApplySetting("Value", true));
    EXPECT_TRUE(b.Value());
    EXPECT_TRUE(pressed.isEmpty()) << "setting Value is no click";
}

TEST_F(BevelButtonTest, DropDownMenuChosenThroughTheMenuService)
{
    // Menus shown while this lives go to the scripted service, which records the texts and checked
    // rows and answers with its choice.
    hrvtest::ScriptedContextMenus menus;
    BevelButton& b = get<BevelButton>("JobMenu");
    QStringList changed;
    // Action records the text of the chosen row, through List and MenuValue.
    b.Action = [&] { changed << b.List(b.MenuValue()); };
    // -1 means no row is chosen.
    EXPECT_EQ(b.MenuValue(), -1);

    // No rows: nothing to show, nothing raised.
    click(b);
    EXPECT_EQ(menus.shown, 0);
    EXPECT_TRUE(changed.isEmpty());

    for (const char* job : {"Acme", "Bolt", "Crane"})
        b.AddRow(job);
    EXPECT_EQ(b.RowCount(), 3);
    // The menu shows the row of MenuValue checked, the others not.
    struct Case {
        const char* choice;
        QStringList checkedWhenShown;
        int menuValue;
        QStringList actions;
    };
    // Each click shows all three rows, with only the row of the current MenuValue checked. An
    // empty choice dismisses the menu: MenuValue stays 1 and no Action runs. Choosing Acme then
    // shows Bolt checked, since MenuValue was 1 before.
    const Case cases[] = {
        {"Bolt", {}, 1, {"Bolt"}},
        {"", {"Bolt"}, 1, {"Bolt"}}, // dismissed: nothing
        {"Acme", {"Bolt"}, 0, {"Bolt", "Acme"}},
        {"Crane", {"Acme"}, 2, {"Bolt", "Acme", "Crane"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        menus.choice = c.choice;
        click(b);
        EXPECT_EQ(menus.shownTexts, QStringList({"Acme", "Bolt", "Crane"}));
        EXPECT_EQ(menus.shownChecked, c.checkedWhenShown);
        EXPECT_EQ(b.MenuValue(), c.menuValue);
        EXPECT_EQ(changed, c.actions);
    }
    // Four shows with rows; the earlier rowless click added none.
    EXPECT_EQ(menus.shown, 4);
    EXPECT_EQ(window->Focus(), field);

    // With three rows, only 0 to 2 are valid for List.
    EXPECT_THROW(b.List(3), fw::OutOfBoundsException);
    EXPECT_THROW(b.List(-1), fw::OutOfBoundsException);
    b.SetMenuValue(-1);
    EXPECT_EQ(b.MenuValue(), -1);
    // An index past the rows leaves MenuValue at -1.
    b.SetMenuValue(7);
    EXPECT_EQ(b.MenuValue(), -1);
    b.DeleteAllRows();
    EXPECT_EQ(b.RowCount(), 0);
}

TEST_F(BevelButtonTest, UpDownArrowsRaiseUpAndDownWithoutTakingTheFocus)
{
    fw::UpDownArrows& arrows = get<fw::UpDownArrows>("Arrows");
    QStringList log;
    arrows.Up = [&] { log << "up"; };
    arrows.Down = [&] { log << "down"; };
    struct Case {
        QPoint at;
        const char* expected;
    };
    // The arrows are 23 high: points at y 2 and 10 hit the upper part and raise Up, y 12 and 21
    // the lower part and raise Down.
    const Case cases[] = {{{6, 2}, "up"}, {{6, 10}, "up"}, {{6, 12}, "down"}, {{6, 21}, "down"}};
    for (const Case& c : cases) {
        log.clear();
        click(arrows, c.at);
        EXPECT_EQ(log, QStringList({c.expected})) << c.at.y();
    }
    EXPECT_EQ(window->Focus(), field);
    EXPECT_TRUE(field->Widget()->hasFocus());
    // Together with the focus checks above, the arrows never took the focus.
    EXPECT_FALSE(arrows.AcceptsFocus());

    // MouseDown answering true keeps the press from the arrows.
    log.clear();
    arrows.MouseDown = [](int, int) { return true; };
    click(arrows, {6, 2});
    // log stays empty even at y 2, a point that raised Up above.
    EXPECT_TRUE(log.isEmpty());
}

} // namespace

/*
 * Tests the drawn toolbar by hosting a 560 by 60 instance whose Open event appends probe items,
 * sets a bottom border and picks display mode 1. Open runs before validation: the fixture's order
 * vector shows Open first, then one ValidateItem call per item in append order. Tests drive
 * layout, hit testing, presses, drags, releases, contextual clicks, selectors, help tags and
 * borders. They check each item's Left, the repaint request count, the state each item was last
 * drawn in, and rendered pixels.
 */
#include "DrawnTestSupport.h"

#include "controls/drawn/ICGraphics.h"
#include "controls/drawn/ICToolbar.h"
#include "fw/ui/ContextualClick.h"
#include "fw/ui/Graphics.h"

#include <gtest/gtest.h>

using drawntest::Hosted;
using fw::Color;

namespace {

// An item of a fixed width that records the states it is drawn in.
class ProbeItem : public ICToolbarItem {
public:
    // The identifier is assigned in the body because it is a base member, not a constructor
    // argument.
    ProbeItem(const QString& id, qint64 width) : width(width) { identifier = id; }
    // Every display mode returns the same width, so layout is easy to predict: widths 40 and 50
    // give Left values of 13 and 66.
    qint64 WidthForDisplayMode(int) override { return width; }
    // Records the state before delegating, so the base item still paints. The tests expect 0 when
    // the item is idle, 1 while it is pressed and 2 when it is disabled.
    void Draw(fw::Graphics& g, int state, int mode) override
    {
        drawn.push_back(state);
        ICToolbarItem::Draw(g, state, mode);
    }
    qint64 width;
    std::vector<int> drawn;
};

// 32 x 64: an icon of (200, 100, 50) over its mask, opaque on the left
// half and transparent on the right.
fw::PicturePtr knownIcon()
{
    // The upper 32 by 32 square holds the colour and the lower 32 by 32 square holds the mask.
    auto src = fw::Picture::New(32, 64);
    fw::Graphics& g = src->Graphics();
    // RGB(200, 100, 50) is 0xC86432, the value IconsOnARender reads back on the opaque half.
    g.SetForeColor(fw::RGB(200, 100, 50));
    g.FillRect(0, 0, 32, 32);
    g.SetForeColor(Color(0x000000));
    g.FillRect(0, 32, 16, 32);
    g.SetForeColor(Color(0xFFFFFF));
    g.FillRect(16, 32, 16, 32);
    // Makes one icon from the picture and the mask beneath it; the pixel checks in IconsOnARender
    // depend on this split.
    return ICGraphics::PictureAndMask(src);
}

// The fixture keeps the items so tests can inspect them after hosting. It records each Action
// identifier in actions and the event sequence in order. A test can replace validate before make,
// or in the middle of a press.
class Toolbar : public ::testing::Test {
protected:
    std::vector<std::shared_ptr<ProbeItem>> items;
    std::vector<QString> actions;
    // By default every item is accepted; tests swap this out to disable chosen identifiers.
    std::function<bool(ICToolbarItem&)> validate = [](ICToolbarItem&) { return true; };
    std::vector<QString> order;

    // Builds one ProbeItem per record, each with the known icon, its id as the label and "Tip
    // <id>" as its help tag. It then hosts the toolbar. When bindValidate is false, ValidateItem
    // stays unset, and the tests show that this leaves every item disabled.
    Hosted<ICToolbar> make(std::vector<std::pair<QString, qint64>> records, bool bindValidate = true)
    {
        // Clears the list so that calling make twice does not carry over earlier items.
        items.clear();
        for (auto& [id, w] : records) {
            auto item = std::make_shared<ProbeItem>(id, w);
            item->setIcon(knownIcon());
            item->Label = id;
            item->HelpTag = "Tip " + id;
            items.push_back(item);
        }
        return drawntest::host<ICToolbar>(560, 60, {}, [this, bindValidate](ICToolbar& t) {
            // Captures the toolbar by reference; Open runs while host builds the control, so the
            // reference is still live.
            t.Open = [this, &t] {
                order.push_back("Open");
                for (auto& item : items)
                    t.AppendItem(item);
                t.SetupBorders("b");
                t.setDisplayMode(1);
            };
            t.Action = [this](ICToolbarItem& item) { actions.push_back(item.identifier); };
            if (bindValidate)
                t.ValidateItem = [this](ICToolbarItem& item) {
                    order.push_back("Validate " + item.identifier);
                    return validate(item);
                };
        });
    }

    // Notes the left button before OnMouseDown, since the toolbar tells contextual presses apart
    // by the noted button. The return value says whether the toolbar kept the press.
    static bool press(ICToolbar& t, int x, int y)
    {
        fw::NoteMouseDown(Qt::LeftButton);
        return t.OnMouseDown(x, y);
    }
};

} // namespace

TEST_F(Toolbar, OpenAppendsThenValidates)
{
    auto bar = make({{"newtime", 40}, {"print", 50}});
    EXPECT_EQ(order, (std::vector<QString>{"Open", "Validate newtime", "Validate print"}));
    EXPECT_EQ(bar->ItemCount(), 2);
    EXPECT_TRUE(items[0]->Enabled);
    // Only events that have a handler bound are reported as implemented, so Action counts and
    // ContextualMenuClick does not.
    EXPECT_TRUE(bar->IsEventImplemented("Action"));
    EXPECT_FALSE(bar->IsEventImplemented("ContextualMenuClick"));
}

// With no items, the toolbar still fills its background and draws row 59 in 0x555555 across all
// 560 columns. Hit tests return -1, presses are refused and a mouse move clears a stale help tag.
// validateItems still asks for one repaint, and a selector with no match raises nothing.
TEST_F(Toolbar, EmptyToolbar)
{
    auto bar = make({});
    QImage img = bar->Render();
    EXPECT_EQ(hrvtest::rgbAt(img, 100, 20), fw::FillColor().Value());
    EXPECT_EQ(hrvtest::countColour(img, QRect(0, 59, 560, 1), 0x555555), 560);
    EXPECT_EQ(bar->FindToolAtPoint(20, 20), -1);
    EXPECT_FALSE(press(*bar, 20, 20));
    bar->SetHelpTag("stale");
    bar->OnMouseMove(20, 20);
    EXPECT_EQ(bar->HelpTag(), "");
    const int before = bar->RepaintRequests();
    bar->validateItems();
    EXPECT_EQ(bar->RepaintRequests(), before + 1);
    bar->performSelector("print");
    EXPECT_TRUE(actions.empty());
}

// Each item starts 13 past the end of the previous one: 13 + 40 + 13 = 66. A hit needs Left < x <
// Left + width and 0 < y < 60.
TEST_F(Toolbar, LayoutAndHitTest)
{
    auto bar = make({{"a", 40}, {"b", 50}});
    EXPECT_EQ(items[0]->Left, 13);
    EXPECT_EQ(items[1]->Left, 66);
    struct Case {
        int x, y, tool;
    };
    // Item 0 (Left 13, width 40) is hit for x from 14 to 52, and item 1 (Left 66, width 50) for x
    // from 67 to 115. y = 0 and y = 60 miss, while y = 59 still hits.
    const Case cases[] = {{13, 10, -1}, {14, 10, 0},  {52, 10, 0}, {53, 10, -1}, {60, 10, -1},
                          {66, 10, -1}, {67, 10, 1},  {115, 10, 1}, {116, 10, -1}, {14, 0, -1},
                          {14, 59, 0},  {14, 60, -1}, {500, 10, -1}, {5, 10, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(bar->FindToolAtPoint(c.x, c.y), c.tool) << c.x << "," << c.y;
}

// Real items take a width that depends on the mode. setDisplayMode lays the items out again
// without asking for a repaint.
TEST_F(Toolbar, LayoutFollowsTheDisplayMode)
{
    auto bar = make({});
    std::vector<ICToolbarItemPtr> real;
    for (const char* label : {"New Time", "Print", "A much longer label"}) {
        auto item = std::make_shared<ICToolbarItem>();
        item->setIcon(knownIcon());
        item->Label = label;
        bar->AppendItem(item);
        real.push_back(item);
    }
    struct Case {
        int mode;
    };
    for (int mode : {1, 2, 3, 4}) {
        const int before = bar->RepaintRequests();
        bar->setDisplayMode(mode);
        EXPECT_EQ(bar->RepaintRequests(), before) << "layout without a repaint";
        // Rebuilds the expected Left values as a running sum of each width plus 13.
        qint64 x = 13;
        for (auto& item : real) {
            EXPECT_EQ(item->Left, x) << "mode " << mode;
            x += item->WidthForDisplayMode(mode) + 13;
        }
    }
    bar->setDisplayMode(2);
    // In mode 2 the first item is 32 wide, so the second starts at 58.
    EXPECT_EQ(real[1]->Left, 13 + 32 + 13);
    bar->setDisplayMode(4);
    // In mode 4 each item is 20 wide, so the third starts at 13 + 2 * 33 = 79.
    EXPECT_EQ(real[2]->Left, 13 + 2 * (20 + 13));
    // In mode 4, item 1 spans Left 46 with width 20, so x = 47 falls inside it.
    EXPECT_EQ(bar->FindToolAtPoint(47, 10), 1);
}

TEST_F(Toolbar, PressDragOffAndBackThenRelease)
{
    auto bar = make({{"newtime", 40}, {"print", 50}});
    // Clears item 0's record, renders, and returns the last state it was drawn in.
    auto paintedStates = [&] {
        items[0]->drawn.clear();
        bar->Render();
        return items[0]->drawn.back();
    };
    EXPECT_EQ(paintedStates(), 0);
    int requests = bar->RepaintRequests();
    ASSERT_TRUE(press(*bar, 20, 20));
    // Accepting the press asks for exactly one repaint.
    EXPECT_EQ(bar->RepaintRequests(), ++requests);
    EXPECT_EQ(paintedStates(), 1);
    // A drag asks for a repaint only when the pointer crosses into or out of the pressed item.
    bar->OnMouseDrag(30, 20); // still over the item
    EXPECT_EQ(bar->RepaintRequests(), requests);
    bar->OnMouseDrag(60, 20); // off
    EXPECT_EQ(bar->RepaintRequests(), ++requests);
    bar->OnMouseDrag(300, 20);
    // The pressed item stays fixed, so hovering over another item still counts as being off.
    bar->OnMouseDrag(80, 20); // over the other item: still off
    EXPECT_EQ(bar->RepaintRequests(), requests);
    EXPECT_EQ(paintedStates(), 0);
    bar->OnMouseDrag(25, 30); // back
    EXPECT_EQ(bar->RepaintRequests(), ++requests);
    EXPECT_EQ(paintedStates(), 1);
    bar->OnMouseUp(25, 30);
    EXPECT_EQ(bar->RepaintRequests(), ++requests);
    EXPECT_EQ(actions, (std::vector<QString>{"newtime"}));
    EXPECT_EQ(paintedStates(), 0);
    // After the release, -1 and -1000 mark that no tool is pressed and that no drag state has been
    // drawn.
    EXPECT_EQ(bar->MouseDownTool(), -1);
    EXPECT_EQ(bar->DragLastDrawnState(), -1000);
}

TEST_F(Toolbar, ReleaseAwayFromThePressedItemRaisesNothing)
{
    auto bar = make({{"newtime", 40}, {"print", 50}});
    // The release points are, in turn: over the other item, in the gap, below the bar, left of the
    // bar, and on the excluded top edge.
    for (QPoint up : {QPoint(80, 20), QPoint(58, 20), QPoint(20, 70), QPoint(-5, 20), QPoint(20, 0)}) {
        ASSERT_TRUE(press(*bar, 20, 20));
        bar->OnMouseDrag(up.x(), up.y());
        bar->OnMouseUp(up.x(), up.y());
    }
    EXPECT_TRUE(actions.empty());
}

TEST_F(Toolbar, DisabledItemsRefuseThePress)
{
    validate = [](ICToolbarItem& item) { return item.identifier != "print"; };
    auto bar = make({{"newtime", 40}, {"print", 50}});
    // The press on a disabled item is refused, but MouseDownTool still keeps its index, 1.
    EXPECT_FALSE(press(*bar, 70, 20));
    EXPECT_EQ(bar->MouseDownTool(), 1);
    items[1]->drawn.clear();
    bar->Render();
    EXPECT_EQ(items[1]->drawn, std::vector<int>{2});
    EXPECT_TRUE(actions.empty());
}

TEST_F(Toolbar, WithoutValidateItemEveryItemIsDisabled)
{
    auto bar = make({{"print", 40}}, false);
    // With ValidateItem unbound, validation leaves the item disabled.
    EXPECT_FALSE(items[0]->Enabled);
    EXPECT_FALSE(press(*bar, 20, 20));
    items[0]->drawn.clear();
    bar->Render();
    EXPECT_EQ(items[0]->drawn, std::vector<int>{2});
}

TEST_F(Toolbar, InactiveOrDisabledToolbarDrawsEveryItemDisabled)
{
    auto bar = make({{"newtime", 40}, {"print", 50}});
    // When the window is inactive, every item is drawn in state 2 whatever its own Enabled value.
    bar->SetActiveOverride(false);
    bar->Render();
    EXPECT_EQ(items[0]->drawn.back(), 2);
    EXPECT_EQ(items[1]->drawn.back(), 2);
    bar->SetActiveOverride(true);
    // A disabled toolbar also draws every item in state 2; enabling it again returns item 0 to
    // state 0.
    bar->SetEnabled(false);
    bar->Render();
    EXPECT_EQ(items[0]->drawn.back(), 2);
    bar->SetEnabled(true);
    bar->Render();
    EXPECT_EQ(items[0]->drawn.back(), 0);
}

TEST_F(Toolbar, DisablingItLeavesThePopupsOnItUsable)
{
    auto bar = make({{"newtime", 40}});
    // Adds a popup menu to the toolbar's window at (270, 13), overlapping the toolbar's area.
    fw::Control* menu = bar->TrueWindow()->AddControl(
        {.name = "ViewByMenu", .cls = "PopupMenu", .parent = "Control", .left = 270, .top = 13,
         .width = 98, .height = 20});
    bar->SetEnabled(false);
    // Disabling the toolbar leaves the popup's widget, and its enabled state within the window,
    // untouched.
    EXPECT_TRUE(menu->Widget()->isEnabled());
    EXPECT_TRUE(menu->EnabledInWindow());
}

TEST_F(Toolbar, ContextualClick)
{
    auto bar = make({{"newtime", 40}});
    ASSERT_TRUE(press(*bar, 20, 20));
    // This left press and release raises the single Action that is expected at the end of the
    // test.
    bar->OnMouseUp(20, 20);
    fw::NoteMouseDown(Qt::RightButton);
    // With no ContextualMenuClick handler, a right press is refused and no tool is recorded.
    EXPECT_FALSE(bar->OnMouseDown(20, 20)) << "no handler";
    EXPECT_EQ(bar->MouseDownTool(), -1);
    int raised = 0;
    bar->ContextualMenuClick = [&](void* arg) {
        EXPECT_EQ(arg, nullptr);
        ++raised;
        return true;
    };
    fw::NoteMouseDown(Qt::RightButton);
    EXPECT_TRUE(bar->OnMouseDown(20, 20));
    EXPECT_EQ(raised, 1);
    // The press the handler kept resets the drag state to -1000, so the release that follows
    // raises no Action.
    EXPECT_EQ(bar->DragLastDrawnState(), -1000);
    // The rest of such a press starts no Action.
    bar->OnMouseUp(20, 20);
    EXPECT_EQ(actions, (std::vector<QString>{"newtime"}));
}

TEST_F(Toolbar, ActionOnlyForAnAcceptedPressOnAStillEnabledItem)
{
    auto bar = make({{"newtime", 40}, {"print", 50}});
    // A disabled item's refused press leaves its index behind; a contextual
    // press the window keeps must not turn into a click on it.
    items[1]->Enabled = false;
    EXPECT_FALSE(press(*bar, 70, 20));
    bar->ContextualMenuClick = [](void*) { return true; };
    fw::NoteMouseDown(Qt::RightButton);
    ASSERT_TRUE(bar->OnMouseDown(70, 20));
    bar->OnMouseUp(70, 20);
    EXPECT_TRUE(actions.empty());

    // An item that the window disables during the press.
    ASSERT_TRUE(press(*bar, 20, 20));
    // Making every item fail validation in the middle of the press, then revalidating, disables
    // item 0 before the release.
    validate = [](ICToolbarItem&) { return false; };
    bar->validateItems();
    bar->OnMouseUp(20, 20);
    EXPECT_TRUE(actions.empty());
}

TEST_F(Toolbar, PerformSelector)
{
    // Every item is disabled, yet performSelector still raises Action, so it does not check
    // Enabled.
    validate = [](ICToolbarItem&) { return false; };
    auto bar = make({{"newtime", 40}, {"print", 50}, {"print", 30}});
    bar->performSelector("print");
    bar->performSelector("nothing");
    // An unknown identifier raises nothing, and the duplicate "print" raises only once.
    EXPECT_EQ(actions, (std::vector<QString>{"print"}));
    std::vector<ICToolbarItem*> raised;
    bar->Action = [&](ICToolbarItem& item) { raised.push_back(&item); };
    bar->performSelector("print");
    ASSERT_EQ(raised.size(), 1u);
    // Of the two items named print, the one at index 1 is chosen rather than the one at index 2.
    EXPECT_EQ(raised[0], items[1].get()) << "the first of that identifier";
}

TEST_F(Toolbar, HelpTagFollowsThePointer)
{
    // print is disabled, yet its tag still shows under the pointer.
    validate = [](ICToolbarItem& item) { return item.identifier != "print"; };
    auto bar = make({{"newtime", 40}, {"print", 50}});
    struct Case {
        int x, y;
        const char* tag;
    };
    // The gap at x = 60, the margin at x = 5 and the edges at y = 0 and y = 60 all clear the tag.
    const Case cases[] = {{20, 20, "Tip newtime"}, {70, 20, "Tip print"}, {60, 20, ""},
                          {5, 20, ""},             {20, 0, ""},           {20, 60, ""}};
    for (const Case& c : cases) {
        bar->OnMouseMove(c.x, c.y);
        EXPECT_EQ(bar->HelpTag(), c.tag) << c.x << "," << c.y;
    }
}

TEST_F(Toolbar, BordersAndCloseAndSetDrawBackground)
{
    auto bar = make({{"newtime", 40}});
    // Only strings containing 'b' draw the bottom line; "x" and "tlr" alone leave row 59 unlined.
    for (const char* borders : {"", "b", "tlrb", "x"}) {
        bar->SetupBorders(borders);
        QImage img = bar->Render();
        const bool line = QString(borders).contains('b');
        EXPECT_EQ(hrvtest::rgbAt(img, 300, 59) == 0x555555u, line) << borders;
    }
    bar->setDrawBackground(false);
    // With background drawing off, the area outside the items reads as the fill colour.
    EXPECT_EQ(hrvtest::rgbAt(bar->Render(), 300, 30), fw::FillColor().Value());
    auto item = items[0];
    bar->OnClose();
    // OnClose removes every item and drops the icon of an item it held.
    EXPECT_EQ(bar->ItemCount(), 0);
    EXPECT_EQ(item->Icon(0), nullptr);
}

TEST_F(Toolbar, IconsOnARender)
{
    auto bar = make({{"newtime", 40}});
    // A real item whose label is wider than its icon.
    auto real = std::make_shared<ICToolbarItem>();
    real->setIcon(knownIcon());
    real->Label = "New Time Entry";
    bar->AppendItem(real);
    bar->setDisplayMode(1);
    // This item is enabled directly rather than through validation.
    real->Enabled = true;
    const qint64 labelWidth = real->WidthForDisplayMode(1);
    ASSERT_GT(labelWidth, 40);
    // The label is wider than the icon, so the 32 pixel icon is centred: x = round(Left +
    // labelWidth / 2 - 16).
    const int x = int(std::floor(real->Left + labelWidth / 2.0 - 16 + 0.5));
    // x + 4 lands in the opaque left half of the icon, and x + 28 in the transparent right half.
    const QPoint opaque(x + 4, 10), clear(x + 28, 10);

    QImage normal = bar->Render();
    // When HRV_SAVE_RENDERS names a folder, a copy at twice the size is saved there for
    // inspection.
    if (qEnvironmentVariableIsSet("HRV_SAVE_RENDERS"))
        normal.scaled(normal.size() * 2).save(qEnvironmentVariable("HRV_SAVE_RENDERS") + "/toolbar.png");
    EXPECT_EQ(hrvtest::rgbAt(normal, opaque.x(), opaque.y()), 0xC86432u);
    EXPECT_EQ(hrvtest::rgbAt(normal, clear.x(), clear.y()), fw::FillColor().Value());
    EXPECT_EQ(hrvtest::countColour(normal, QRect(0, 59, 560, 1), 0x555555), 560) << "bottom border";

    ASSERT_TRUE(press(*bar, opaque.x(), opaque.y()));
    QImage pressed = bar->Render();
    // 200, 100 and 50 times 0.6 give 120, 60 and 30, which is 0x78, 0x3C and 0x1E.
    EXPECT_EQ(hrvtest::rgbAt(pressed, opaque.x(), opaque.y()), 0x783C1Eu) << "(200,100,50) x 0.6";
    EXPECT_EQ(hrvtest::rgbAt(pressed, clear.x(), clear.y()), fw::FillColor().Value());
    bar->OnMouseUp(opaque.x(), opaque.y());

    real->Enabled = false;
    QImage disabled = bar->Render();
    // The mask lifted to 150 lets 150/255 of the background through.
    const QRgb fill = fw::FillColor().Value();
    const QRgb got = disabled.pixel(opaque.x(), opaque.y());
    // The icon weighs 105/255 and the background 150/255; a tolerance of 2 covers rounding.
    auto blend = [](int icon, int back) { return (icon * 105 + back * 150) / 255; };
    EXPECT_NEAR(qRed(got), blend(200, qRed(fill)), 2);
    EXPECT_NEAR(qGreen(got), blend(100, qGreen(fill)), 2);
    EXPECT_NEAR(qBlue(got), blend(50, qBlue(fill)), 2);
    EXPECT_EQ(hrvtest::rgbAt(disabled, clear.x(), clear.y()), fill);
}

TEST_F(Toolbar, AnItemWithoutAnIconStillPaints)
{
    auto bar = make({{"newtime", 40}});
    auto bare = std::make_shared<ICToolbarItem>();
    bare->Label = "Print";
    bare->Enabled = true;
    bar->AppendItem(bare);
    bar->setDisplayMode(1);
    QImage img;
    ASSERT_NO_THROW(img = bar->Render());
    // The label band runs from y 30 to y 58 across the item's width. It must contain pixels within
    // 60 of black.
    const QRect labelArea(int(bare->Left), 30, int(bare->WidthForDisplayMode(1)), 29);
    EXPECT_GT(hrvtest::countNear(img, labelArea, 0x000000, 60), 0);
    // Pressed and disabled too.
    ASSERT_TRUE(press(*bar, int(bare->Left) + 3, 20));
    ASSERT_NO_THROW(bar->Render());
    bar->OnMouseUp(int(bare->Left) + 3, 20);
    bar->SetActiveOverride(false);
    ASSERT_NO_THROW(bar->Render());
}

// The main window's toolbar as it builds it, with the resource pictures when
// they are there.
TEST_F(Toolbar, MainWindowToolbar)
{
    auto icon = [](const char* name) {
        fw::PicturePtr src = fw::Picture::Load(QString(HRV_RESOURCES_DIR) + "/" + name);
        return ICGraphics::PictureAndMask(src ? src : [] {
            auto p = fw::Picture::New(32, 64);
            p->Graphics().SetForeColor(fw::RGB(60, 120, 200));
            p->Graphics().FillRect(4, 4, 24, 24);
            p->Graphics().SetForeColor(Color(0xFFFFFF));
            p->Graphics().FillRect(0, 32, 32, 4);
            return p;
        }());
    };
    std::vector<ICToolbarItemPtr> made;
    auto bar = drawntest::host<ICToolbar>(560, 60, {}, [&](ICToolbar& t) {
        t.Open = [&] {
            struct IconItem {
                const char *id, *label, *tag, *picture;
            };
            for (IconItem s : {IconItem{"newtime", "New Time", "Create new time entry", "newTimePic.png"},
                           IconItem{"print", "Print", "Print visible items", "PrintIcon.png"}}) {
                auto item = std::make_shared<ICToolbarItem>();
                item->identifier = s.id;
                item->setIcon(icon(s.picture));
                item->Label = s.label;
                item->HelpTag = s.tag;
                t.AppendItem(item);
                made.push_back(item);
            }
            t.SetupBorders("b");
            t.setDisplayMode(1);
        };
        t.ValidateItem = [](ICToolbarItem&) { return true; };
    });
    EXPECT_EQ(made[0]->Left, 13);
    // The second item's Left follows from the first item's label-driven width plus two gaps of 13.
    EXPECT_EQ(made[1]->Left, 13 + made[0]->WidthForDisplayMode(1) + 13);
    QImage img = bar->Render();
    if (qEnvironmentVariableIsSet("HRV_SAVE_RENDERS"))
        img.scaled(img.size() * 2).save(qEnvironmentVariable("HRV_SAVE_RENDERS") + "/main-toolbar.png");
    const QRgb fill = fw::FillColor().Value();
    for (auto& item : made) {
        const QRect iconArea(int(item->Left), 6, int(item->WidthForDisplayMode(1)), 32);
        // Each icon band must contain at least one pixel that is not the fill colour, so something
        // was drawn there.
        EXPECT_LT(hrvtest::countColour(img, iconArea, fill), iconArea.width() * iconArea.height())
            << item->identifier.toStdString();
    }
    EXPECT_EQ(hrvtest::countColour(img, QRect(0, 59, 560, 1), 0x555555), 560);

    // Pressed, then the window inactive: faded icons and grey labels.
    fw::NoteMouseDown(Qt::LeftButton);
    ASSERT_TRUE(bar->OnMouseDown(int(made[1]->Left) + 5, 20));
    QImage pressed = bar->Render();
    // Releasing at (-10, -10) lies outside the pressed item, so no Action is raised.
    bar->OnMouseUp(-10, -10);
    bar->SetActiveOverride(false);
    QImage inactive = bar->Render();
    if (qEnvironmentVariableIsSet("HRV_SAVE_RENDERS")) {
        pressed.scaled(pressed.size() * 2).save(qEnvironmentVariable("HRV_SAVE_RENDERS") + "/main-toolbar-pressed.png");
        inactive.scaled(inactive.size() * 2).save(qEnvironmentVariable("HRV_SAVE_RENDERS") + "/main-toolbar-inactive.png");
    }
    // The pressed render and the inactive render must both differ from the idle render.
    EXPECT_NE(pressed, img);
    EXPECT_NE(inactive, img);
}

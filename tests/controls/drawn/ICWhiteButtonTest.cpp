/*
 * Tests the drawn white button hosted at 50 by 20 with the caption "New". The fixture counts
 * Action calls and lets each test bind further events. Tests compare the colours ColorsFor returns
 * for each look and the pixels of a render. They also cover press, drag and release handling, a
 * window MouseDown handler that takes over the press, and the effect of enabled state and window
 * activity on the current look.
 */
#include "DrawnTestSupport.h"

#include "controls/drawn/ICWhiteButton.h"
#include "fw/ui/ContextualClick.h"
#include "fw/ui/Graphics.h"

#include <gtest/gtest.h>

using drawntest::Hosted;
using hrvtest::rgbAt;

namespace {

class WhiteButton : public ::testing::Test {
protected:
    int actions = 0;

    // enabled goes into the control record, and bind runs after Action is hooked, so a test can
    // add or override handlers.
    Hosted<ICWhiteButton> make(bool enabled = true, std::function<void(ICWhiteButton&)> bind = {})
    {
        return drawntest::host<ICWhiteButton>(
            50, 20, {},
            [&](ICWhiteButton& b) {
                b.Action = [this] { ++actions; };
                if (bind)
                    bind(b);
            },
            [&](fw::ControlRecord& rec) {
                rec.text = "New";
                rec.enabled = enabled;
            });
    }

    // Notes the button first, so the control can tell left presses from contextual ones.
    static bool press(ICWhiteButton& b, int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        fw::NoteMouseDown(button);
        return b.OnMouseDown(x, y);
    }
};

} // namespace

TEST_F(WhiteButton, IdleLook)
{
    auto b = make();
    QImage img = b->Render();
    if (qEnvironmentVariableIsSet("HRV_SAVE_RENDERS"))
        img.scaled(img.size() * 4).save(qEnvironmentVariable("HRV_SAVE_RENDERS") + "/button.png");
    // Row 0 is the top edge, but the left and right edges are drawn later, so corner (0, 0) shows
    // the edge colour.
    EXPECT_EQ(rgbAt(img, 25, 0), 0x7D7D7Du) << "top edge";
    EXPECT_EQ(rgbAt(img, 0, 0), 0x979797u) << "the left edge is drawn over the top";
    EXPECT_EQ(rgbAt(img, 0, 10), 0x979797u);
    EXPECT_EQ(rgbAt(img, 49, 10), 0x979797u);
    EXPECT_EQ(rgbAt(img, 25, 19), 0x979797u);
    // The upper face fills rows 1 to 9 and the lower face rows 10 to 18, each 48 wide from x = 1.
    EXPECT_EQ(rgbAt(img, 2, 2), 0xFBFBFBu) << "upper face (1,1) 48 x 9";
    EXPECT_EQ(rgbAt(img, 48, 9), 0xFBFBFBu);
    EXPECT_EQ(rgbAt(img, 2, 10), 0xEEEEEEu) << "lower face (1,10) 48 x 9";
    EXPECT_EQ(rgbAt(img, 48, 18), 0xEEEEEEu);
    EXPECT_EQ(b->Caption, "New") << "from the layout's text";
    EXPECT_GT(hrvtest::countNear(img, img.rect(), 0x4B4B4B, 30), 0) << "caption";
}

TEST_F(WhiteButton, LooksByState)
{
    struct Case {
        ICWhiteButton::Look look;
        QRgb top, edge, upper, lower, caption;
    };
    // Pressed darkens both faces and slightly darkens the caption. Disabled uses 0xAFAFAF for both
    // edges and the caption over a flat 0xFBFBFB face.
    const Case cases[] = {
        {ICWhiteButton::kIdle, 0x7D7D7D, 0x979797, 0xFBFBFB, 0xEEEEEE, 0x4B4B4B},
        {ICWhiteButton::kPressed, 0x7D7D7D, 0x979797, 0xAFAFAF, 0xA6A6A6, 0x494949},
        {ICWhiteButton::kDisabled, 0xAFAFAF, 0xAFAFAF, 0xFBFBFB, 0xFBFBFB, 0xAFAFAF},
    };
    for (const Case& c : cases) {
        auto colours = ICWhiteButton::ColorsFor(c.look);
        EXPECT_EQ(colours.topEdge.Value(), c.top);
        EXPECT_EQ(colours.edges.Value(), c.edge);
        EXPECT_EQ(colours.upperFace.Value(), c.upper);
        EXPECT_EQ(colours.lowerFace.Value(), c.lower);
        EXPECT_EQ(colours.caption.Value(), c.caption);
    }
}

TEST_F(WhiteButton, PressInsideAndReleaseInside)
{
    auto b = make();
    const int before = b->RepaintRequests();
    ASSERT_TRUE(press(*b, 10, 10));
    EXPECT_EQ(b->CurrentLook(), ICWhiteButton::kPressed);
    EXPECT_EQ(rgbAt(b->Render(), 2, 2), 0xAFAFAFu);
    b->OnMouseUp(10, 10);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(b->CurrentLook(), ICWhiteButton::kIdle);
    // One repaint on the press and one on the release.
    EXPECT_EQ(b->RepaintRequests(), before + 2);
}

TEST_F(WhiteButton, DragOutAndBack)
{
    auto b = make();
    ASSERT_TRUE(press(*b, 10, 10));
    b->OnMouseUp(10, 10);
    // After a release the drag fields are reset, so the first drag outside
    // redraws at once.
    ASSERT_TRUE(press(*b, 10, 10));
    int requests = b->RepaintRequests();
    b->OnMouseDrag(60, 10);
    EXPECT_EQ(b->CurrentLook(), ICWhiteButton::kIdle);
    // A repaint happens only when the pointer changes between inside and outside.
    EXPECT_EQ(b->RepaintRequests(), ++requests);
    b->OnMouseDrag(60, 10); // same point
    b->OnMouseDrag(70, 12); // still outside
    EXPECT_EQ(b->RepaintRequests(), requests);
    b->OnMouseDrag(20, 10);
    EXPECT_EQ(b->CurrentLook(), ICWhiteButton::kPressed);
    EXPECT_EQ(b->RepaintRequests(), ++requests);
    b->OnMouseUp(20, 10);
    EXPECT_EQ(actions, 2);
    // A release outside raises nothing and leaves the button idle.
    ASSERT_TRUE(press(*b, 10, 10));
    b->OnMouseDrag(-3, 10);
    b->OnMouseUp(-3, 10);
    EXPECT_EQ(actions, 2);
    EXPECT_EQ(b->CurrentLook(), ICWhiteButton::kIdle);
}

TEST_F(WhiteButton, ReleaseOnTheEdgesIsOutside)
{
    auto b = make();
    for (QPoint p : {QPoint(0, 10), QPoint(10, 0), QPoint(50, 10), QPoint(10, 20), QPoint(1, 1), QPoint(49, 19)}) {
        ASSERT_TRUE(press(*b, 10, 10));
        b->OnMouseUp(p.x(), p.y());
    }
    // Inside means 0 < x < 50 and 0 < y < 20, so the points on the edges count as outside.
    EXPECT_EQ(actions, 2) << "only (1,1) and (49,19) lie inside";
}

TEST_F(WhiteButton, ContextualClick)
{
    int windowDowns = 0;
    auto b = make(true, [&](ICWhiteButton& btn) {
        btn.MouseDown = [&](int, int) {
            ++windowDowns;
            return false;
        };
    });
    // A right press goes to the window's MouseDown first; since it returns false, the button
    // refuses the press and stays idle.
    EXPECT_FALSE(press(*b, 10, 10, Qt::RightButton));
    EXPECT_EQ(windowDowns, 1) << "the window hears it first";
    EXPECT_EQ(b->CurrentLook(), ICWhiteButton::kIdle);
}

TEST_F(WhiteButton, WindowCanTakeOverThePress)
{
    std::vector<QString> seen;
    auto b = make(true, [&](ICWhiteButton& btn) {
        btn.MouseDown = [&](int x, int y) {
            seen.push_back(QString("down %1,%2").arg(x).arg(y));
            return true;
        };
        btn.MouseDrag = [&](int x, int) { seen.push_back(QString("drag %1").arg(x)); };
        btn.MouseUp = [&](int x, int) { seen.push_back(QString("up %1").arg(x)); };
    });
    // When MouseDown returns true, the window owns the press: the look stays idle, drag and
    // release go to its handlers, and Action is not raised.
    ASSERT_TRUE(press(*b, 10, 11));
    EXPECT_EQ(b->CurrentLook(), ICWhiteButton::kIdle);
    b->OnMouseDrag(12, 11);
    b->OnMouseUp(12, 11);
    EXPECT_EQ(seen, (std::vector<QString>{"down 10,11", "drag 12", "up 12"}));
    EXPECT_EQ(actions, 0);
    // The next press is the button's own again.
    b->MouseDown = nullptr;
    ASSERT_TRUE(press(*b, 10, 10));
    b->OnMouseUp(10, 10);
    EXPECT_EQ(actions, 1);
}

TEST_F(WhiteButton, DisabledButtonIgnoresTheMouse)
{
    int windowDowns = 0;
    auto b = make(false, [&](ICWhiteButton& btn) {
        btn.MouseDown = [&](int, int) {
            ++windowDowns;
            return true;
        };
    });
    EXPECT_FALSE(b->ButtonEnabled());
    // A disabled button refuses the press without passing it to the window's handler.
    EXPECT_FALSE(press(*b, 10, 10));
    EXPECT_EQ(windowDowns, 0);
    EXPECT_EQ(b->CurrentLook(), ICWhiteButton::kDisabled);
    QImage img = b->Render();
    EXPECT_EQ(rgbAt(img, 25, 0), 0xAFAFAFu);
    EXPECT_EQ(rgbAt(img, 2, 15), 0xFBFBFBu);
}

TEST_F(WhiteButton, EnabledAssignmentRedrawsAtOnce)
{
    auto b = make();
    int requests = b->RepaintRequests();
    b->SetEnabled(false);
    // Each assignment asks for one repaint.
    EXPECT_EQ(b->RepaintRequests(), ++requests);
    EXPECT_EQ(b->CurrentLook(), ICWhiteButton::kDisabled);
    EXPECT_TRUE(b->Enabled()) << "the control's own state is left alone";
    b->SetEnabled(true);
    EXPECT_EQ(b->CurrentLook(), ICWhiteButton::kIdle);
    // Re-enabling restores the idle lower face at y = 15.
    EXPECT_EQ(rgbAt(b->Render(), 2, 15), 0xEEEEEEu);
}

TEST_F(WhiteButton, DisabledDuringThePressRaisesNoAction)
{
    auto b = make();
    ASSERT_TRUE(press(*b, 10, 10));
    b->SetEnabled(false);
    // Disabling the button before the release stops the Action.
    b->OnMouseUp(10, 10);
    EXPECT_EQ(actions, 0);
}

TEST_F(WhiteButton, InactiveWindowShowsTheDisabledLook)
{
    auto b = make();
    // A false override gives the disabled look even though the button itself is enabled.
    b->SetActiveOverride(false);
    EXPECT_EQ(b->CurrentLook(), ICWhiteButton::kDisabled);
    EXPECT_EQ(rgbAt(b->Render(), 25, 0), 0xAFAFAFu);
    b->SetActiveOverride(true);
    EXPECT_EQ(b->CurrentLook(), ICWhiteButton::kIdle);
}

// The window system, not an override, takes the activity away and back.
TEST_F(WhiteButton, AnotherWindowTakingTheActivityRepaintsTheDisabledLook)
{
    auto b = make();
    // Clearing the override hands activity back to the real window, so the look follows that
    // window's activation.
    b->SetActiveOverride(std::nullopt);
    hrvtest::waitActive(*b.window);
    ASSERT_EQ(b->CurrentLook(), ICWhiteButton::kIdle);

    // A window shown later becomes the active one.
    const int before = b->RepaintRequests();
    auto other = make();
    hrvtest::waitActive(*other.window);
    // Showing another window takes the activity away; the button then repaints in the disabled
    // look.
    ASSERT_TRUE(hrvtest::waitFor([&] { return !b.window->IsActive(); }));
    EXPECT_EQ(b->CurrentLook(), ICWhiteButton::kDisabled);
    EXPECT_GT(b->RepaintRequests(), before);
    EXPECT_EQ(rgbAt(b->Render(), 25, 0), 0xAFAFAFu);

    // Brought to the front again, it is active again.
    const int again = b->RepaintRequests();
    b.window->Show();
    hrvtest::waitActive(*b.window);
    EXPECT_EQ(b->CurrentLook(), ICWhiteButton::kIdle);
    EXPECT_GT(b->RepaintRequests(), again);
    EXPECT_EQ(rgbAt(b->Render(), 25, 0), 0x7D7D7Du);
}

TEST_F(WhiteButton, IconIsCentredAndThePaintEventFollows)
{
    int paints = 0;
    auto b = make(true, [&](ICWhiteButton& btn) {
        // The Paint handler draws after the button, so its green pixel at (48, 17) is not painted
        // over.
        btn.Paint = [&](fw::Graphics& g) {
            ++paints;
            g.SetForeColor(fw::Color(0x00FF00));
            g.FillRect(48, 17, 1, 1);
        };
    });
    auto icon = fw::Picture::New(10, 6);
    icon->Graphics().SetForeColor(fw::Color(0xFF0000));
    icon->Graphics().FillRect(0, 0, 10, 6);
    b->Icon = icon;
    QImage img = b->Render();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(rgbAt(img, 48, 17), 0x00FF00u) << "the window draws last";
    // A 10 by 6 icon in a 50 by 20 button starts at ((50 - 10) / 2, (20 - 6) / 2) = (20, 7) and
    // covers x 20 to 29 and y 7 to 12.
    EXPECT_EQ(rgbAt(img, 20, 7), 0xFF0000u);
    EXPECT_EQ(rgbAt(img, 29, 12), 0xFF0000u);
    EXPECT_NE(rgbAt(img, 19, 7), 0xFF0000u);
    EXPECT_NE(rgbAt(img, 30, 12), 0xFF0000u);
    EXPECT_TRUE(b->IsEventImplemented("Paint"));
    EXPECT_TRUE(b->IsEventImplemented("Action"));
    // Only bound events count; MouseUp has no handler here.
    EXPECT_FALSE(b->IsEventImplemented("MouseUp"));
}

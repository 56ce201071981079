/*
 * Tests fw::Canvas through a Probe subclass that logs each mouse handler it receives. Each test
 * builds a Fixture: a 200 by 100 window with a 120 by 50 canvas at (10, 20), active, with the
 * pointer parked outside the canvas. The tests cover painting through Graphics, how OnMouseDown's
 * answer decides whether drag and up follow, double and right clicks, the canvas's own enabled
 * flag, counted repaint requests, the active state and focus, the help tag, and repainting when
 * the window's activity changes.
 */
#include "GuiTestSupport.h"

#include "fw/ui/Canvas.h"
#include "fw/ui/ContextualClick.h"
#include "fw/ui/Graphics.h"
#include "fw/ui/LayoutTable.h"
#include "fw/ui/Window.h"

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Records what reaches it.
class Probe : public fw::Canvas {
public:
    // One entry per handler call, with coordinates local to the canvas.
    std::vector<QString> log;
    // Returned from OnMouseDown; false means no drag or up is reported for that press.
    bool keepPress = true;
    bool OnMouseDown(int x, int y) override
    {
        // The contextual flag is read inside the handler, so it describes this very press.
        log.push_back(QString("down %1,%2%3").arg(x).arg(y).arg(fw::IsContextualClick() ? " contextual" : ""));
        return keepPress;
    }
    void OnMouseDrag(int x, int y) override { log.push_back(QString("drag %1,%2").arg(x).arg(y)); }
    void OnMouseUp(int x, int y) override { log.push_back(QString("up %1,%2").arg(x).arg(y)); }
    void OnMouseMove(int x, int y) override { log.push_back(QString("move %1,%2").arg(x).arg(y)); }
};

// A right-button press, drag and release through the widget's window.
void rightDrag(QWidget* w, QPoint from, QPoint to)
{
    // Events go to the top-level QWindow at the canvas point mapped into window coordinates, so
    // they pass through the window's normal dispatch.
    QWindow* window = w->window()->windowHandle();
    const QPoint origin = w->mapTo(w->window(), QPoint(0, 0));
    QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, origin + from);
    QTest::mouseMove(window, origin + to);
    QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, origin + to);
}

struct Fixture {
    // A 200 by 100 window with no controls from records; the canvas is added by hand below.
    std::shared_ptr<fw::Window> window =
        fw::New<hrvtest::TableWindow>(hrvtest::windowRecord(200, 100), std::vector<fw::ControlRecord>{});
    Probe* canvas = nullptr;
    Fixture()
    {
        auto c = std::make_unique<Probe>();
        // The raw pointer is taken before c is moved into AddControl.
        canvas = c.get();
        fw::ControlRecord rec;
        rec.name = "Canvas1";
        rec.left = 10;
        rec.top = 20;
        rec.width = 120;
        rec.height = 50;
        window->AddControl(std::move(c), rec);
        // The tests check Active() and send input, so the window must be active first.
        hrvtest::waitActive(*window);
        // The pointer rests outside the canvas, so the first move in it is one.
        hrvtest::move(window->Content(), QPoint(190, 90));
    }
    // Closing keeps each test's window from outliving the test.
    ~Fixture() { window->Close(); }
};

} // namespace

TEST(Canvas, PaintsThroughGraphicsAndRaisesPaint)
{
    Fixture f;
    int raised = 0;
    // Paint gets a Graphics sized to the canvas.
    f.canvas->Paint = [&](fw::Graphics& g) {
        ++raised;
        EXPECT_EQ(g.Width(), 120);
        EXPECT_EQ(g.Height(), 50);
        g.SetForeColor(fw::Color(0x123456));
        g.FillRect(5, 5, 10, 10);
    };
    // Render paints into an image, raising Paint a single time.
    QImage img = f.canvas->Render();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(img.size(), QSize(120, 50));
    // Masking with 0xFFFFFF drops alpha; (6, 6) lies inside the rectangle filled from 5 to 14.
    EXPECT_EQ(img.pixel(6, 6) & 0xFFFFFF, 0x123456u);
    // (50, 40) lies outside that rectangle, so it keeps the fill colour.
    EXPECT_EQ(img.pixel(50, 40) & 0xFFFFFF, fw::FillColor().Value());
    // The widget paints the same way.
    QImage grabbed = f.canvas->Widget()->grab().toImage();
    EXPECT_EQ(grabbed.pixel(6, 6) & 0xFFFFFF, 0x123456u);
}

TEST(Canvas, MouseDownAnswerDecidesWhetherDragAndUpFollow)
{
    Fixture f;
    QWidget* w = f.canvas->Widget();
    // A press or release away from the last point comes after a move there.
    hrvtest::move(w, {3, 4});
    hrvtest::press(w, {5, 6});
    hrvtest::move(w, {7, 8});
    hrvtest::release(w, {9, 10});
    f.canvas->keepPress = false;
    hrvtest::press(w, {1, 1});
    hrvtest::move(w, {2, 2});
    hrvtest::release(w, {2, 2});
    // Worked sequence: the move to 3,4 logs a move; the press at 5,6 first logs a move there and
    // then down; motion and release while held log drags and up. After keepPress turns false, the
    // press at 1,1 logs down, the motion logs a plain move and the release logs nothing.
    EXPECT_EQ(f.canvas->log, (std::vector<QString>{"move 3,4", "move 5,6", "down 5,6", "drag 7,8",
                                                   "drag 9,10", "up 9,10", "move 1,1", "down 1,1",
                                                   "move 2,2"}));
}

TEST(Canvas, SecondPressOfADoubleClickIsAPress)
{
    Fixture f;
    QWidget* w = f.canvas->Widget();
    hrvtest::move(w, {5, 6});
    f.canvas->log.clear();
    hrvtest::doubleClick(w, {5, 6});
    // Both presses log down and up; no move appears because the pointer is already at 5,6 and the
    // earlier move was cleared.
    EXPECT_EQ(f.canvas->log, (std::vector<QString>{"down 5,6", "up 5,6", "down 5,6", "up 5,6"}));
}

TEST(Canvas, RightPressIsAContextualMouseDown)
{
    Fixture f;
    QWidget* w = f.canvas->Widget();
    hrvtest::move(w, {5, 6});
    f.canvas->log.clear();
    rightDrag(w, {5, 6}, {7, 8});
    // A right press logs a contextual down, but the motion is a plain move and no up follows,
    // although OnMouseDown answered true.
    EXPECT_EQ(f.canvas->log, (std::vector<QString>{"down 5,6 contextual", "move 7,8"}));
    hrvtest::press(w, {1, 2});
    // A later left press is no longer contextual.
    EXPECT_FALSE(fw::IsContextualClick());
    hrvtest::release(w, {1, 2});
}

TEST(Canvas, EnabledIsTheControlsOwnFlag)
{
    Fixture f;
    // A control placed on the canvas, as the main window's menus sit on its toolbar.
    fw::ControlRecord child;
    child.name = "Child";
    child.cls = "PushButton";
    child.parent = "Canvas1";
    child.left = 20;
    child.top = 30;
    child.width = 40;
    child.height = 20;
    // The parent field places the button on the canvas.
    fw::Control* button = f.window->AddControl(child);
    // A toolbar drawn disabled while its window is inactive leaves them usable.
    EXPECT_TRUE(f.canvas->ApplySetting("DisablesChildren", false));
    const int before = f.canvas->RepaintRequests();
    f.canvas->SetEnabled(false);
    EXPECT_FALSE(f.canvas->Enabled());
    // Disabling requests at least one repaint.
    EXPECT_GT(f.canvas->RepaintRequests(), before);
    EXPECT_TRUE(button->Widget()->isEnabled()) << "placed controls keep their own state";
    EXPECT_TRUE(button->Enabled());
    EXPECT_TRUE(button->EnabledInWindow());
    // No mouse reaches a disabled canvas.
    QWidget* w = f.canvas->Widget();
    hrvtest::press(w, {5, 6});
    hrvtest::release(w, {5, 6});
    hrvtest::move(w, {7, 8});
    // While disabled, press, release and move all reach no handler.
    EXPECT_TRUE(f.canvas->log.empty());
    f.canvas->SetEnabled(true);
    hrvtest::move(w, {8, 9});
    // After enabling, the next move is logged again.
    EXPECT_EQ(f.canvas->log, std::vector<QString>({"move 8,9"}));
}

TEST(Canvas, InvalidateAndRefreshAreCounted)
{
    Fixture f;
    const int before = f.canvas->RepaintRequests();
    f.canvas->Invalidate(true);
    f.canvas->Refresh(false);
    // Invalidate and Refresh each count one request, whatever their argument.
    EXPECT_EQ(f.canvas->RepaintRequests(), before + 2);
}

TEST(Canvas, ActiveFollowsTheOverrideAndFocusIsOptIn)
{
    Fixture f;
    // The override decides Active in either direction.
    f.canvas->SetActiveOverride(true);
    EXPECT_TRUE(f.canvas->Active());
    f.canvas->SetActiveOverride(false);
    EXPECT_FALSE(f.canvas->Active());
    // A canvas takes no focus by default.
    EXPECT_FALSE(f.canvas->AcceptsFocus());
    EXPECT_TRUE(f.canvas->ApplySetting("AcceptFocus", true));
    EXPECT_TRUE(f.canvas->AcceptFocus());
    // Accepting focus sets Qt's StrongFocus policy on the widget.
    EXPECT_EQ(f.canvas->Widget()->focusPolicy(), Qt::StrongFocus);
}

TEST(Canvas, HelpTagIsTheTooltip)
{
    Fixture f;
    f.canvas->SetHelpTag("Create new time entry");
    EXPECT_EQ(f.canvas->Widget()->toolTip(), "Create new time entry");
}

TEST(Canvas, ActiveFollowsTheWindowWithoutAnOverride)
{
    Fixture f; // shown and active
    EXPECT_TRUE(f.canvas->Active());
}

// Qt tells only the top-level window that its activity changed; a canvas
// inside it must still repaint with its new look.
TEST(Canvas, RepaintsWhenItsWindowGainsOrLosesActivity)
{
    // Two fixtures give two windows, so activation can move between them.
    Fixture a, b;
    for (Fixture* f : {&a, &b}) {
        // Each Paint captures its own canvas pointer and fills one colour when active and another
        // otherwise.
        f->canvas->Paint = [c = f->canvas](fw::Graphics& g) {
            g.SetForeColor(fw::Color(c->Active() ? 0x00FF00 : 0x808080));
            g.FillRect(0, 0, g.Width(), g.Height());
        };
    }
    QWidget* frameA = a.canvas->Widget()->window();
    QWidget* frameB = b.canvas->Widget()->window();
    ASSERT_NE(frameA, frameB);

    // Showing a window again brings it to the front and makes it active.
    a.window->Show();
    hrvtest::waitActive(*a.window);
    ASSERT_TRUE(a.canvas->Active());
    ASSERT_FALSE(b.canvas->Active());
    // Counts taken before switching, to see the requests the switch raises.
    const int aBefore = a.canvas->RepaintRequests();
    const int bBefore = b.canvas->RepaintRequests();

    b.window->Show();
    hrvtest::waitActive(*b.window);
    EXPECT_FALSE(a.canvas->Active());
    EXPECT_TRUE(b.canvas->Active());
    EXPECT_GT(a.canvas->RepaintRequests(), aBefore) << "the window that lost activity";
    EXPECT_GT(b.canvas->RepaintRequests(), bBefore) << "the window that gained it";
    // Render paints with the current Active state, so a shows its inactive colour.
    EXPECT_EQ(a.canvas->Render().pixel(5, 5) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(b.canvas->Render().pixel(5, 5) & 0xFFFFFF, 0x00FF00u);

    const int aAgain = a.canvas->RepaintRequests();
    a.window->Show();
    hrvtest::waitActive(*a.window);
    EXPECT_TRUE(a.canvas->Active());
    // Switching back triggers another repaint for a.
    EXPECT_GT(a.canvas->RepaintRequests(), aAgain);
}

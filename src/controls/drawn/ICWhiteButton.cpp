/*
 * Paints a self-drawn push button and tracks presses on it. OnOpen copies the framework's enabled
 * state into mEnabled and sets mOpened; from then on, SetEnabled changes only mEnabled. A press is
 * tracked in mState, which is 1 while the pointer is inside, and CurrentLook and ColorsFor turn
 * that into colours. When the base mouse-down handler claims a press, mOverideMouse routes that
 * press's drag and release to the base handlers instead.
 */
#include "controls/drawn/ICWhiteButton.h"

#include "fw/ui/ContextualClick.h"
#include "fw/ui/Graphics.h"

ICWhiteButton::ICWhiteButton()
{
    DeclareEvent("Action", Action);
}

ICWhiteButton::~ICWhiteButton() = default;

void ICWhiteButton::SetEnabled(bool on)
{
    // Until Open the layout's value goes to the control itself; Open then
    // takes the button's own flag from it.
    if (!mOpened) {
        fw::Canvas::SetEnabled(on);
        return;
    }
    mEnabled = on;
    // Any press in progress is drawn released.
    mState = 0;
    Refresh(true);
}

ICWhiteButton::Look ICWhiteButton::CurrentLook() const
{
    if (!Active() || !mEnabled)
        return kDisabled;
    return mState == 1 ? kPressed : kIdle;
}

ICWhiteButton::Colors ICWhiteButton::ColorsFor(Look look)
{
    switch (look) {
    case kPressed:
        return {fw::Color(0x7D7D7D), fw::Color(0x979797), fw::Color(0xAFAFAF), fw::Color(0xA6A6A6),
                fw::Color(0x494949)};
    case kDisabled:
        return {fw::Color(0xAFAFAF), fw::Color(0xAFAFAF), fw::Color(0xFBFBFB), fw::Color(0xFBFBFB),
                fw::Color(0xAFAFAF)};
    case kIdle:
    default:
        return {fw::Color(0x7D7D7D), fw::Color(0x979797), fw::Color(0xFBFBFB), fw::Color(0xEEEEEE),
                fw::Color(0x4B4B4B)};
    }
}

bool ICWhiteButton::inside(int x, int y) const
{
    // Edges count as outside: with Width 80, an x of 0 or 80 misses and 1 to 79 hits.
    return 0 < x && x < Width() && 0 < y && y < Height();
}

bool ICWhiteButton::OnMouseDown(int x, int y)
{
    if (!mEnabled)
        return false;
    if (fw::Canvas::OnMouseDown(x, y)) {
        mOverideMouse = true;
        return true;
    }
    if (fw::IsContextualClick())
        return false;
    mState = 1;
    Refresh(true);
    return true;
}

void ICWhiteButton::OnMouseDrag(int x, int y)
{
    if (mOverideMouse) {
        fw::Canvas::OnMouseDrag(x, y);
        return;
    }
    // Repeated coordinates are ignored, and a redraw happens only when the pointer crosses between
    // inside and outside.
    if (x == mDragLastX && y == mDragLastY)
        return;
    mDragLastX = x;
    mDragLastY = y;
    mState = inside(x, y) ? 1 : 0;
    if (mDragLastState != mState) {
        mDragLastState = mState;
        Refresh(true);
    }
}

void ICWhiteButton::OnMouseUp(int x, int y)
{
    if (mOverideMouse) {
        fw::Canvas::OnMouseUp(x, y);
        mOverideMouse = false;
        return;
    }
    mState = 0;
    // A button disabled during the press (by a handler) stays quiet.
    if (inside(x, y) && mEnabled && Action)
        Action();
    // -1 matches no state or position, so the first drag of the next press always redraws.
    mDragLastState = -1;
    mDragLastX = -1;
    mDragLastY = -1;
    Refresh(true);
}

void ICWhiteButton::OnOpen()
{
    // This is read before mOpened is set, while Enabled still reports the layout's value.
    mEnabled = fw::Canvas::Enabled();
    mOpened = true;
    fw::Canvas::OnOpen();
}

void ICWhiteButton::OnPaint(fw::Graphics& g)
{
    const double W = g.Width(), H = g.Height();
    const Colors c = ColorsFor(CurrentLook());
    g.SetForeColor(c.topEdge);
    g.DrawLine(0, 0, W, 0);
    g.SetForeColor(c.edges);
    g.DrawLine(0, 0, 0, H);
    g.DrawLine(W - 1, 0, W - 1, H);
    g.DrawLine(0, H - 1, W, H - 1);
    g.SetForeColor(c.upperFace);
    g.FillRect(1, 1, W - 2, H / 2 - 1);
    g.SetForeColor(c.lowerFace);
    g.FillRect(1, H / 2, W - 2, H / 2 - 1);
    g.SetForeColor(c.caption);
    g.SetTextFont(QStringLiteral("System"));
    g.SetTextSize(0);
    g.SetBold(false);
    g.DrawString(Caption, W / 2 - g.StringWidth(Caption) / 2,
                 g.StringHeight(Caption, W) / 2 + g.TextAscent() / 2);
    if (Icon)
        g.DrawPicture(Icon, W / 2 - Icon->Width() / 2.0, H / 2 - Icon->Height() / 2.0);
    // The base paint comes last, so it is drawn over the button.
    fw::Canvas::OnPaint(g);
}

/*
 * Lays toolbar items out in a row, paints them and turns mouse presses into Action events.
 * performLayout and DrawItem give each item a Left of 13 plus the widths and gaps of the items
 * before it, and FindToolAtPoint hit-tests against those Left values. A press is followed from
 * OnMouseDown through OnMouseDrag to OnMouseUp in mMouseDownTool, mDragLastDrawnState and
 * mPressAccepted. OnPaint draws an item pressed only while mDragLastDrawnState is 1.
 */
#include "controls/drawn/ICToolbar.h"

#include "fw/core/BackgroundTask.h"
#include "fw/ui/ContextualClick.h"
#include "fw/ui/Graphics.h"
#include "fw/ui/RaiseEvent.h"

#include <cmath>

ICToolbar::ICToolbar()
{
    DeclareEvent("Action", Action);
    DeclareEvent("ContextualMenuClick", ContextualMenuClick);
    DeclareEvent("ValidateItem", ValidateItem);
    // The window disables the toolbar while it is inactive; the pop-ups
    // placed on it stay usable.
    SetDisablesChildren(false);
}

ICToolbar::~ICToolbar() = default;

ICToolbarItemPtr ICToolbar::Item(int index) const
{
    if (index < 0 || index >= ItemCount())
        return nullptr;
    return mToolList[std::size_t(index)];
}

void ICToolbar::AppendItem(const ICToolbarItemPtr& item)
{
    mToolList.push_back(item);
}

void ICToolbar::DrawToolbarBackground(fw::Graphics& g, int x, int y, int width, int height)
{
    g.SetForeColor(fw::FillColor());
    g.FillRect(x, y, width, height);
}

void ICToolbar::DrawItem(fw::Graphics& g, int index, int state)
{
    if (index < 0 || index >= ItemCount())
        return;
    // With earlier widths 40 and 32, item 2 gets x = 13+40+13+32+13 = 111.
    qint64 x = kFirstLeft;
    for (int i = 0; i < index; ++i)
        x += mToolList[std::size_t(i)]->WidthForDisplayMode(mDisplayMode) + kGap;
    ICToolbarItem& item = *mToolList[std::size_t(index)];
    const qint64 w = item.WidthForDisplayMode(mDisplayMode);
    const int h = int(g.Height() - 1);
    // Clears the item's area from 6 pixels to its left, stopping one row short of the bottom,
    // where the border line may go.
    DrawToolbarBackground(g, int(item.Left - 6), 0, int(w + 6), h);
    if (item.Enabled && Active())
        item.Draw(g, state, mDisplayMode);
    else
        item.Draw(g, ICToolbarItem::kDisabled, mDisplayMode);
    item.Left = x;
}

int ICToolbar::FindToolAtPoint(int x, int y) const
{
    for (std::size_t i = 0; i < mToolList.size(); ++i) {
        ICToolbarItem& item = *mToolList[i];
        // The point must lie strictly inside: a y of 0 or Height, or an x exactly on an item's
        // edge, hits nothing; the first match wins.
        if (0 < y && y < Height() && item.Left < x &&
            x < item.Left + item.WidthForDisplayMode(mDisplayMode))
            return int(i);
        fw::BackgroundTask();
    }
    return -1;
}

void ICToolbar::performLayout()
{
    qint64 x = kFirstLeft;
    for (const auto& item : mToolList) {
        item->Left = x;
        x += item->WidthForDisplayMode(mDisplayMode) + kGap;
        fw::BackgroundTask();
    }
}

void ICToolbar::performSelector(const QString& identifier)
{
    for (const auto& item : mToolList) {
        if (item->identifier == identifier) {
            // The copy keeps the item alive while the handler runs, even if the handler changes
            // the list.
            ICToolbarItemPtr keep = item;
            fw::RaiseEvent(Action, *keep);
            return;
        }
        fw::BackgroundTask();
    }
}

void ICToolbar::setDisplayMode(int mode)
{
    mDisplayMode = mode;
    performLayout();
}

void ICToolbar::setDrawBackground(bool value)
{
    mDontDrawBackground = !value;
}

void ICToolbar::SetupBorders(const QString& borders)
{
    mBorders = borders;
}

void ICToolbar::validateItems()
{
    // Iterating a copy keeps a handler that adds or removes items from disturbing the loop.
    const std::vector<ICToolbarItemPtr> items = mToolList;
    for (const auto& item : items) {
        item->Enabled = fw::RaiseEvent(ValidateItem, *item);
        fw::BackgroundTask();
    }
    Invalidate(true);
}

void ICToolbar::OnClose()
{
    for (auto& item : mToolList) {
        item->Close();
        item.reset();
        fw::BackgroundTask();
    }
    mToolList.clear();
}

bool ICToolbar::OnMouseDown(int x, int y)
{
    // A contextual click hits no item; the ContextualMenuClick answer decides whether the press is
    // taken.
    if (fw::IsContextualClick())
        return fw::RaiseEvent(ContextualMenuClick, nullptr);
    mPressAccepted = false;
    mMouseDownTool = FindToolAtPoint(x, y);
    if (mMouseDownTool == -1)
        return false;
    if (!mToolList[std::size_t(mMouseDownTool)]->Enabled)
        return false;
    // 1 draws the pressed item pressed; OnMouseDrag sets 0 when the pointer leaves the item and 1
    // when it returns.
    mDragLastDrawnState = 1;
    mPressAccepted = true;
    Invalidate(true);
    return true;
}

void ICToolbar::OnMouseDrag(int x, int y)
{
    const int t = FindToolAtPoint(x, y);
    if (t == mMouseDownTool) {
        if (mDragLastDrawnState != 1) {
            mDragLastDrawnState = 1;
            Invalidate(true);
        }
    } else if (mDragLastDrawnState != 0) {
        mDragLastDrawnState = 0;
        Invalidate(true);
    }
}

void ICToolbar::OnMouseUp(int x, int y)
{
    const int t = FindToolAtPoint(x, y);
    // Only a press that this toolbar accepted ends in Action, and only while
    // its item is still enabled (a ValidateItem during the press may have
    // turned it off).
    if (mPressAccepted && t == mMouseDownTool && t >= 0 && t < ItemCount()) {
        ICToolbarItemPtr item = mToolList[std::size_t(t)];
        if (item->Enabled && Action)
            Action(*item);
    }
    mPressAccepted = false;
    mMouseDownTool = -1;
    // -1000 matches neither 0 nor 1, so nothing paints pressed until the next accepted press.
    mDragLastDrawnState = -1000;
    Invalidate(true);
}

void ICToolbar::OnMouseMove(int x, int y)
{
    const int t = FindToolAtPoint(x, y);
    if (t >= 0 && t < ItemCount())
        SetHelpTag(mToolList[std::size_t(t)]->HelpTag);
    else
        SetHelpTag(QString());
}

void ICToolbar::OnOpen()
{
    // Validation follows the base Open, where the window appends its items.
    fw::Canvas::OnOpen();
    validateItems();
}

void ICToolbar::OnPaint(fw::Graphics& g)
{
    const int width = Width(), height = Height();
    DrawToolbarBackground(g, 0, 0, width, height);
    const bool allDisabled = !Active() || !Enabled();
    for (int i = 0; i < ItemCount(); ++i) {
        int state = 0;
        if (allDisabled)
            state = ICToolbarItem::kDisabled;
        else if (i == mMouseDownTool && mDragLastDrawnState == 1)
            state = ICToolbarItem::kPressed;
        DrawItem(g, i, state);
        fw::BackgroundTask();
    }
    g.SetForeColor(kBorderColor);
    // Only the letter b, in either case, has an effect: a bottom line in kBorderColor.
    if (mBorders.contains(QLatin1Char('b'), Qt::CaseInsensitive))
        g.DrawLine(0, height - 1, width, height - 1);
}

#pragma once

#include "controls/drawn/ICToolbarItem.h"
#include "fw/ui/Canvas.h"

#include <functional>
#include <vector>

// A toolbar drawn by itself: items in one row from the left, 13 pixels
// apart. It follows a press with the mouse, reports a completed click as
// Action, asks the window through ValidateItem whether each item is enabled,
// and shows the help tag of the item under the pointer.
class ICToolbar : public fw::Canvas {
public:
    ICToolbar();
    ~ICToolbar() override;

    // Events raised to the window. Open is fw::Control's (the window
    // appends its items there). ContextualMenuClick's argument is always
    // null; its answer is the toolbar's answer to the press.
    std::function<void(ICToolbarItem& item)> Action;
    std::function<bool(void* unused)> ContextualMenuClick;
    std::function<bool(ICToolbarItem& item)> ValidateItem;

    void AppendItem(const ICToolbarItemPtr& item);
    virtual void DrawItem(fw::Graphics& g, int index, int state);
    virtual void DrawToolbarBackground(fw::Graphics& g, int x, int y, int width, int height);
    // Index of the item under the point, -1 for none.
    int FindToolAtPoint(int x, int y) const;
    void performLayout();
    // Raises Action with the first item of that identifier, enabled or not.
    void performSelector(const QString& identifier);
    void setDisplayMode(int mode);
    void setDrawBackground(bool value);
    void SetupBorders(const QString& borders);
    void validateItems();

    int ItemCount() const { return int(mToolList.size()); }
    ICToolbarItemPtr Item(int index) const;
    int DisplayMode() const { return mDisplayMode; }
    // The press being followed: its item (-1 none) and the state it is drawn in.
    int MouseDownTool() const { return mMouseDownTool; }
    int DragLastDrawnState() const { return mDragLastDrawnState; }

    static constexpr int kFirstLeft = 13;
    static constexpr int kGap = 13;
    static constexpr fw::Color kBorderColor{0x555555};

    void OnClose() override;
    bool OnMouseDown(int x, int y) override;
    void OnMouseDrag(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    void OnOpen() override;
    void OnPaint(fw::Graphics& g) override;

private:
    QString mBorders;
    int mDisplayMode = 0;
    bool mDontDrawBackground = false;
    int mDragLastDrawnState = 0;
    int mMouseDownTool = 0;
    // Set only by a mouse-down that answered True for an item.
    bool mPressAccepted = false;
    std::vector<ICToolbarItemPtr> mToolList;
};

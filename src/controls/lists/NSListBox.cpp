/*
 * Paints the striped rows and the focus-dependent selection colour. The focus handlers update
 * mHasFocus and repaint, and the cell painter reads mHasFocus on every paint. A contextual press
 * goes to its own event before the ordinary mouse press.
 */
#include "controls/lists/NSListBox.h"

#include "fw/ui/ContextualClick.h"
#include "fw/ui/Graphics.h"
#include "fw/ui/RaiseEvent.h"

bool NSListBox::OnContextualClick(int x, int y)
{
    return fw::RaiseEvent(ContextualClick, x, y);
}

bool NSListBox::OnCellBackgroundPaint(fw::Graphics& g, int row, int column)
{
    // A handler that painted the cell wins. Otherwise the whole cell is filled here, and returning
    // true keeps the framework's own background off it.
    if (fw::ListBox::OnCellBackgroundPaint(g, row, column))
        return true;
    fw::Color fill;
    if (row == ListIndex())
        fill = mHasFocus ? kSelectedFocused : kSelectedUnfocused;
    else
        fill = row % 2 != 0 ? kOddRow : kEvenRow;
    g.SetForeColor(fill);
    g.FillRect(0, 0, g.Width(), g.Height());
    return true;
}

void NSListBox::OnGotFocus()
{
    mHasFocus = true;
    // The selected row changes colour at once.
    if (ListIndex() != -1)
        Refresh(true);
    fw::ListBox::OnGotFocus();
}

void NSListBox::OnLostFocus()
{
    mHasFocus = false;
    if (ListIndex() != -1)
        Refresh(true);
    fw::ListBox::OnLostFocus();
}

bool NSListBox::OnMouseDown(int x, int y)
{
    // MouseDown is skipped only when the press is contextual and the handler answers true.
    if (fw::IsContextualClick() && OnContextualClick(x, y))
        return true;
    return fw::ListBox::OnMouseDown(x, y);
}

void NSListBox::OnOpen()
{
    fw::ListBox::OnOpen();
}

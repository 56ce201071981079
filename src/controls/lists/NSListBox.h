#pragma once

#include "fw/ui/Color.h"
#include "fw/ui/ListBox.h"

#include <functional>

// A list box with striped rows and a selection colour that follows the
// keyboard focus: the selected row is strong blue while the list has the
// focus and grey while it has not; other rows are white (even row numbers)
// or pale blue (odd), also below the last row. A contextual press is
// offered to ContextualClick before MouseDown.
//
// Every framework event it handles is passed on under the same name:
// CellBackgroundPaint first (true: the handler painted that cell), GotFocus
// and LostFocus after the class has noted the focus, MouseDown after
// ContextualClick, and Open.
class NSListBox : public fw::ListBox {
public:
    NSListBox() { DeclareEvent("ContextualClick", ContextualClick); }

    static constexpr fw::Color kSelectedFocused = fw::RGB(61, 127, 229);
    static constexpr fw::Color kSelectedUnfocused = fw::RGB(192, 192, 192);
    static constexpr fw::Color kOddRow = fw::RGB(237, 241, 255);
    static constexpr fw::Color kEvenRow = fw::RGB(255, 255, 255);

    // True: the contextual press is handled and MouseDown is not raised.
    std::function<bool(int x, int y)> ContextualClick;
    virtual bool OnContextualClick(int x, int y);

    bool OnCellBackgroundPaint(fw::Graphics& g, int row, int column) override;
    void OnGotFocus() override;
    void OnLostFocus() override;
    bool OnMouseDown(int x, int y) override;
    void OnOpen() override;

    // Whether the list holds the keyboard focus, as its focus events said.
    bool FocusNoted() const { return mHasFocus; }

private:
    bool mHasFocus = false;
};

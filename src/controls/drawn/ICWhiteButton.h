#pragma once

#include "fw/ui/Canvas.h"
#include "fw/ui/Picture.h"

#include <QString>

#include <functional>

// A push button drawn by itself: a light two-tone face in a grey frame with
// a centred caption and an optional centred icon. It keeps an enabled flag
// of its own (taken from the layout at Open); a disabled button, or any
// button in an inactive window, is drawn in its disabled look, and a
// disabled button ignores the mouse. The window may take a press over
// through MouseDown; its drags and release then go to the window.
class ICWhiteButton : public fw::Canvas {
public:
    enum Look { kIdle, kPressed, kDisabled };

    ICWhiteButton();
    ~ICWhiteButton() override;

    QString Caption;
    fw::PicturePtr Icon;

    // Raised on a release inside that ends a press of the button's own.
    // MouseDown, MouseDrag, MouseUp, Open and Paint are fw's.
    std::function<void()> Action;

    // The button's own flag: redraws at once and leaves the control's
    // framework state alone once the button has opened.
    void SetEnabled(bool on) override;
    bool ButtonEnabled() const { return mEnabled; }
    Look CurrentLook() const;

    void SetLayoutText(const QString& text) override { Caption = text; }

    struct Colors {
        fw::Color topEdge, edges, upperFace, lowerFace, caption;
    };
    static Colors ColorsFor(Look look);

    bool OnMouseDown(int x, int y) override;
    void OnMouseDrag(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    void OnOpen() override;
    void OnPaint(fw::Graphics& g) override;

private:
    bool inside(int x, int y) const;

    int mDragLastState = 0;
    int mDragLastX = 0;
    int mDragLastY = 0;
    bool mEnabled = false;
    bool mOverideMouse = false;
    int mState = 0;
    bool mOpened = false;
};

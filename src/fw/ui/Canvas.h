#pragma once

#include "fw/ui/Control.h"

#include <QImage>

#include <functional>
#include <optional>

namespace fw {

class Graphics;

// A control that draws itself. Subclasses override OnPaint (and the mouse
// events of fw::Control); the whole control is painted from their state on
// every paint, through a Graphics on the widget.
//
// - MouseDown answering true keeps the press: MouseDrag and MouseUp follow.
//   A contextual (right) press raises MouseDown too, with IsContextualClick
//   true; its answer captures nothing, and the window's
//   ConstructContextualMenu follows as usual.
// - Enabled is the control's own flag: the widget stays enabled, and the
//   controls placed on the canvas follow it unless DisablesChildren is off
//   (fw::Control). A disabled canvas gets no mouse events.
// - Active is whether the control's window is the active window; when the
//   window gains or loses activity the control is invalidated.
// - Invalidate and Refresh both repaint the whole control (at the next
//   update); RepaintRequests counts them for tests.
class Canvas : public Control {
public:
    Canvas();
    ~Canvas() override;

    // Raised at the end of every paint by the base OnPaint.
    std::function<void(Graphics& g)> Paint;
    virtual void OnPaint(Graphics& g);

    using Control::Invalidate;
    using Control::Refresh;
    void Invalidate(bool eraseBackground);
    void Refresh(bool eraseBackground);
    int RepaintRequests() const { return mRepaintRequests; }

    bool Active() const;
    // Tests decide activity without a window system.
    void SetActiveOverride(std::optional<bool> active);

    void SetEnabled(bool on) override;

    bool AcceptFocus() const { return mAcceptFocus; }
    void SetAcceptFocus(bool on);
    bool AcceptsFocus() const override { return mAcceptFocus; }

    bool ApplySetting(const QString& key, const QVariant& value) override;

    // Paints the control into a new image of its size over the window's
    // fill colour, without a window system.
    QImage Render();

protected:
    // The widget stays on while only the canvas's own flag is off.
    bool WidgetEnabled() const override { return containersEnabled(); }
    QWidget* CreateWidget(QWidget* parent) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CanvasWidget;
    void paintWidget();

    int mRepaintRequests = 0;
    std::optional<bool> mActiveOverride;
    bool mAcceptFocus = false;
};


} // namespace fw

/*
 * Draws a Canvas through CanvasWidget. Each Qt paint event calls paintWidget, which wraps a
 * QPainter on the widget in a Graphics of the widget's size and runs OnPaint under Guarded; the
 * base OnPaint raises Paint. Render runs the same OnPaint into an offscreen image. Invalidate and
 * Refresh both add to mRepaintRequests: Invalidate goes through Control's Refresh, while Refresh
 * repaints the widget directly. eventFilter drops mouse events while the canvas is disabled,
 * raises MouseDown for right presses and lets them go on to the context menu, and hands double
 * clicks to Control as plain presses.
 */
#include "fw/ui/Canvas.h"

#include "fw/ui/Color.h"
#include "fw/ui/ContextualClick.h"
#include "fw/ui/Graphics.h"
#include "fw/ui/Guard.h"
#include "fw/ui/RaiseEvent.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace fw {

class CanvasWidget final : public QWidget {
public:
    CanvasWidget(Canvas* owner, QWidget* parent) : QWidget(parent), mOwner(owner)
    {
        setMouseTracking(true);
        // The canvas starts without focus; SetAcceptFocus switches it to StrongFocus.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (mOwner)
            mOwner->paintWidget();
    }
    bool event(QEvent* event) override
    {
        // The look follows the window's activity. Qt sends ActivationChange
        // to the top-level window only; these two reach every visible child.
        if (mOwner
            && (event->type() == QEvent::WindowActivate
                || event->type() == QEvent::WindowDeactivate))
            mOwner->Invalidate(true);
        return QWidget::event(event);
    }

private:
    Canvas* mOwner;
};

Canvas::Canvas()
{
    DeclareEvent("Paint", Paint);
}

Canvas::~Canvas() = default;

QWidget* Canvas::CreateWidget(QWidget* parent)
{
    return new CanvasWidget(this, parent);
}

void Canvas::paintWidget()
{
    QWidget* w = Widget();
    if (!w)
        return;
    QPainter painter(w);
    Graphics g(&painter, w->width(), w->height());
    // An exception from a paint handler stays inside paintEvent, and the painter ends when this
    // scope exits.
    Guarded([&] { OnPaint(g); });
}

void Canvas::OnPaint(Graphics& g)
{
    RaiseEvent(Paint, g);
}

void Canvas::Invalidate(bool)
{
    // The count goes up before the widget check in Refresh, so tests see the request even without
    // a widget.
    ++mRepaintRequests;
    Control::Refresh();
}

void Canvas::Refresh(bool)
{
    ++mRepaintRequests;
    if (QWidget* w = Widget())
        w->repaint();
}

bool Canvas::Active() const
{
    // The override takes precedence over the widget. With no override and no widget the answer is
    // false.
    if (mActiveOverride)
        return *mActiveOverride;
    QWidget* w = Widget();
    return w && w->isActiveWindow();
}

void Canvas::SetActiveOverride(std::optional<bool> active)
{
    mActiveOverride = active;
    Invalidate(true);
}

void Canvas::SetEnabled(bool on)
{
    // Enabled is compared before the base call changes it, so only a real change invalidates.
    const bool changed = on != Enabled();
    Control::SetEnabled(on);
    if (changed)
        Invalidate(true);
}

void Canvas::SetAcceptFocus(bool on)
{
    mAcceptFocus = on;
    if (QWidget* w = Widget())
        w->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

bool Canvas::ApplySetting(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("AcceptFocus")) {
        SetAcceptFocus(value.toBool());
        return true;
    }
    return Control::ApplySetting(key, value);
}

QImage Canvas::Render()
{
    const int w = Width(), h = Height();
    // QImage needs a positive size, so a width or height of 0 becomes 1, while Graphics still gets
    // the real size. For example, a 0x50 canvas gives a 1x50 image and a 0x50 Graphics.
    QImage image(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    image.fill(FillColor().ToQColor());
    QPainter painter(&image);
    Graphics g(&painter, w, h);
    // This call is not Guarded, so an exception from OnPaint reaches the caller of Render.
    OnPaint(g);
    return image;
}

bool Canvas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Widget())
        return Control::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        // Returning true swallows the event, so neither Control nor the widget sees mouse input
        // while the canvas is disabled.
        if (!Enabled())
            return true;
        break;
    default:
        break;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        auto* m = static_cast<QMouseEvent*>(event);
        // The button and modifiers are noted for every press, before the right-button branch.
        NoteMouseDown(m->button(), m->modifiers());
        if (m->button() == Qt::RightButton) {
            const QPoint p = m->position().toPoint();
            // The answer is discarded, so a right press never starts a capture.
            Guarded([&] { return OnMouseDown(p.x(), p.y()); });
            // The context-menu event follows for the window's menu.
            return false;
        }
        // Qt replaces the second press of a double click with a DblClick event; Control gets a
        // synthetic press instead, so the second click starts its own press sequence.
        if (event->type() == QEvent::MouseButtonDblClick) {
            // The second press of a quick double click is a press all the same.
            QMouseEvent press(QEvent::MouseButtonPress, m->position(), m->scenePosition(),
                              m->globalPosition(), m->button(), m->buttons(), m->modifiers());
            return Control::eventFilter(watched, &press);
        }
    }
    return Control::eventFilter(watched, event);
}

} // namespace fw

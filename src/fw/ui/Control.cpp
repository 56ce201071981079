/*
 * Implements what every control shares. attach creates the widget in the window content or in a
 * parent's container, tags it with a pointer back to the control, and installs this object as its
 * event filter. eventFilter then turns Qt's key, mouse, enter/leave and context-menu events into
 * OnXxx calls, each inside Guarded. Geometry stays in window coordinates by adding up the
 * positions of the widgets between the control's widget and the window content. The enabled state
 * combines the control's own flag with each enclosing container's, and every change is pushed down
 * to all controls placed inside at any depth.
 */
#include "fw/ui/Control.h"

#include "fw/ui/Graphics.h"
#include "fw/ui/Guard.h"
#include "fw/ui/Keys.h"
#include "fw/ui/MenuItem.h"
#include "fw/ui/RaiseEvent.h"
#include "fw/ui/Window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>


namespace fw {
namespace {

// Name of the dynamic property on each attached widget that holds the raw pointer to its Control;
// FromWidget reads it and the destructor clears it.
const char* const kControlProperty = "fwControl";

} // namespace

// The base events are declared first in mEvents; a subclass constructor runs later and appends its
// own, which IsEventImplemented finds first because it searches from the end.
Control::Control()
{
    DeclareEvent("Open", Open);
    DeclareEvent("Close", Close);
    DeclareEvent("GotFocus", GotFocus);
    DeclareEvent("LostFocus", LostFocus);
    DeclareEvent("KeyDown", KeyDown);
    DeclareEvent("KeyUp", KeyUp);
    DeclareEvent("MouseDown", MouseDown);
    DeclareEvent("MouseUp", MouseUp);
    DeclareEvent("MouseDrag", MouseDrag);
    DeclareEvent("MouseMove", MouseMove);
    DeclareEvent("MouseEnter", MouseEnter);
    DeclareEvent("MouseExit", MouseExit);
    DeclareEvent("ConstructContextualMenu", ConstructContextualMenu);
    DeclareEvent("ContextualMenuAction", ContextualMenuAction);
    DeclareEvent("EnableMenuItems", EnableMenuItems);
}

Control::~Control()
{
    // The window is told first. Then the widget is untagged and unfiltered so FromWidget and
    // eventFilter no longer reach this object. mWidget is a QPointer, so it is already null if Qt
    // deleted the widget with its parent, and it is deleted here only while a QCoreApplication
    // instance still exists.
    if (mWindow)
        mWindow->ForgetControl(this);
    if (mWidget) {
        mWidget->setProperty(kControlProperty, QVariant());
        mWidget->removeEventFilter(this);
        if (QCoreApplication::instance())
            delete mWidget.data();
    }
}

// Called by the window (a friend) once per control: it stores where the control sits, then builds
// the widget. page matters only to a parent's ContainerFor. The property and filter are set after
// CreateWidget, and Attached runs last so a subclass sees a finished widget.
void Control::attach(fw::Window* window, Control* parent, int page, const QString& name, int index)
{
    mWindow = window;
    mParent = parent;
    mPage = page;
    mName = name;
    mIndex = index;
    QWidget* container = parent ? parent->ContainerFor(page) : window->Content();
    mWidget = CreateWidget(container);
    // CreateWidget is asked to parent the widget to container; a widget that was not is reparented
    // here, so the parent walk in containerOrigin passes through that container.
    if (mWidget->parentWidget() != container)
        mWidget->setParent(container);
    mWidget->setProperty(kControlProperty, QVariant::fromValue<void*>(this));
    mWidget->installEventFilter(this);
    Attached();
}

QWidget* Control::CreateWidget(QWidget* parent)
{
    return new QWidget(parent);
}

QWidget* Control::ContainerFor(int)
{
    // The page number is ignored here: every page maps to the widget itself.
    return mWidget;
}

Control* Control::FromWidget(const QWidget* widget)
{
    // Walks up to the first ancestor tagged by attach, so an inner widget such as an editor inside
    // a control maps to that control; the walk stops at a top-level window widget and answers
    // nullptr rather than crossing into another window.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QVariant v = w->property(kControlProperty);
        if (v.isValid())
            return static_cast<Control*>(v.value<void*>());
        if (w->isWindow())
            break;
    }
    return nullptr;
}

QPoint Control::containerOrigin() const
{
    // Sum of the positions of the widget's ancestors, from its parent up to but excluding the
    // window content. Example: a control in a panel at (10, 20) of the content has origin (10,
    // 20), so a widget x of 5 gives Left() 15. With no window, content is null and the walk runs
    // to the top widget.
    QPoint origin;
    QWidget* content = mWindow ? mWindow->Content() : nullptr;
    for (QWidget* w = mWidget ? mWidget->parentWidget() : nullptr; w && w != content;
         w = w->parentWidget())
        origin += w->pos();
    return origin;
}

int Control::Left() const
{
    // Without a widget (before attach) all four geometry getters answer 0.
    return mWidget ? mWidget->x() + containerOrigin().x() : 0;
}

int Control::Top() const
{
    return mWidget ? mWidget->y() + containerOrigin().y() : 0;
}

int Control::Width() const
{
    return mWidget ? mWidget->width() : 0;
}

int Control::Height() const
{
    return mWidget ? mWidget->height() : 0;
}

void Control::SetBounds(int left, int top, int width, int height)
{
    if (!mWidget)
        return;
    QPoint o = containerOrigin();
    // Converts window coordinates back into the parent's by subtracting the origin; negative sizes
    // clamp to 0. Example: in that panel, SetBounds(15, 30, -4, 8) sets geometry (5, 10, 0, 8).
    mWidget->setGeometry(left - o.x(), top - o.y(), std::max(0, width), std::max(0, height));
}

void Control::SetLeft(int v)
{
    // Each single setter reads the other three in window coordinates and goes through SetBounds,
    // so the origin is subtracted exactly once.
    SetBounds(v, Top(), Width(), Height());
}

void Control::SetTop(int v)
{
    SetBounds(Left(), v, Width(), Height());
}

void Control::SetWidth(int v)
{
    SetBounds(Left(), Top(), v, Height());
}

void Control::SetHeight(int v)
{
    SetBounds(Left(), Top(), Width(), v);
}

void Control::SetEnabled(bool on)
{
    // The own flag is stored even before attach; the widget and every control placed inside, at
    // any depth, are then brought in line.
    mEnabled = on;
    applyWidgetEnabled();
    applyEnabledToChildren();
}

bool Control::containersEnabled() const
{
    // A container blocks this control only when its own flag is off and it passes that on; a
    // disabled container with DisablesChildren false is skipped and the walk goes on upward.
    for (const Control* p = mParent; p; p = p->mParent)
        if (!p->mEnabled && p->mDisablesChildren)
            return false;
    return true;
}

bool Control::EnabledInWindow() const
{
    return mEnabled && containersEnabled();
}

void Control::SetDisablesChildren(bool on)
{
    // Unchanged values do nothing; otherwise the descendants' widgets are recomputed, since their
    // EnabledInWindow depends on this flag.
    if (on == mDisablesChildren)
        return;
    mDisablesChildren = on;
    applyEnabledToChildren();
}

void Control::applyWidgetEnabled()
{
    const bool on = EnabledInWindow();
    // A disabled control holds no focus; its LostFocus runs now rather than
    // whenever Qt moves the focus on.
    if (!on && HasFocus())
        mWindow->ClearFocus();
    // The focus test uses the full EnabledInWindow state, while the widget takes the virtual
    // WidgetEnabled, which a subclass may answer differently.
    if (mWidget)
        mWidget->setEnabled(WidgetEnabled());
}

void Control::applyEnabledToChildren()
{
    // Before attach there is no window and so no placed controls to update.
    if (!mWindow)
        return;
    // The widgets of placed controls are set one by one: a drawn container
    // keeps its own widget enabled, so Qt passes nothing on from it.
    for (Control* c : mWindow->Controls()) {
        // The whole parent chain is checked, so controls in nested panels are reached too; each
        // control costs a walk as long as its depth.
        for (const Control* p = c->mParent; p; p = p->mParent) {
            if (p == this) {
                c->applyWidgetEnabled();
                break;
            }
        }
    }
}

void Control::SetVisible(bool on)
{
    // The flag is kept even without a widget; Qt hiding the widget because its container is hidden
    // leaves mVisible as it was.
    mVisible = on;
    if (mWidget)
        mWidget->setVisible(on);
}

void Control::SetHelpTag(const QString& tag)
{
    mHelpTag = tag;
    if (mWidget)
        mWidget->setToolTip(tag);
}

void Control::SetTextFont(const QString& name)
{
    mFontName = name;
    ApplyFont();
}

void Control::SetTextSize(double size)
{
    mFontSize = size;
    ApplyFont();
}

void Control::SetBold(bool on)
{
    mBold = on;
    ApplyFont();
}

void Control::SetItalic(bool on)
{
    mItalic = on;
    ApplyFont();
}

void Control::SetUnderline(bool on)
{
    mUnderline = on;
    ApplyFont();
}

void Control::ApplyFont()
{
    // Each font setter stores its part and re-resolves all five values, so the order of the calls
    // does not matter; without a widget nothing is applied.
    if (mWidget)
        mWidget->setFont(Graphics::ResolveFont(mFontName, mFontSize, mBold, mItalic, mUnderline));
}

void Control::SetFocus()
{
    // Silently ignored before attach, for a control whose widget refuses focus, and while the
    // control or a container disables it.
    if (!mWindow || !AcceptsFocus() || !EnabledInWindow())
        return;
    mWindow->SetFocusTo(this);
}

void Control::ClearFocus()
{
    if (mWindow && mWindow->Focus() == this)
        mWindow->ClearFocus();
}

bool Control::HasFocus() const
{
    return mWindow && mWindow->Focus() == this;
}

bool Control::AcceptsFocus() const
{
    // The widget's focus policy decides; ApplySetting with AllowFocus false sets it to
    // Qt::NoFocus.
    return mWidget && mWidget->focusPolicy() != Qt::NoFocus;
}

void Control::Refresh()
{
    if (mWidget)
        mWidget->update();
}

void Control::SetLayoutText(const QString&) {}

bool Control::ApplySetting(const QString& key, const QVariant& value)
{
    // Every key consumed answers true, including the ones accepted without effect, so only keys
    // that no class knows come back false; AllowFocus true leaves the focus policy as it is.
    if (key == QLatin1String("HelpTag") || key == QLatin1String("Tooltip")) {
        SetHelpTag(value.toString());
        return true;
    }
    if (key == QLatin1String("DisablesChildren")) {
        SetDisablesChildren(value.toBool());
        return true;
    }
    if (key == QLatin1String("AllowFocus")) {
        if (mWidget && !value.toBool())
            mWidget->setFocusPolicy(Qt::NoFocus);
        return true;
    }
    // Settings of the original look that have no effect here.
    static const char* const ignored[] = {"AllowFocusRing", "AllowTabs", "AllowAutoDeactivate",
                                          "DoubleBuffer", "EraseBackground", "Transparent",
                                          "TabStop", "TabPanelIndex", "FontUnit", "DataField",
                                          "DataSource", "MacButtonStyle", "Composite"};
    for (const char* k : ignored)
        if (key == QLatin1String(k))
            return true;
    return false;
}

void Control::OnOpen()
{
    RaiseEvent(Open);
}

void Control::OnClose()
{
    RaiseEvent(Close);
}

void Control::OnGotFocus()
{
    RaiseEvent(GotFocus);
}

void Control::OnLostFocus()
{
    RaiseEvent(LostFocus);
}

bool Control::OnKeyDown(const QString& key)
{
    return RaiseEvent(KeyDown, key);
}

void Control::OnKeyUp(const QString& key)
{
    RaiseEvent(KeyUp, key);
}

bool Control::OnMouseDown(int x, int y)
{
    return RaiseEvent(MouseDown, x, y);
}

void Control::OnMouseUp(int x, int y)
{
    RaiseEvent(MouseUp, x, y);
}

void Control::OnMouseDrag(int x, int y)
{
    RaiseEvent(MouseDrag, x, y);
}

void Control::OnMouseMove(int x, int y)
{
    RaiseEvent(MouseMove, x, y);
}

void Control::OnMouseEnter()
{
    RaiseEvent(MouseEnter);
}

void Control::OnMouseExit()
{
    RaiseEvent(MouseExit);
}

bool Control::OnConstructContextualMenu(MenuItem& base, int x, int y)
{
    return RaiseEvent(ConstructContextualMenu, base, x, y);
}

bool Control::OnContextualMenuAction(MenuItem& item)
{
    return RaiseEvent(ContextualMenuAction, item);
}

void Control::OnEnableMenuItems()
{
    RaiseEvent(EnableMenuItems);
}

bool Control::IsEventImplemented(const QString& name) const
{
    // Searches from the newest declaration back, so a name a subclass redeclares answers for its
    // own handler; bound casts the stored pointer back to the declared std::function type and
    // tests whether it is empty.
    for (auto it = mEvents.rbegin(); it != mEvents.rend(); ++it)
        if (name == QLatin1String(it->name))
            return it->bound(it->handler);
    return false;
}

bool Control::ShowContextualMenu(int x, int y)
{
    // Each call builds a fresh root item for the handler to fill. A chosen item's own OnAction
    // runs first, and ContextualMenuAction sees the item only when that answers false. The result
    // is true once a menu was shown, even if nothing was chosen.
    MenuItem base;
    if (!OnConstructContextualMenu(base, x, y) || base.Count() == 0)
        return false;
    // The menu is placed in screen coordinates; without a widget the local point is used as it is.
    QPoint g = mWidget ? mWidget->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    MenuItem* chosen = base.PopUp(g.x(), g.y());
    if (chosen && !chosen->OnAction())
        OnContextualMenuAction(*chosen);
    return true;
}

void Control::WatchWidget(QWidget* widget)
{
    // mWidget already has this filter from attach, so only other widgets are hooked.
    if (widget && widget != mWidget)
        widget->installEventFilter(this);
}

bool Control::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the event so the watched widget never sees it; false lets it
    // through.
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !mWidget)
        return false;
    // Maps a point from a watched child widget into mWidget's coordinates, so handlers always get
    // control-local x, y.
    auto local = [&](QPoint p) { return w == mWidget ? p : w->mapTo(mWidget, p); };
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // A key one of its widgets left unaccepted reaches the next one up
        // too: the control hears it once.
        const quint64 delivery = KeyDelivery(event);
        // A delivery of 0 carries no identity and is always raised.
        if (delivery != 0 && delivery == mKeyDelivery)
            return false;
        mKeyDelivery = delivery;
        auto* k = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress)
            return Guarded([&] { return OnKeyDown(KeyText(*k)); });
        Guarded([&] { OnKeyUp(KeyText(*k)); });
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        // Only the left button can start a capture; right clicks reach the contextual menu through
        // the ContextMenu case.
        if (m->button() != Qt::LeftButton)
            return false;
        QPoint p = local(m->position().toPoint());
        bool captured = Guarded([&] { return OnMouseDown(p.x(), p.y()); });
        // mTracking remembers the capture, so the moves and the release that follow go to
        // MouseDrag and MouseUp and are kept from the widget.
        mTracking = captured;
        return captured;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        QPoint p = local(m->position().toPoint());
        if (mTracking) {
            Guarded([&] { OnMouseDrag(p.x(), p.y()); });
            return true;
        }
        Guarded([&] { OnMouseMove(p.x(), p.y()); });
        return false;
    }
    case QEvent::MouseButtonRelease: {
        // Any button's release ends a capture; a release with no capture passes through untouched.
        if (!mTracking)
            return false;
        mTracking = false;
        auto* m = static_cast<QMouseEvent*>(event);
        QPoint p = local(m->position().toPoint());
        Guarded([&] { OnMouseUp(p.x(), p.y()); });
        return true;
    }
    case QEvent::Enter:
        // Enter and Leave of watched child widgets are ignored; only mWidget's own raise
        // MouseEnter and MouseExit.
        if (w == mWidget)
            Guarded([&] { OnMouseEnter(); });
        return false;
    case QEvent::Leave:
        if (w == mWidget)
            Guarded([&] { OnMouseExit(); });
        return false;
    case QEvent::ContextMenu: {
        auto* c = static_cast<QContextMenuEvent*>(event);
        QPoint p = local(c->pos());
        // Consumed only when a menu was shown, so a control that offers none leaves the event to
        // the widget's own handling.
        return Guarded([&] { return ShowContextualMenu(p.x(), p.y()); });
    }
    default:
        return false;
    }
}

} // namespace fw

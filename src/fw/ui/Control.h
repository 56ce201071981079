#pragma once

// fw::Control: the base of every control.
//
// How to build on it
// ------------------
// * A control is a QObject that owns one QWidget (Widget()). Subclass it,
//   override CreateWidget(parent) to make your widget (a child of parent),
//   and give the class the properties it needs as Name()/SetName() pairs.
//   Layout tables name the class; its library registers a factory for it in
//   the library's one Register...Controls() function (fw/ui/StandardControls.h
//   for this layer), which main and each test main call:
//       fw::RegisterControlClass<Canvas>("Canvas");
//   (a ControlRecord may also carry its own factory in `make`).
// * Events, two halves:
//     - a protected virtual OnXxx() per event whose base raises the bound
//       handler, and so yields the default (false, nothing) when unbound.
//       A subclass that implements the event overrides OnXxx(); to pass the
//       event on to the window as well it calls the base OnXxx().
//     - a public std::function per event, named after the event, that the
//       window binds while it builds itself:
//           RecordBtn().Action = [this] { RecordBtn_Action(); };
//   The base OnXxx() is one line, fw::RaiseEvent(Xxx, args...)
//   (fw/ui/RaiseEvent.h). The constructor names each event the class adds,
//   DeclareEvent("Xxx", Xxx), so IsEventImplemented("Xxx") answers for it.
//   Handlers take no control argument: bind one lambda per member of a
//   control set and capture its index.
// * Change events (Action of check boxes, Change, TextChange) fire once per
//   actual change of the value, from the user or from code; setting the same
//   value fires nothing. Keep the value in the control and compare.
// * Anything that reaches your code from Qt (a signal, an event override)
//   must go through fw::Guarded(...) (fw/ui/Guard.h), which reports an
//   escaping exception in a message box and runs on. Code called from
//   program code needs no guard.
// * Geometry is in WINDOW coordinates (Left/Top), also inside panels and
//   canvases used as parents; fw converts. Mouse events give control-local
//   x, y. MouseDown answering true captures the mouse: MouseDrag and MouseUp
//   follow and the widget does not see the press.
// * Keys reach OnKeyDown as the framework's texts (fw/ui/Keys.h): Return
//   chr(13), Enter chr(3), Tab chr(9), Esc chr(27), Backspace chr(8),
//   Delete chr(127), arrows chr(28)..chr(31), Home 1, End 4, PageUp 11,
//   PageDown 12, else the typed text. OnKeyDown answering true swallows the
//   key. Tab is seen before the focus moves.
// * Focus is kept by the window: SetFocus()/ClearFocus() raise LostFocus on
//   the old control before they return, then GotFocus on the new one. Focus
//   changes from window activation or pop-ups raise nothing.
// * Menus: AddMenuHandler("EditSelectAll", fn) registers a handler that is in
//   reach while this control has the focus; OnEnableMenuItems() runs in the
//   enabling pass while it has the focus (look items up with
//   fw::FindMenuItem(name)). Menu shortcuts are matched before the focused
//   widget sees the key; when the item is disabled or no handler is in reach
//   the key goes on to the widget, so a QLineEdit keeps its own Ctrl+A/C/V.
// * Contextual menus: a right click raises OnConstructContextualMenu(base,x,y);
//   when it answers true and base has items, the user's choice (through
//   fw::ContextMenuService, so tests can choose) goes first to the item's own
//   Action, then to OnContextualMenuAction(item).
// * Settings from a layout table arrive in ApplySetting(key, value): handle
//   your keys, pass the rest to the base, answer false for unknown keys.
//   The table's text arrives in SetLayoutText().
// * Enabled is the control's own flag. Disabling a control disables the
//   controls placed in it as well (their own flags stay as they were, so a
//   drawn control keeps its own look); EnabledInWindow() answers both. A
//   control that is disabled either way loses the focus (LostFocus). A
//   drawn container that only shows itself disabled, such as a toolbar
//   while its window is inactive, sets DisablesChildren false (layout
//   setting "DisablesChildren") and the controls placed on it stay usable.
//   Containers other than drawn ones disable their widget, which Qt passes
//   on to what is placed in it whatever that flag says.

#include "fw/ui/MenuHandlers.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <vector>


namespace fw {

class MenuItem;
class Window;

struct EdgeLocks {
    bool left = true;
    bool top = true;
    bool right = false;
    bool bottom = false;
};

// Its menu handlers (MenuHandlers) are in reach while it has the focus.
class Control : public QObject, public MenuHandlers {
public:
    Control();
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    QString Name() const { return mName; }
    // -1 for a control that belongs to no control set.
    int Index() const { return mIndex; }
    fw::Window* TrueWindow() const { return mWindow; }
    // The control this one is placed in (a panel or canvas), or nullptr.
    Control* Parent() const { return mParent; }
    int PanelPage() const { return mPage; }
    QWidget* Widget() const { return mWidget; }

    // Window coordinates.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int v);
    void SetTop(int v);
    void SetWidth(int v);
    void SetHeight(int v);
    void SetBounds(int left, int top, int width, int height);

    EdgeLocks Locks() const { return mLocks; }
    void SetLocks(EdgeLocks locks) { mLocks = locks; }

    bool Enabled() const { return mEnabled; }
    virtual void SetEnabled(bool on);
    // The own flag and that of every enclosing container that passes it on.
    bool EnabledInWindow() const;
    bool DisablesChildren() const { return mDisablesChildren; }
    void SetDisablesChildren(bool on);
    // The control's own flag; a control in a hidden panel page keeps it.
    bool Visible() const { return mVisible; }
    virtual void SetVisible(bool on);
    QString HelpTag() const { return mHelpTag; }
    void SetHelpTag(const QString& tag);
    int TabIndex() const { return mTabIndex; }
    void SetTabIndex(int v) { mTabIndex = v; }

    QString TextFont() const { return mFontName; }
    void SetTextFont(const QString& name);
    double TextSize() const { return mFontSize; }
    void SetTextSize(double size);
    bool Bold() const { return mBold; }
    void SetBold(bool on);
    bool Italic() const { return mItalic; }
    void SetItalic(bool on);
    bool Underline() const { return mUnderline; }
    void SetUnderline(bool on);

    // Focus through the window, which raises LostFocus/GotFocus.
    void SetFocus();
    void ClearFocus();
    bool HasFocus() const;
    // Whether the control can hold the focus at all.
    virtual bool AcceptsFocus() const;

    void Refresh();
    void Invalidate() { Refresh(); }

    // Layout-table input.
    virtual void SetLayoutText(const QString& text);
    virtual bool ApplySetting(const QString& key, const QVariant& value);

    // Events that the window binds.
    std::function<void()> Open;
    std::function<void()> Close;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<bool(const QString& key)> KeyDown;
    std::function<void(const QString& key)> KeyUp;
    std::function<bool(int x, int y)> MouseDown;
    std::function<void(int x, int y)> MouseUp;
    std::function<void(int x, int y)> MouseDrag;
    std::function<void(int x, int y)> MouseMove;
    std::function<void()> MouseEnter;
    std::function<void()> MouseExit;
    std::function<bool(MenuItem& base, int x, int y)> ConstructContextualMenu;
    std::function<bool(MenuItem& item)> ContextualMenuAction;
    std::function<void()> EnableMenuItems;

    // Raised by fw; public so the window and the tests can raise them.
    virtual void OnOpen();
    virtual void OnClose();
    virtual void OnGotFocus();
    virtual void OnLostFocus();
    virtual bool OnKeyDown(const QString& key);
    virtual void OnKeyUp(const QString& key);
    virtual bool OnMouseDown(int x, int y);
    virtual void OnMouseUp(int x, int y);
    virtual void OnMouseDrag(int x, int y);
    virtual void OnMouseMove(int x, int y);
    virtual void OnMouseEnter();
    virtual void OnMouseExit();
    virtual bool OnConstructContextualMenu(MenuItem& base, int x, int y);
    virtual bool OnContextualMenuAction(MenuItem& item);
    virtual void OnEnableMenuItems();

    // Builds and runs the contextual menu at control-local x, y; false when
    // the control offered no menu.
    bool ShowContextualMenu(int x, int y);

    // Whether the event of that name, of this class or a base, has a handler
    // bound; false for a name the class does not declare.
    bool IsEventImplemented(const QString& name) const;

    // The control that owns a widget (or one of its ancestors), or nullptr.
    static Control* FromWidget(const QWidget* widget);

protected:
    // Whether no container disables this control.
    bool containersEnabled() const;
    // The state its widget takes: a drawn control keeps its widget on while
    // only its own flag is off, so what is placed on it stays usable.
    virtual bool WidgetEnabled() const { return EnabledInWindow(); }
    // Makes the control's widget as a child of parent.
    virtual QWidget* CreateWidget(QWidget* parent);
    // Where child controls placed on a page go; the widget itself by default.
    virtual QWidget* ContainerFor(int page);
    // Called after the widget exists and the control is registered.
    virtual void Attached() {}

    // Events of a child widget (a list's viewport, a combo box's editor) go
    // through the same handling, with x, y in the control's coordinates.
    void WatchWidget(QWidget* widget);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void ApplyFont();

    // Names an event for IsEventImplemented. Each class declares the events
    // it adds in its constructor; a later declaration of a name wins.
    template <class Signature>
    void DeclareEvent(const char* name, const std::function<Signature>& handler)
    {
        mEvents.push_back({name, &handler, [](const void* h) {
                               return bool(*static_cast<const std::function<Signature>*>(h));
                           }});
    }

private:
    friend class Window;
    void attach(fw::Window* window, Control* parent, int page, const QString& name, int index);
    QWidget* parentContainerWidget() const;
    QPoint containerOrigin() const;
    void applyWidgetEnabled();
    void applyEnabledToChildren();

    QString mName;
    int mIndex = -1;
    fw::Window* mWindow = nullptr;
    Control* mParent = nullptr;
    int mPage = 0;
    QPointer<QWidget> mWidget;
    EdgeLocks mLocks;
    bool mEnabled = true;
    bool mDisablesChildren = true;
    bool mVisible = true;
    QString mHelpTag;
    int mTabIndex = 0;
    QString mFontName = QStringLiteral("System");
    double mFontSize = 0;
    bool mBold = false;
    bool mItalic = false;
    bool mUnderline = false;
    bool mTracking = false;
    // The key delivery (KeyDelivery) last raised as KeyDown or KeyUp.
    quint64 mKeyDelivery = 0;
    struct DeclaredEvent {
        const char* name;
        const void* handler;
        bool (*bound)(const void* handler);
    };
    std::vector<DeclaredEvent> mEvents;
};

} // namespace fw

#pragma once

// fw::Window: a top-level window built from layout tables.
//
// A window is data plus handlers. Its window record and control records are
// tables handed to the constructor; a record states only what differs from
// the defaults in LayoutTable.h. The constructor builds the controls, so a
// subclass constructor finds them and binds its handlers there:
//
//     const fw::WindowLayout kWindow = {.title = "About", .width = 285, .height = 179,
//                                       .placement = fw::Window::kMainScreen};
//     const std::vector<fw::ControlRecord> kControls = {
//         {.name = "OK", .cls = "PushButton", .left = 195, .top = 147, .width = 70,
//          .height = 20, .text = "OK", .settings = {{"Default", true}}},
//     };
//
//     class AboutWindow : public fw::Window {
//     public:
//         AboutWindow() : fw::Window(kWindow, kControls)
//         {
//             Get<fw::PushButton>("OK").Action = [this] { Close(); };
//             AddMenuHandler("FileClose", [this] { return _FileClose_Action(); });
//         }
//         bool _FileClose_Action();
//     };
//
// Make windows with fw::New<MyWindow>(args...), never with plain new: after
// the constructors, New raises every control's Open in creation order, then
// the window's Open, and shows the window unless its record says it starts
// hidden. A dialog (a modal dialog, plain box or sheet) is not put on the
// screen while it is being made: a Show then (its record's or its Open
// handler's) waits for the first ShowModal/ShowModalWithin, which shows it
// once with its modality and parent set, or for the event loop if the code
// calls neither. Hiding and showing a window on its way to becoming modal
// can leave it withdrawn by the window manager. A window needing no
// handlers of its own is a plain fw::New<fw::Window>(record, controls). The
// application's window list keeps an open window alive; a closed window is
// released once nothing else holds it.
//
// Control classes named by the tables are registered once per library
// (fw::RegisterStandardControls(), RegisterDrawnControls(), ...), from main
// and from each test main.

#include "fw/core/Exceptions.h"
#include "fw/ui/LayoutTable.h"
#include "fw/ui/MenuHandlers.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

class QKeyEvent;
class QMenuBar;
class QTimer;
class QWidget;

namespace fw {

class Control;
class MenuBar;
class PushButton;

// Its menu handlers (MenuHandlers) are in reach while it is frontmost.
class Window : public QObject, public MenuHandlers, public std::enable_shared_from_this<Window> {
public:
    enum Types { kDocument = 0, kModalDialog = 1, kPlainBox = 2, kFloating = 3, kSheet = 8 };
    // Where the window first appears (fw::Placement).
    using enum Placement;

    // A window of the default record and no controls.
    Window();
    // Builds the window from its tables. Throws std::logic_error for a
    // record naming an unknown class or parent.
    explicit Window(WindowLayout window, const std::vector<ControlRecord>& controls = {});
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Raises the Open events and shows the window; called by fw::New.
    void Construct();

    QString Title() const;
    void SetTitle(const QString& title);
    int Type() const { return mLayout.type; }
    bool HasCloseBox() const { return mLayout.closeBox; }
    bool Resizable() const { return mLayout.resizable; }

    // Content area in screen coordinates; the menu bar lies outside it.
    int Left() const;
    int Top() const;
    int Width() const { return mContentSize.width(); }
    int Height() const { return mContentSize.height(); }
    void SetLeft(int v);
    void SetTop(int v);
    void SetWidth(int v);
    void SetHeight(int v);

    // Whether the frame is on the screen (a dialog's Show recorded while it
    // was being made is not, yet).
    bool Visible() const;
    // True from construction until the window has closed.
    bool IsOpen() const { return !mClosed; }
    bool IsModal() const;

    void Show();
    void Hide();
    // Makes the window belong to owner (a modeless window such as an about
    // box): it goes on the screen as the owner's transient, in front of it,
    // and when it closes while it has the keyboard, the owner gets the
    // keyboard. Set while the window is being made, before it is shown.
    void SetOwner(Window* owner);
    // Shows the window modally to the whole program, as the transient of
    // the window it was opened from (fw::GuiApplication), which gets the
    // keyboard back when it closes; returns after it has closed.
    void ShowModal();
    // Modal within parent (a window-modal dialog); returns after it has
    // closed. Meanwhile an activation of the parent (a click on it) passes
    // on to this window, which keeps the keyboard.
    void ShowModalWithin(Window* parent);
    // Raises CancelClose, then closes; false when the window refused.
    bool Close();
    // What the window system's close button does.
    void SystemClose();

    // Controls, found by name and index (-1: a control outside any set).
    // Get throws fw::NilObjectException for a missing control or another class.
    Control* FindControl(const QString& name, int index = -1) const;
    template <class T>
    T& Get(const QString& name, int index = -1) const
    {
        Control* c = FindControl(name, index);
        T* t = dynamic_cast<T*>(c);
        if (!t)
            throw NilObjectException(("No control " + name
                                      + (index >= 0 ? QStringLiteral("(%1)").arg(index) : QString())
                                      + " of the expected class")
                                         .toStdString());
        return *t;
    }
    const std::vector<Control*>& Controls() const { return mOrder; }
    int ControlCount() const { return int(mOrder.size()); }
    // Adds one control as a layout record describes it. After construction
    // the control's Open is raised at once.
    Control* AddControl(std::unique_ptr<Control> control, const ControlRecord& rec);
    // Makes the record's control (its factory or the class registry) and adds it.
    Control* AddControl(const ControlRecord& rec);

    // The control that has the logical focus, or nullptr.
    Control* Focus() const { return mFocus; }
    // Raises LostFocus on the focused control before returning.
    void ClearFocus();
    void SetFocusTo(Control* control);

    // The menu bar shown in this window (the application's unless set).
    void SetMenuBar(fw::MenuBar* bar);
    fw::MenuBar* WindowMenuBar() const { return mMenuBar; }

    // Buttons pressed by Return and Esc.
    void SetDefaultButton(PushButton* button);
    void SetCancelButton(PushButton* button);
    PushButton* DefaultButton() const { return mDefaultButton; }
    PushButton* CancelButton() const { return mCancelButton; }

    QWidget* Frame() const;
    QWidget* Content() const;

    // Events. Raised by fw; public so tests and the application can raise them.
    virtual void OnOpen() {}
    virtual void OnClose() {}
    // True refuses the close.
    virtual bool OnCancelClose(bool appQuitting)
    {
        (void)appQuitting;
        return false;
    }
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnEnableMenuItems() {}
    virtual bool OnKeyDown(const QString& key)
    {
        (void)key;
        return false;
    }
    virtual void OnResized() {}

    // Whether the window system has it as the active window (Activate
    // raised, Deactivate not yet).
    bool IsActive() const { return mActive; }

    // Used by the frame and the application.
    void HandleFrameKey(QKeyEvent* event);
    // The frame became, or stopped being, the active window: raises
    // Activate or Deactivate once per change, never while the window is
    // being built or after it has closed. When another window takes the
    // activation, the one that had it hears Deactivate before the new one
    // hears Activate. A loss to no window of the program is raised a moment
    // after that loss, and not at all when the window is active again by
    // then. A window blocked by one shown modally within it raises nothing
    // and passes the activation on to that window.
    void ActivationChanged(bool active);
    void NoteQtFocus(Control* control);
    void ContentResized(QSize oldSize, QSize newSize);
    void ForgetControl(Control* control);

private:
    friend class Application;
    void ensureFrame();
    void belongToOwner();
    void applyRecord();
    void applyFlags();
    void applyContentSize();
    void place();
    void closeNow();
    bool isDialogType() const;
    void settleDeactivation();
    void raiseOpenEvents();
    void updateTabOrder();
    void rebuildQMenuBar();

    WindowLayout mLayout;
    QSize mContentSize{300, 300};
    QSize mLaidOutSize;
    QPointer<QWidget> mFrame;
    QPointer<QWidget> mContent;
    QPointer<QMenuBar> mQMenuBar;
    fw::MenuBar* mMenuBar = nullptr;
    bool mMenuBarSet = false;
    std::vector<std::unique_ptr<Control>> mControls;
    std::vector<Control*> mOrder;
    Control* mFocus = nullptr;
    PushButton* mDefaultButton = nullptr;
    PushButton* mCancelButton = nullptr;
    Window* mModalParent = nullptr;
    QPointer<Window> mOwner;
    // Construct has begun; activation is raised once it has also returned.
    bool mConstructed = false;
    // Construct is running: a dialog's Show is recorded, not done.
    bool mConstructing = false;
    bool mShowPending = false;
    bool mActive = false;
    // Activation lost to no window of the program; Deactivate when it fires.
    QTimer* mSettleTimer = nullptr;
    bool mClosed = false;
    bool mPlaced = false;
    bool mShowingModal = false;
};

// Makes a window: construct, raise the Open events and show.
template <class W, class... Args>
std::shared_ptr<W> New(Args&&... args)
{
    auto w = std::make_shared<W>(std::forward<Args>(args)...);
    w->Construct();
    return w;
}

} // namespace fw

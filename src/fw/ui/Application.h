#pragma once

// fw::Application: the program's application object (one at a time). It
// delivers the launch events, keeps the window list in front-to-back order,
// carries the menu bar and dispatches menu commands, and is the event
// boundary: exceptions that reach it are reported and the program runs on.
//
// It is a plain object beside the QApplication (tests make their own
// QApplication); main() makes a GuiApplication, which also guards Qt's own
// event delivery.

#include "fw/core/FolderItem.h"
#include "fw/ui/Guard.h"
#include "fw/ui/MenuHandlers.h"

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QMenuBar;
class QWidget;

namespace fw {

class Control;
class MenuBar;
class MenuItem;
class Window;

// A QApplication whose event delivery is an exception boundary too. A
// modal window without a parent widget (fw's ShowModal, a message box, a
// dialog of Qt's own) goes on the screen as the transient of the window it
// was opened from, so that the window manager gives that window the
// keyboard back when it closes: the program's active window, or its
// topmost window on the screen when none is active (a message that follows
// a dialog that has closed).
class GuiApplication : public QApplication {
public:
    GuiApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void toFront(QWidget* window);
    void keepWithOpener(QWidget* window);
    // The program's top-level windows, the one shown or activated last
    // first.
    std::vector<QPointer<QWidget>> mStacking;
};

// Its menu handlers (MenuHandlers) are always in reach.
class Application : public QObject, public MenuHandlers {
public:
    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Instance();

    // Raises Open, then NewDocument when files is empty, else OpenDocument
    // for each file. Stops when a handler asked to quit.
    void Launch(const QStringList& files);
    // Runs the event loop unless a quit was asked for already; the exit code.
    int Run();
    // Raises the OpenDocument event with the file (possibly nil).
    void OpenDocument(const FolderItem& file);

    // Asks to quit: every window may refuse (CancelClose), then all close and
    // the event loop ends. Nothing runs the handlers again afterwards.
    void Quit();
    bool QuitRequested() const { return mQuitRequested; }
    // Lets the program run on after a quit request (tests).
    void ResetQuit() { mQuitRequested = false; }

    // Quit when the last window closes (a modal dialog's closing does not count).
    bool AllowAutoQuit = false;

    int MajorVersion = 0;
    int MinorVersion = 0;
    int BugVersion = 0;
    // 0 development, 1 alpha, 2 beta, 3 final.
    int StageCode = 0;
    int NonReleaseVersion = 0;
    QString ShortVersion;
    QString LongVersion;
    QString PackageInfo;

    // Pending events are not run from inside a handler: nothing re-enters.
    void DoEvents(int milliseconds = -1) { (void)milliseconds; }

    // Open windows, front to back (hidden ones included).
    int WindowCount() const { return int(mWindows.size()); }
    fw::Window* WindowAt(int index) const;
    // The frontmost visible window, or nullptr.
    fw::Window* FrontWindow() const;
    int VisibleWindowCount() const;

    // The application's menu bar (not owned).
    fw::MenuBar* MenuBar() const { return mMenuBar; }
    void SetMenuBar(fw::MenuBar* bar);
    // Builds a QMenuBar for a top-level widget over the bar's actions.
    QMenuBar* BuildQMenuBar(fw::MenuBar* bar, QWidget* parent);

    // The enabling pass: auto-enabled items on, the rest off, then the
    // EnableMenuItems of the application, the front window and its focused
    // control. Runs before a menu opens and before a shortcut is dispatched.
    void UpdateMenus();
    // Runs an item: its own Action, then the focused control's handler, the
    // front window's, the application's, then the item's default. True when
    // something handled it.
    bool DispatchMenu(MenuItem& item);
    // Finds the item whose shortcut matches a key press; nullptr for none.
    MenuItem* ShortcutItem(int key, Qt::KeyboardModifiers modifiers) const;
    // Runs the enabling pass and the item for a shortcut; false when the key
    // should go on to the focused widget.
    bool HandleShortcut(int key, Qt::KeyboardModifiers modifiers);

    // The plain window that carries the menu bar while the program runs on
    // with no other window: shown or hidden by the state alone, never while
    // a launch or open handler runs (it may still show a window), nor while
    // quitting.
    QWidget& MDIWindow();
    void UpdateMenuFrame();

    // Used by fw::Window.
    void AddWindow(const std::shared_ptr<fw::Window>& window);
    void BringToFront(fw::Window* window);
    void WindowClosed(fw::Window* window);
    void WindowVisibilityChanged();

    // Events, raised by fw.
    virtual void OnOpen() {}
    virtual void OnNewDocument() {}
    virtual void OnOpenDocument(const FolderItem& file) { (void)file; }
    virtual void OnEnableMenuItems() {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::shared_ptr<fw::Window>> mWindows;
    // Closed windows waiting to be released after the handler that closed them.
    std::vector<std::shared_ptr<fw::Window>> mClosedWindows;
    fw::MenuBar* mMenuBar = nullptr;
    QPointer<QWidget> mMenuFrame;
    QPointer<QMenuBar> mMenuFrameBar;
    bool mLaunched = false;
    // Launch and open handlers in progress.
    int mOpening = 0;
    bool mRunning = false;
    bool mQuitRequested = false;
    bool mQuitting = false;
    // The key delivery (KeyDelivery) last matched against the shortcuts.
    quint64 mShortcutDelivery = 0;
    // The quit and save-location services this object installs while it lives.
    struct InstalledServices;
    std::unique_ptr<InstalledServices> mServices;
};

// The application object also answers fw::RequestQuit (its Quit) and the
// store's save-location questions (the save dialog service) while it lives.

// The application's menu item of that name, or nullptr.
MenuItem* FindMenuItem(const QString& name);

} // namespace fw

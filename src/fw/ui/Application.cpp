#include "fw/ui/Application.h"

#include "fw/ui/Graphics.h"
#include "fw/ui/Keys.h"

#include "fw/core/MessageService.h"
#include "fw/core/QuitService.h"
#include "fw/core/SaveLocationService.h"
#include "fw/core/ServiceScope.h"
#include "fw/ui/Control.h"
#include "fw/ui/MenuBar.h"
#include "fw/ui/MenuItem.h"
#include "fw/ui/Services.h"
#include "fw/ui/Window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QMetaObject>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace fw {
namespace {

Application* gApp = nullptr;

// The plain window that carries the menu bar; closing it asks to quit.
class MenuFrame final : public QWidget {
public:
    MenuFrame()
    {
        setProperty("fwFrame", true);
        setWindowTitle(QCoreApplication::applicationName());
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        Guarded([] {
            if (Application* app = Application::Instance())
                app->Quit();
        });
    }
};

// The store asks where to save a backup through this; the save dialog answers.
class DialogSaveLocations final : public SaveLocationService {
public:
    FolderItem AskSaveLocation(const SaveLocationRequest& r) override { return SaveAsDialog(r); }
};

// fw::RequestQuit from code below the window layer asks the application.
class ApplicationQuit final : public QuitService {
public:
    void Quit() override
    {
        if (Application* app = Application::Instance())
            app->Quit();
    }
};

bool isFwWidget(const QWidget* w)
{
    const QWidget* top = w ? w->window() : nullptr;
    return top && top->property("fwFrame").toBool();
}

} // namespace

void ReportUnhandledException(const char* what)
{
    QString text = QStringLiteral("An unexpected error occurred and the last action was abandoned.");
    if (what && *what)
        text += QStringLiteral("\n\n") + QString::fromUtf8(what);
    MsgBox(text);
}

struct Application::InstalledServices {
    ApplicationQuit quit;
    DialogSaveLocations saveLocations;
    ServiceScope<QuitService> quitScope{quit};
    ServiceScope<SaveLocationService> saveLocationScope{saveLocations};
};

GuiApplication::GuiApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Menus and message boxes in the same face as the windows' "System".
    QApplication::setFont(Graphics::ResolveFont(QStringLiteral("System"), 0));
}

bool GuiApplication::notify(QObject* receiver, QEvent* event)
{
    const KeyDeliveryScope delivery(event);
    return Guarded([&] {
        // The window's logical focus follows the keyboard focus, whatever
        // moved it: mouse, Tab, code, or the window system giving it back
        // when the window becomes active again.
        if (event->type() == QEvent::FocusIn && receiver->isWidgetType()) {
            Control* c = Control::FromWidget(static_cast<QWidget*>(receiver));
            if (c && c->TrueWindow())
                c->TrueWindow()->NoteQtFocus(c);
        }
        auto* window = receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow()
                           ? static_cast<QWidget*>(receiver)
                           : nullptr;
        if (window && (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show))
            toFront(window);
        if (!window || event->type() != QEvent::Show)
            return QApplication::notify(receiver, event);
        const QPointer<QWidget> shown = window;
        const bool result = QApplication::notify(receiver, event);
        // Once the window has heard Show, which comes before it goes on the
        // screen: a dialog places itself as it hears Show (over its
        // transient parent when it has one), so it keeps the place it had.
        if (shown)
            keepWithOpener(shown);
        return result;
    });
}

// The window manager raises a window as it shows or activates it, so the
// program's windows stack in the order they last were.
void GuiApplication::toFront(QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Sheet && type != Qt::Tool)
        return; // pop-ups, tool tips and the like open no dialog
    std::erase_if(mStacking, [window](const QPointer<QWidget>& w) { return !w || w == window; });
    mStacking.insert(mStacking.begin(), window);
}

// A modal window without a parent widget (a dialog shown to the whole
// program, a message box) would be the transient of the program as a
// whole, and when it closes the window manager gives the keyboard to the
// window focused before it, which can be another program's. As the
// transient of the window it was opened from it hands the keyboard back
// there, as a dialog shown within its parent does.
void GuiApplication::keepWithOpener(QWidget* w)
{
    QWindow* window = w->windowHandle();
    if (w->windowModality() == Qt::NonModal || !window || window->transientParent())
        return;
    // Never itself, nor one of its own transients: that would be a loop.
    const auto canOpen = [w, window](const QWidget* opener) {
        return opener && opener != w && opener->isVisible() && opener->windowHandle()
               && !window->isAncestorOf(opener->windowHandle(), QWindow::IncludeTransients);
    };
    // The program's active window; or, when none is (the dialog it came
    // from has just closed and gone, or another program has the keyboard),
    // the program's topmost window on the screen.
    QWidget* opener = QApplication::activeWindow();
    if (!canOpen(opener)) {
        const auto top = std::find_if(mStacking.begin(), mStacking.end(),
                                      [&](const QPointer<QWidget>& s) { return canOpen(s); });
        opener = top != mStacking.end() ? top->data() : nullptr;
    }
    if (opener)
        window->setTransientParent(opener->windowHandle());
}

Application::Application()
{
    gApp = this;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    mServices = std::make_unique<InstalledServices>();
}

Application::~Application()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    auto windows = std::move(mWindows);
    mWindows.clear();
    windows.clear();
    auto closed = std::move(mClosedWindows);
    mClosedWindows.clear();
    closed.clear();
    if (QCoreApplication::instance())
        delete mMenuFrame.data();
    if (gApp == this)
        gApp = nullptr;
}

Application* Application::Instance()
{
    return gApp;
}

void Application::Launch(const QStringList& files)
{
    mLaunched = true;
    {
        const QScopedValueRollback<int> opening(mOpening, mOpening + 1);
        Guarded([this] { OnOpen(); });
        if (!mQuitRequested) {
            if (files.isEmpty()) {
                Guarded([this] { OnNewDocument(); });
            } else {
                for (const QString& f : files) {
                    if (mQuitRequested)
                        break;
                    OpenDocument(FolderItem(f));
                }
            }
        }
    }
    UpdateMenuFrame();
}

int Application::Run()
{
    UpdateMenuFrame();
    if (mQuitRequested)
        return 0;
    mRunning = true;
    int rc = QCoreApplication::exec();
    mRunning = false;
    return rc;
}

void Application::OpenDocument(const FolderItem& file)
{
    {
        const QScopedValueRollback<int> opening(mOpening, mOpening + 1);
        Guarded([&] { OnOpenDocument(file); });
    }
    UpdateMenuFrame();
}

void Application::Quit()
{
    if (mQuitting || mQuitRequested)
        return;
    mQuitting = true;
    // Front to back; each window may refuse, which ends the quit.
    auto snapshot = mWindows;
    for (const auto& w : snapshot) {
        if (!w->IsOpen())
            continue;
        bool refused = Guarded([&] { return w->OnCancelClose(true); });
        if (refused) {
            mQuitting = false;
            UpdateMenuFrame();
            return;
        }
        w->closeNow();
    }
    mQuitting = false;
    mQuitRequested = true;
    if (mMenuFrame)
        mMenuFrame->hide();
    if (mRunning)
        QCoreApplication::exit(0);
}

Window* Application::WindowAt(int index) const
{
    if (index < 0 || index >= WindowCount())
        return nullptr;
    return mWindows[size_t(index)].get();
}

Window* Application::FrontWindow() const
{
    for (const auto& w : mWindows)
        if (w->IsOpen() && w->Visible())
            return w.get();
    return nullptr;
}

int Application::VisibleWindowCount() const
{
    return int(std::count_if(mWindows.begin(), mWindows.end(),
                             [](const auto& w) { return w->IsOpen() && w->Visible(); }));
}

void Application::SetMenuBar(fw::MenuBar* bar)
{
    mMenuBar = bar;
    if (mMenuFrameBar) {
        delete mMenuFrameBar.data();
        mMenuFrameBar = nullptr;
    }
    if (mMenuFrame && bar) {
        mMenuFrameBar = BuildQMenuBar(bar, mMenuFrame);
        static_cast<QVBoxLayout*>(mMenuFrame->layout())->setMenuBar(mMenuFrameBar);
    }
}

QMenuBar* Application::BuildQMenuBar(fw::MenuBar* bar, QWidget* parent)
{
    auto* qbar = new QMenuBar(parent);
    qbar->setNativeMenuBar(false);
    if (bar) {
        for (int i = 0; i < bar->Count(); ++i) {
            MenuItem* menu = bar->Item(i);
            if (menu->Count() > 0)
                qbar->addMenu(menu->QtMenu());
            else
                qbar->addAction(menu->QtAction());
        }
    }
    return qbar;
}

void Application::UpdateMenus()
{
    Window* front = FrontWindow();
    // While a modal window is in front only it and its focused control
    // enable items.
    bool modal = front && front->IsModal();
    if (mMenuBar) {
        mMenuBar->ForEach([&](MenuItem& m) {
            if (m.Count() > 0)
                return;
            m.SetEnabled(m.AutoEnabled() && !modal);
            m.OnEnableMenu();
        });
    }
    if (!modal)
        OnEnableMenuItems();
    if (front) {
        front->OnEnableMenuItems();
        if (Control* focus = front->Focus())
            focus->OnEnableMenuItems();
    }
}

bool Application::DispatchMenu(MenuItem& item)
{
    if (item.OnAction())
        return true;
    const QString name = item.Name();
    if (Window* front = FrontWindow()) {
        if (Control* focus = front->Focus())
            if (focus->HandleMenu(name))
                return true;
        if (front->HandleMenu(name))
            return true;
        if (front->IsModal())
            return false;
    }
    if (HandleMenu(name))
        return true;
    return item.DefaultAction();
}

MenuItem* Application::ShortcutItem(int key, Qt::KeyboardModifiers modifiers) const
{
    if (!mMenuBar || key == 0 || key == Qt::Key_unknown)
        return nullptr;
    modifiers &= ~Qt::KeypadModifier;
    MenuItem* found = nullptr;
    mMenuBar->ForEach([&](MenuItem& m) {
        if (found || m.Count() > 0 || m.KeyboardShortcut().isEmpty() || !m.Visible())
            return;
        QKeySequence seq(m.KeyboardShortcut(), QKeySequence::PortableText);
        if (seq.isEmpty())
            return;
        QKeyCombination combo = seq[0];
        if (int(combo.key()) != key)
            return;
        Qt::KeyboardModifiers want = combo.keyboardModifiers();
        bool symbol = key < 0x100 && !QChar(key).isLetterOrNumber();
        // A shifted symbol ("Ctrl+?") arrives with Shift held.
        if (modifiers == want || (symbol && (modifiers & ~Qt::ShiftModifier) == want))
            found = &m;
    });
    return found;
}

bool Application::HandleShortcut(int key, Qt::KeyboardModifiers modifiers)
{
    MenuItem* item = ShortcutItem(key, modifiers);
    if (!item)
        return false;
    UpdateMenus();
    if (!item->Enabled())
        return false;
    return DispatchMenu(*item);
}

QWidget& Application::MDIWindow()
{
    if (!mMenuFrame) {
        mMenuFrame = new MenuFrame;
        mMenuFrame->setGeometry(25, 25, 640, 480);
        if (mMenuBar) {
            mMenuFrameBar = BuildQMenuBar(mMenuBar, mMenuFrame);
            static_cast<QVBoxLayout*>(mMenuFrame->layout())->setMenuBar(mMenuFrameBar);
        }
    }
    return *mMenuFrame;
}

void Application::UpdateMenuFrame()
{
    // Only while the program runs on with no window: not while a launch or
    // open handler may still show one, nor on the way out.
    bool wanted = mLaunched && mOpening == 0 && !mQuitting && !mQuitRequested && mMenuBar
                  && VisibleWindowCount() == 0;
    if (wanted)
        MDIWindow().show();
    else if (mMenuFrame)
        mMenuFrame->hide();
}

void Application::AddWindow(const std::shared_ptr<Window>& window)
{
    if (std::find(mWindows.begin(), mWindows.end(), window) == mWindows.end())
        mWindows.push_back(window);
}

void Application::BringToFront(Window* window)
{
    auto it = std::find_if(mWindows.begin(), mWindows.end(),
                           [&](const auto& w) { return w.get() == window; });
    if (it != mWindows.end() && it != mWindows.begin()) {
        auto keep = *it;
        mWindows.erase(it);
        mWindows.insert(mWindows.begin(), keep);
    }
    WindowVisibilityChanged();
}

void Application::WindowVisibilityChanged()
{
    UpdateMenuFrame();
}

void Application::WindowClosed(Window* window)
{
    auto it = std::find_if(mWindows.begin(), mWindows.end(),
                           [&](const auto& w) { return w.get() == window; });
    if (it != mWindows.end()) {
        // Released once the handler that closed it has returned, and at the
        // latest when the application object goes: a window released while
        // Qt tears down its posted events would deadlock in its destructor.
        mClosedWindows.push_back(*it);
        mWindows.erase(it);
        QMetaObject::invokeMethod(
            this,
            [this] {
                auto closed = std::move(mClosedWindows);
                mClosedWindows.clear();
            },
            Qt::QueuedConnection);
    }
    // A dialog closing (an answered prompt) never ends the program. The
    // quit is decided before the frame window, which then stays hidden.
    if (AllowAutoQuit && !window->isDialogType() && !mQuitting && VisibleWindowCount() == 0)
        Quit();
    WindowVisibilityChanged();
}

bool Application::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        // Qt hands an unaccepted key on to each parent; match it once, at
        // the first widget that receives it.
        const quint64 delivery = KeyDelivery(event);
        if (delivery != 0 && delivery == mShortcutDelivery)
            return false;
        mShortcutDelivery = delivery;
        if (!isFwWidget(w))
            return false;
        auto* k = static_cast<QKeyEvent*>(event);
        return Guarded([&] { return HandleShortcut(k->key(), k->modifiers()); });
    }
    default:
        return false;
    }
}

MenuItem* FindMenuItem(const QString& name)
{
    Application* app = Application::Instance();
    if (!app || !app->MenuBar())
        return nullptr;
    return app->MenuBar()->FindItem(name);
}

} // namespace fw

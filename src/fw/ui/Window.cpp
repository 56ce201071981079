#include "fw/ui/Window.h"

#include "fw/ui/Application.h"
#include "fw/ui/Control.h"
#include "fw/ui/ControlRegistry.h"
#include "fw/ui/Guard.h"
#include "fw/ui/Keys.h"
#include "fw/ui/MenuBar.h"
#include "fw/ui/PushButton.h"
#include "fw/ui/Services.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>

namespace fw {
namespace {

// The fw window that has heard Activate and not yet Deactivate.
QPointer<Window> gActiveWindow;
constexpr int kDeactivationSettleMs = 100;

// The window shown modally within the top-level window, or within one
// shown modally within it in turn: the one that should have the keyboard.
// Qt passes the activation of a blocked window on to an application-modal
// dialog, but not to one modal within its parent.
QWidget* modalWithin(const QWidget* top)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == top || !w->isVisible() || w->windowModality() != Qt::WindowModal)
            continue;
        if (QWidget* parent = w->parentWidget(); parent && parent->window() == top) {
            QWidget* deeper = modalWithin(w);
            return deeper ? deeper : w;
        }
    }
    return nullptr;
}

// Gives the top-level window the keyboard at once. On X the request goes
// to the server at its own current time: Qt stamps it with the last time it
// has heard of, which can be older than the window manager's last change of
// the focus, and the server then ignores it.
void giveKeyboardTo(QWidget* top)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) {
        top->activateWindow();
        return;
    }
    xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, xcb_window_t(top->winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(x11->connection());
}

class WindowFrame final : public QWidget {
public:
    explicit WindowFrame(Window* window) : mWindow(window)
    {
        setProperty("fwFrame", true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    void Detach() { mWindow = nullptr; }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // fw decides; the frame only hides when the window has closed.
        e->ignore();
        if (mWindow)
            Guarded([this] { mWindow->SystemClose(); });
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (mWindow)
            mWindow->HandleFrameKey(e);
        else
            e->ignore();
    }
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::ActivationChange && mWindow)
            mWindow->ActivationChanged(isActiveWindow());
        QWidget::changeEvent(e);
    }

private:
    Window* mWindow;
};

class ContentWidget final : public QWidget {
public:
    ContentWidget(Window* window, QWidget* parent) : QWidget(parent), mWindow(window) {}
    void Detach() { mWindow = nullptr; }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (mWindow)
            Guarded([&] { mWindow->ContentResized(e->oldSize(), e->size()); });
    }

private:
    Window* mWindow;
};

class StandardRunner final : public ModalRunner {
public:
    void Run(Window& window) override;
};

} // namespace

// Spins a local event loop until the window closes.
void StandardRunner::Run(Window& window)
{
    if (!window.IsOpen())
        return;
    QEventLoop loop;
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window.setProperty("fwModalLoop", QVariant::fromValue<void*>(&loop));
    loop.exec();
    window.setProperty("fwModalLoop", QVariant());
}

ModalRunner& StandardModalRunner()
{
    static StandardRunner runner;
    return runner;
}

Window::Window() = default;

Window::Window(WindowLayout window, const std::vector<ControlRecord>& controls)
    : mLayout(std::move(window))
{
    try {
        applyRecord();
        for (const ControlRecord& rec : controls)
            AddControl(rec);
    } catch (...) {
        // No destructor runs for a constructor that throws.
        mOrder.clear();
        mControls.clear();
        delete mFrame.data();
        throw;
    }
}

Window::~Window()
{
    if (auto* f = static_cast<WindowFrame*>(mFrame.data()))
        f->Detach();
    if (auto* c = static_cast<ContentWidget*>(mContent.data()))
        c->Detach();
    mFocus = nullptr;
    mDefaultButton = nullptr;
    mCancelButton = nullptr;
    mOrder.clear();
    mControls.clear();
    // While the application object goes, it deletes the remaining frames itself.
    if (QCoreApplication::instance() && !QCoreApplication::closingDown())
        delete mFrame.data();
}

void Window::ensureFrame()
{
    if (mFrame)
        return;
    auto* frame = new WindowFrame(this);
    mFrame = frame;
    auto* content = new ContentWidget(this, frame);
    mContent = content;
    frame->layout()->addWidget(content);
    applyFlags();
    applyContentSize();
}

QWidget* Window::Frame() const
{
    const_cast<Window*>(this)->ensureFrame();
    return mFrame;
}

QWidget* Window::Content() const
{
    const_cast<Window*>(this)->ensureFrame();
    return mContent;
}

void Window::Construct()
{
    if (mConstructed)
        return;
    ensureFrame();
    if (mLayout.type == kDocument && mLayout.menuBarVisible && !mMenuBarSet) {
        if (Application* app = Application::Instance(); app && app->MenuBar())
            SetMenuBar(app->MenuBar());
    }
    updateTabOrder();
    Application* app = Application::Instance();
    std::shared_ptr<Window> self = weak_from_this().lock();
    if (app && self)
        app->AddWindow(self);
    mConstructed = true;
    mConstructing = true;
    mLaidOutSize = mContentSize;
    try {
        raiseOpenEvents();
    } catch (...) {
        mConstructing = false;
        mShowPending = false;
        mClosed = true;
        if (mFrame)
            mFrame->hide();
        if (app)
            app->WindowClosed(this);
        throw;
    }
    if (mLayout.visible && !mClosed)
        Show();
    mConstructing = false;
    // A dialog the code that made it neither shows modally nor hides goes
    // on the screen from the event loop.
    if (mShowPending)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (mShowPending)
                    Show();
            },
            Qt::QueuedConnection);
    // Activation that came while it was being built is raised from the
    // event loop, after the code that made the window has set it up.
    if (mFrame && mFrame->isActiveWindow())
        QMetaObject::invokeMethod(
            this, [this] { ActivationChanged(mFrame && mFrame->isActiveWindow()); },
            Qt::QueuedConnection);
}

void Window::ActivationChanged(bool active)
{
    const bool settling = mSettleTimer && mSettleTimer->isActive();
    if (active && mFrame) {
        // A click on a window that a dialog blocks, or the window system's
        // own choice: the keyboard belongs to the dialog.
        if (QWidget* modal = modalWithin(mFrame)) {
            modal->activateWindow();
            return;
        }
    }
    if (active) {
        if (settling) {
            // Back before the loss settled: for the person nothing changed.
            mSettleTimer->stop();
            return;
        }
        if (mActive || !mConstructed || mConstructing || mClosed || !Visible())
            return;
        // Qt tells the new window before the old one, unless the old one
        // lost the activation to no window first; either way the old one
        // hears Deactivate first.
        if (gActiveWindow && gActiveWindow != this)
            gActiveWindow->settleDeactivation();
        mActive = true;
        gActiveWindow = this;
        if (Application* app = Application::Instance())
            app->BringToFront(this);
        Guarded([this] { OnActivate(); });
        return;
    }
    if (!mActive || settling)
        return;
    // Another window of the program took the activation: a real change. A
    // pop-up list or menu belongs to the window that opened it, and a
    // window this one blocks hands the activation straight back.
    QWidget* now = QApplication::activeWindow();
    if (now && now != mFrame && now->windowType() != Qt::Popup && modalWithin(now) != mFrame) {
        settleDeactivation();
        return;
    }
    // No window of the program is active, or a pop-up is. Under load the
    // window system can take the activation away for a moment and give it
    // straight back (Qt can hand it to a pop-up list that has just closed,
    // when it learns late of the list's keyboard grab); Deactivate waits to
    // see which it is. Each loss waits its own full time.
    if (!mSettleTimer) {
        mSettleTimer = new QTimer(this);
        mSettleTimer->setSingleShot(true);
        mSettleTimer->setInterval(kDeactivationSettleMs);
        connect(mSettleTimer, &QTimer::timeout, this, [this] { settleDeactivation(); });
    }
    mSettleTimer->start();
}

void Window::settleDeactivation()
{
    if (mSettleTimer)
        mSettleTimer->stop();
    if (!mActive)
        return;
    mActive = false;
    if (gActiveWindow == this)
        gActiveWindow = nullptr;
    if (!mClosed)
        Guarded([this] { OnDeactivate(); });
}

void Window::raiseOpenEvents()
{
    // Controls made by an Open handler raise their own Open when added.
    std::vector<Control*> order = mOrder;
    for (Control* c : order)
        c->OnOpen();
    OnOpen();
}

void Window::applyRecord()
{
    mContentSize = QSize(mLayout.width, mLayout.height);
    ensureFrame();
    mFrame->setWindowTitle(mLayout.title);
    if (mLayout.hasBackgroundColor) {
        QPalette p = mContent->palette();
        p.setColor(QPalette::Window, mLayout.backgroundColor);
        mContent->setPalette(p);
        mContent->setAutoFillBackground(true);
    }
    applyFlags();
    applyContentSize();
}

void Window::applyFlags()
{
    if (!mFrame)
        return;
    Qt::WindowFlags f;
    switch (mLayout.type) {
    case kModalDialog:
    case kSheet:
        f = Qt::Dialog;
        break;
    case kPlainBox:
        f = Qt::Dialog | Qt::FramelessWindowHint;
        break;
    case kFloating:
        f = Qt::Tool;
        break;
    default:
        // The window system takes a window for another's transient only
        // when it is a dialog.
        f = mOwner ? Qt::Dialog : Qt::Window;
        break;
    }
    if (mLayout.type != kPlainBox) {
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
        if (mLayout.closeBox)
            f |= Qt::WindowCloseButtonHint;
        if (mLayout.minimizeBox)
            f |= Qt::WindowMinimizeButtonHint;
        if (mLayout.maximizeBox)
            f |= Qt::WindowMaximizeButtonHint;
    }
    bool wasVisible = mFrame->isVisible();
    mFrame->setWindowFlags(f);
    if (wasVisible)
        mFrame->show();
}

void Window::applyContentSize()
{
    if (!mContent)
        return;
    auto* layout = mFrame->layout();
    if (mLayout.resizable) {
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
        mContent->setMinimumSize(mLayout.minWidth, mLayout.minHeight);
        mContent->setMaximumSize(mLayout.maxWidth, mLayout.maxHeight);
        int bar = mQMenuBar ? mQMenuBar->sizeHint().height() : 0;
        mContent->resize(mContentSize);
        mFrame->resize(mContentSize.width(), mContentSize.height() + bar);
    } else {
        layout->setSizeConstraint(QLayout::SetFixedSize);
        mContent->setFixedSize(mContentSize);
    }
    layout->activate();
}

QString Window::Title() const
{
    return mFrame ? mFrame->windowTitle() : mLayout.title;
}

void Window::SetTitle(const QString& title)
{
    mLayout.title = title;
    Frame()->setWindowTitle(title);
}

int Window::Left() const
{
    return Frame()->geometry().x();
}

int Window::Top() const
{
    int bar = mQMenuBar ? mQMenuBar->height() : 0;
    return Frame()->geometry().y() + bar;
}

void Window::SetLeft(int v)
{
    QRect g = Frame()->geometry();
    g.moveLeft(v);
    mFrame->setGeometry(g);
    mPlaced = true;
}

void Window::SetTop(int v)
{
    int bar = mQMenuBar ? mQMenuBar->height() : 0;
    QRect g = Frame()->geometry();
    g.moveTop(v - bar);
    mFrame->setGeometry(g);
    mPlaced = true;
}

void Window::SetWidth(int v)
{
    mContentSize.setWidth(v);
    applyContentSize();
    ContentResized(QSize(), mContentSize);
}

void Window::SetHeight(int v)
{
    mContentSize.setHeight(v);
    applyContentSize();
    ContentResized(QSize(), mContentSize);
}

bool Window::Visible() const
{
    return mFrame && mFrame->isVisible();
}

bool Window::IsModal() const
{
    return mShowingModal;
}

bool Window::isDialogType() const
{
    return mLayout.type == kModalDialog || mLayout.type == kPlainBox || mLayout.type == kSheet;
}

void Window::place()
{
    QWidget* f = Frame();
    f->layout()->activate();
    QSize size = f->size().expandedTo(f->sizeHint());
    QRect area;
    if (QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    switch (mLayout.placement) {
    case kParentWindow: {
        Window* parent = mModalParent;
        if (!parent)
            if (Application* app = Application::Instance())
                parent = app->FrontWindow();
        if (parent && parent != this && parent->mFrame) {
            QRect pg = parent->mFrame->geometry();
            f->setGeometry(QRect(QPoint(pg.x() + (pg.width() - size.width()) / 2,
                                        pg.y() + (pg.height() - size.height()) / 2),
                                 size));
        }
        break;
    }
    case kMainScreen:
        f->setGeometry(QRect(QPoint(area.x() + (area.width() - size.width()) / 2,
                                    area.y() + (area.height() - size.height()) / 2),
                             size));
        break;
    case kAlertPosition:
        f->setGeometry(QRect(QPoint(area.x() + (area.width() - size.width()) / 2,
                                    area.y() + (area.height() - size.height()) / 3),
                             size));
        break;
    case kDefaultPlacement:
        break;
    }
}

void Window::Show()
{
    if (mClosed)
        return;
    if (mConstructing && !mShowingModal && isDialogType()) {
        mShowPending = true;
        return;
    }
    mShowPending = false;
    QWidget* f = Frame();
    if (!mPlaced) {
        place();
        mPlaced = true;
    }
    if (!f->isVisible())
        belongToOwner();
    f->show();
    // The offscreen platform (tests) cannot raise and says so.
    static const bool canRaise = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (canRaise)
        f->raise();
    f->activateWindow();
    // In front of the application's list at once; Activate waits for the
    // window system to make it the active window.
    if (Application* app = Application::Instance())
        app->BringToFront(this);
}

void Window::SetOwner(Window* owner)
{
    mOwner = owner;
    applyFlags();
}

// The window system learns whose transient a window is as it maps it.
void Window::belongToOwner()
{
    QWidget* owner = mOwner && mOwner->IsOpen() ? mOwner->mFrame.data() : nullptr;
    if (!owner || !owner->windowHandle())
        return;
    mFrame->winId(); // makes its QWindow
    mFrame->windowHandle()->setTransientParent(owner->windowHandle());
}

void Window::Hide()
{
    mShowPending = false;
    if (!mFrame)
        return;
    mFrame->hide();
    if (Application* app = Application::Instance())
        app->WindowVisibilityChanged();
}

void Window::ShowModal()
{
    if (mClosed)
        return;
    std::shared_ptr<Window> keep = weak_from_this().lock();
    QWidget* f = Frame();
    const Qt::WindowModality modality = mModalParent ? Qt::WindowModal : Qt::ApplicationModal;
    if (f->windowModality() != modality) {
        // Qt takes a new modality only while the window is hidden; a dialog
        // is still hidden here, as it was never shown while being made.
        if (f->isVisible())
            f->hide();
        f->setWindowModality(modality);
    }
    mShowingModal = true;
    Show();
    ModalRunner::Current().Run(*this);
    mShowingModal = false;
}

void Window::ShowModalWithin(Window* parent)
{
    if (mClosed)
        return;
    if (parent && parent != this && parent->IsOpen()) {
        mModalParent = parent;
        QWidget* f = Frame();
        // Reparenting hides a shown window; a dialog is not shown yet.
        if (f->parentWidget() != parent->Frame())
            f->setParent(parent->Frame(), f->windowFlags());
    }
    ShowModal();
}

bool Window::Close()
{
    if (mClosed)
        return true;
    if (OnCancelClose(false))
        return false;
    closeNow();
    return true;
}

void Window::SystemClose()
{
    if (mClosed)
        return;
    if (!mLayout.closeBox && mCancelButton && mCancelButton->EnabledInWindow() && mCancelButton->Visible()) {
        // No close box: the system's close takes the window's Cancel path.
        mCancelButton->Push();
        return;
    }
    Close();
}

void Window::closeNow()
{
    if (mClosed)
        return;
    mClosed = true;
    std::shared_ptr<Window> keep = weak_from_this().lock();
    std::vector<Control*> order = mOrder;
    for (Control* c : order)
        Guarded([c] { c->OnClose(); });
    Guarded([this] { OnClose(); });
    mFocus = nullptr;
    mActive = false;
    mShowPending = false;
    if (mSettleTimer)
        mSettleTimer->stop();
    if (gActiveWindow == this)
        gActiveWindow = nullptr;
    // The window manager would give the keyboard to the window focused
    // before, which can be another program's; a window that belongs to
    // another hands it over itself, before it goes. When another program
    // has the keyboard, it keeps it.
    if (mOwner && mOwner->IsOpen() && mOwner->Visible() && mFrame && mFrame->isActiveWindow())
        giveKeyboardTo(mOwner->mFrame);
    if (mFrame)
        mFrame->hide();
    QVariant loop = property("fwModalLoop");
    if (loop.isValid())
        static_cast<QEventLoop*>(loop.value<void*>())->quit();
    if (Application* app = Application::Instance())
        app->WindowClosed(this);
}

Control* Window::FindControl(const QString& name, int index) const
{
    for (Control* c : mOrder)
        if (c->Name() == name && c->Index() == index)
            return c;
    if (index == -1)
        for (Control* c : mOrder)
            if (c->Name() == name)
                return c;
    return nullptr;
}

Control* Window::AddControl(const ControlRecord& rec)
{
    std::unique_ptr<Control> c = rec.make ? rec.make() : MakeControl(rec.cls);
    if (!c)
        throw std::logic_error(("Unknown control class \"" + rec.cls + "\" for " + rec.name)
                                   .toStdString());
    return AddControl(std::move(c), rec);
}

Control* Window::AddControl(std::unique_ptr<Control> control, const ControlRecord& rec)
{
    ensureFrame();
    Control* parent = nullptr;
    if (!rec.parent.isEmpty()) {
        parent = FindControl(rec.parent);
        if (!parent)
            throw std::logic_error(
                ("No parent control \"" + rec.parent + "\" for " + rec.name).toStdString());
    }
    Control* c = control.get();
    mControls.push_back(std::move(control));
    mOrder.push_back(c);
    c->attach(this, parent, rec.page, rec.name, rec.index);
    c->SetLocks(rec.locks);
    c->SetTabIndex(rec.tabIndex);
    c->SetBounds(rec.left, rec.top, rec.width, rec.height);
    c->mFontName = rec.font;
    c->mFontSize = rec.fontSize;
    c->mBold = rec.bold;
    c->mItalic = rec.italic;
    c->mUnderline = rec.underline;
    c->ApplyFont();
    c->SetHelpTag(rec.helpTag);
    c->SetLayoutText(rec.text);
    for (const auto& [key, value] : rec.settings)
        if (!c->ApplySetting(key, value))
            qWarning("fw: control %s ignores the setting %s", qPrintable(rec.name),
                     qPrintable(key));
    c->SetEnabled(rec.enabled);
    c->SetVisible(rec.visible);
    if (mConstructed) {
        updateTabOrder();
        c->OnOpen();
    }
    return c;
}

void Window::ForgetControl(Control* control)
{
    if (mFocus == control)
        mFocus = nullptr;
    if (static_cast<Control*>(mDefaultButton) == control)
        mDefaultButton = nullptr;
    if (static_cast<Control*>(mCancelButton) == control)
        mCancelButton = nullptr;
}

void Window::updateTabOrder()
{
    std::vector<Control*> chain;
    std::function<void(Control*)> walk = [&](Control* parent) {
        std::vector<Control*> kids;
        for (Control* c : mOrder)
            if (c->Parent() == parent)
                kids.push_back(c);
        std::stable_sort(kids.begin(), kids.end(),
                         [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
        for (Control* c : kids) {
            chain.push_back(c);
            walk(c);
        }
    };
    walk(nullptr);
    QWidget* prev = nullptr;
    for (Control* c : chain) {
        QWidget* w = c->Widget();
        if (!w || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (prev)
            QWidget::setTabOrder(prev, w);
        prev = w;
    }
}

void Window::ClearFocus()
{
    Control* old = mFocus;
    mFocus = nullptr;
    if (!old)
        return;
    // Qt's focus goes too, also in a window that is not active now, where
    // the control holds it only as the focus the window will give back.
    if (QWidget* w = old->Widget()) {
        QWidget* held = w->window()->focusWidget();
        if (held && (held == w || w->isAncestorOf(held)))
            held->clearFocus();
    }
    old->OnLostFocus();
}

void Window::SetFocusTo(Control* control)
{
    if (control == mFocus)
        return;
    if (!control) {
        ClearFocus();
        return;
    }
    Control* old = mFocus;
    mFocus = control;
    if (old)
        old->OnLostFocus();
    if (mFocus != control)
        return; // a LostFocus handler moved the focus elsewhere
    if (QWidget* w = control->Widget(); w && !w->hasFocus())
        w->setFocus(Qt::OtherFocusReason);
    control->OnGotFocus();
}

void Window::NoteQtFocus(Control* control)
{
    if (mClosed || control == mFocus)
        return;
    SetFocusTo(control);
}

void Window::SetMenuBar(fw::MenuBar* bar)
{
    ensureFrame();
    mMenuBarSet = true;
    mMenuBar = bar;
    rebuildQMenuBar();
}

void Window::rebuildQMenuBar()
{
    if (mQMenuBar) {
        delete mQMenuBar.data();
        mQMenuBar = nullptr;
    }
    auto* layout = static_cast<QVBoxLayout*>(mFrame->layout());
    if (mMenuBar && mLayout.menuBarVisible) {
        Application* app = Application::Instance();
        mQMenuBar = app ? app->BuildQMenuBar(mMenuBar, mFrame) : nullptr;
    }
    layout->setMenuBar(mQMenuBar);
    applyContentSize();
}

void Window::SetDefaultButton(PushButton* button)
{
    mDefaultButton = button;
}

void Window::SetCancelButton(PushButton* button)
{
    mCancelButton = button;
}

void Window::HandleFrameKey(QKeyEvent* e)
{
    bool handled = Guarded([&] {
        if (OnKeyDown(KeyText(*e)))
            return true;
        int k = e->key();
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && mDefaultButton
            && mDefaultButton->EnabledInWindow() && mDefaultButton->Visible()) {
            mDefaultButton->Push();
            return true;
        }
        if (k == Qt::Key_Escape && mCancelButton && mCancelButton->EnabledInWindow()
            && mCancelButton->Visible()) {
            mCancelButton->Push();
            return true;
        }
        return false;
    });
    e->setAccepted(handled);
}

void Window::ContentResized(QSize, QSize newSize)
{
    mContentSize = newSize;
    if (!mConstructed || !mLaidOutSize.isValid() || mLaidOutSize == newSize)
        return;
    int dx = newSize.width() - mLaidOutSize.width();
    int dy = newSize.height() - mLaidOutSize.height();
    mLaidOutSize = newSize;
    // Targets in window coordinates first, then applied parents first.
    std::vector<QRect> targets;
    for (Control* c : mOrder) {
        QRect r(c->Left(), c->Top(), c->Width(), c->Height());
        EdgeLocks l = c->Locks();
        if (l.right && l.left)
            r.setWidth(r.width() + dx);
        else if (l.right)
            r.translate(dx, 0);
        if (l.bottom && l.top)
            r.setHeight(r.height() + dy);
        else if (l.bottom)
            r.translate(0, dy);
        targets.push_back(r);
    }
    for (size_t i = 0; i < mOrder.size(); ++i)
        mOrder[i]->SetBounds(targets[i].x(), targets[i].y(), targets[i].width(),
                             targets[i].height());
    OnResized();
}

} // namespace fw

#include "GuiTestSupport.h"
#include "ServerInput.h"

#include "fw/ui/Application.h"
#include "fw/ui/Window.h"

#include <QAbstractItemView>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QWindow>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace hrvtest {
namespace {

QString describe(const QWidget* w)
{
    return QStringLiteral("\"%1\" (%2)").arg(w->windowTitle(), QString::fromLatin1(w->metaObject()->className()));
}

// Which window the X server has given the keyboard focus, from its own
// focus events. Qt takes a window for active as soon as it has asked the
// window manager to activate it; a test that went on then would act
// before the window system has done so, faster than any person, and a
// window closed in that moment leaves Qt and the X server disagreeing.
class XFocus final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int kind = event->response_type & 0x7f;
        if (kind != XCB_FOCUS_IN && kind != XCB_FOCUS_OUT)
            return false;
        // The same events Qt's own focus handling takes notice of.
        const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        if (f->detail == XCB_NOTIFY_DETAIL_POINTER)
            return false;
        if (kind == XCB_FOCUS_IN)
            focused = f->event;
        else if (f->mode != XCB_NOTIFY_MODE_GRAB && f->detail != XCB_NOTIFY_DETAIL_INFERIOR
                 && focused == f->event)
            focused = 0;
        return false;
    }
    xcb_window_t focused = 0;
};

XFocus& xFocus()
{
    static XFocus* tracker = [] {
        auto* t = new XFocus;
        qApp->installNativeEventFilter(t);
        return t;
    }();
    return *tracker;
}

// The window manager's answers. Asked to describe the frame it would give
// a window that it does not manage (a window of our own, never shown), it
// sets a property on that window. It deals with its events in the order
// they came, so that answer comes after it has dealt with every request the
// program made before the question (a window shown, moved, resized,
// activated or closed), and after every event those made it send the program.
class WindowManagerProbe final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (p->window == window && p->atom == frameExtents && p->state == XCB_PROPERTY_NEW_VALUE)
            ++answers;
        return false;
    }

    // Asks the question and waits for the answer; false when none came.
    bool ask()
    {
        xcb_client_message_event_t question{};
        question.response_type = XCB_CLIENT_MESSAGE;
        question.format = 32;
        question.window = window;
        question.type = requestFrameExtents;
        const int before = answers;
        xcb_send_event(connection, false, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&question));
        xcb_flush(connection);
        if (!waitFor([&] { return answers > before; }))
            return false;
        // Qt hands what the events before the answer told it (a window's
        // new geometry, the activation) to its windows on the next pass.
        QCoreApplication::processEvents();
        return true;
    }

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_window_t window = 0;
    xcb_atom_t requestFrameExtents = 0;
    xcb_atom_t frameExtents = 0;
    int answers = 0;
};

WindowManagerProbe* windowManager()
{
    static WindowManagerProbe* probe = []() -> WindowManagerProbe* {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->connection())
            return nullptr;
        auto* p = new WindowManagerProbe;
        p->connection = x11->connection();
        p->root = xcb_setup_roots_iterator(xcb_get_setup(p->connection)).data->root;
        p->requestFrameExtents = xAtom(p->connection, "_NET_REQUEST_FRAME_EXTENTS");
        p->frameExtents = xAtom(p->connection, "_NET_FRAME_EXTENTS");
        p->window = xcb_generate_id(p->connection);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(p->connection, XCB_COPY_FROM_PARENT, p->window, p->root, -10, -10, 1, 1,
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_EVENT_MASK, &events);
        xcb_flush(p->connection);
        qApp->installNativeEventFilter(p);
        return p;
    }();
    return probe;
}

// The window system has given the top-level window the keyboard.
bool hasWindowSystemFocus(const QWidget* top)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    return top && top->windowHandle() && xFocus().focused == xcb_window_t(top->winId());
}

// A window has the keyboard focus, and it is not a pop-up list that has
// just closed and not yet handed the focus back.
bool focusWindowShown()
{
    QWindow* w = QGuiApplication::focusWindow();
    return w && w->isVisible();
}

// A window on the screen holds the keyboard: an open pop-up that the
// window system has given it, or else Qt's active window, which the window
// system has given it. Between two windows (one closed, the window manager
// not yet done giving the next the keyboard) none does.
bool keyboardHeld()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->isVisible() && hasWindowSystemFocus(popup->window());
    const QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() && hasWindowSystemFocus(active) && focusWindowShown();
}

QString keyboardState()
{
    const QWidget* active = QApplication::activeWindow();
    const QWidget* popup = QApplication::activePopupWidget();
    return QStringLiteral("Qt's active window %1, its open pop-up %2, keyboard from the window "
                          "system %3")
        .arg(active ? describe(active) : QStringLiteral("none"),
             popup ? describe(popup) : QStringLiteral("none"),
             active ? QString::number(hasWindowSystemFocus(active)) : QStringLiteral("-"));
}

// A person's next key or click comes once the screen shows a window that
// holds the keyboard; after a window closes, that is once the window
// manager has given it to the window left.
void waitKeyboardHeld(const char* input)
{
    if (!waitFor([] { return keyboardHeld(); }))
        stopProgram(QStringLiteral("a %1 was sent while no window holds the keyboard (%2)")
                        .arg(QLatin1String(input), keyboardState()));
}

// The window a person's key goes to: the one with the keyboard focus.
QWindow* keyWindow()
{
    waitKeyboardHeld("key");
    if (QWidget* popup = QApplication::activePopupWidget())
        if (QWindow* w = popup->windowHandle())
            return w;
    return QGuiApplication::focusWindow();
}

struct WindowPoint {
    QWindow* window;
    QPoint pos;
};

WindowPoint pointIn(QWidget* widget, QPoint pos)
{
    if (!widget)
        stopProgram(QStringLiteral("a click was aimed at no widget"));
    waitKeyboardHeld("click or mouse move");
    if (pos == QPoint(-1, -1))
        pos = widget->rect().center();
    QWidget* top = widget->window();
    QWindow* handle = top->windowHandle();
    if (!handle || !top->isVisible())
        stopProgram(QStringLiteral("a click was aimed at a window that is not shown: ") + describe(top));
    return {handle, widget->mapTo(top, pos)};
}

} // namespace

[[noreturn]] void stopProgram(const QString& what)
{
    ADD_FAILURE() << what.toStdString();
    std::fprintf(stderr, "\nStopping: %s\n", qPrintable(what));
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(1);
}

bool keysGoTo(const QWidget* topLevel)
{
    return topLevel->isActiveWindow() && hasWindowSystemFocus(topLevel);
}

bool waitFor(const std::function<bool()>& state, int ms)
{
    return QTest::qWaitFor(state, ms);
}

void startFollowingTheWindowSystemFocus()
{
    xFocus();
}

void waitActive(fw::Window& window)
{
    if (waitFor([&] {
            return !window.IsOpen() || (window.IsActive() && hasWindowSystemFocus(window.Frame()));
        }))
        return;
    QWidget* active = QApplication::activeWindow();
    QWindow* handle = window.Frame()->windowHandle();
    stopProgram(QStringLiteral("the window \"%1\" never became active (shown %2, exposed %3, "
                               "active for Qt %4; Qt's active window %5")
                    .arg(window.Title())
                    .arg(window.Visible())
                    .arg(handle && handle->isExposed())
                    .arg(window.Frame()->isActiveWindow())
                    .arg(active ? describe(active) : QStringLiteral("none"))
                + QStringLiteral(", keyboard from the window system %1)")
                      .arg(hasWindowSystemFocus(window.Frame())));
}

void waitActive(QWidget* topLevel)
{
    if (!topLevel
        || !waitFor([&] { return keysGoTo(topLevel); }))
        stopProgram(QStringLiteral("the window %1 never became active")
                        .arg(topLevel ? describe(topLevel) : QStringLiteral("(none)")));
}

void waitPlaced(QWidget* topLevel)
{
    if (!topLevel || !topLevel->isWindow())
        stopProgram(QStringLiteral("waitPlaced was given no window"));
    waitWindowSystem();
}

void waitWindowSystem()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    WindowManagerProbe* wm = windowManager();
    if (!wm || !wm->ask())
        stopProgram(QStringLiteral("the window manager did not answer"));
}

void waitPlaced(fw::Window& window)
{
    waitPlaced(window.Frame());
}

void key(Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(keyWindow(), k, modifiers);
}

void key(char c, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(keyWindow(), c, modifiers);
}

void type(const QString& text)
{
    // One press per character as the reader sees it: a keyboard layout or
    // input method delivers an emoji or an accented letter as one key.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
        const QString ch = text.mid(from, at - from);
        from = at;
        const ushort u = ch.size() == 1 ? ch.at(0).unicode() : 0;
        if (u == '\n')
            key(Qt::Key_Return);
        else if (u == '\t')
            key(Qt::Key_Tab);
        else if (u != 0 && u < 0x80 && QChar(u).isUpper())
            QTest::keyClick(keyWindow(), char(u), Qt::ShiftModifier);
        else if (u != 0 && u < 0x80)
            QTest::keyClick(keyWindow(), char(u));
        else
            QTest::sendKeyEvent(QTest::Click, keyWindow(), Qt::Key_unknown, ch, Qt::NoModifier);
    }
}

void click(QWidget* widget, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    WindowPoint p = pointIn(widget, pos);
    QTest::mouseClick(p.window, button, modifiers, p.pos);
}

void click(const fw::Control& control, QPoint pos, Qt::MouseButton button,
           Qt::KeyboardModifiers modifiers)
{
    click(control.Widget(), pos, button, modifiers);
}

void doubleClick(QWidget* widget, QPoint pos)
{
    WindowPoint p = pointIn(widget, pos);
    QTest::mouseDClick(p.window, Qt::LeftButton, Qt::NoModifier, p.pos);
}

void press(QWidget* widget, QPoint pos)
{
    WindowPoint p = pointIn(widget, pos);
    QTest::mousePress(p.window, Qt::LeftButton, Qt::NoModifier, p.pos);
}

void move(QWidget* widget, QPoint pos)
{
    WindowPoint p = pointIn(widget, pos);
    QTest::mouseMove(p.window, p.pos);
}

void release(QWidget* widget, QPoint pos)
{
    WindowPoint p = pointIn(widget, pos);
    QTest::mouseRelease(p.window, Qt::LeftButton, Qt::NoModifier, p.pos);
}

QWidget* focused()
{
    return QApplication::focusWidget();
}

bool waitOpen(QWidget* popup)
{
    return popup
           && waitFor([&] { return popup->isVisible() && hasWindowSystemFocus(popup->window()); });
}

void chooseRow(QComboBox* combo, int row)
{
    if (!combo || row < 0 || row >= combo->count())
        stopProgram(QStringLiteral("no row %1 to choose").arg(row));
    QAbstractItemView* view = combo->view();
    // An editable combo box opens its list from the arrow only; a click on
    // its text puts the caret there.
    QPoint at(-1, -1);
    if (combo->isEditable()) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = true;
        option.frame = combo->hasFrame();
        option.subControls = QStyle::SC_All;
        at = combo->style()
                 ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo)
                 .center();
    }
    click(combo, at);
    if (!waitOpen(view))
        stopProgram(QStringLiteral("the pop-up list did not open"));
    const QModelIndex index = view->model()->index(row, combo->modelColumn(), view->rootIndex());
    view->scrollTo(index);
    click(view->viewport(), view->visualRect(index).center());
    if (!waitFor([&] { return !view->isVisible(); }))
        stopProgram(QStringLiteral("the pop-up list did not close"));
}

void whenDialogShows(std::function<void(QWidget* dialog)> action)
{
    auto* timer = new QTimer(qApp);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    const QPointer<QWidget> shown = QApplication::activeModalWidget();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, started, action, shown] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != shown && qobject_cast<QDialog*>(modal) && modal->isVisible()
            && keysGoTo(modal)) {
            timer->stop();
            timer->deleteLater();
            action(modal);
            return;
        }
        if (started->elapsed() > 5000) {
            timer->stop();
            stopProgram(QStringLiteral("no dialog came to answer"));
        }
    });
    timer->start(10);
}

void closeAllWindows()
{
    auto shown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                return true;
        return false;
    };
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->hide();
    if (!waitFor([&] { return !shown(); }, 2000))
        ADD_FAILURE() << "a window stayed shown after the test";
}

} // namespace hrvtest

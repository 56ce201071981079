/*
 * Makes input and windows as another X client would, through a second xcb connection of the tests'
 * own that server() opens on first use and keeps for the rest of the run. fakeInput packs XTEST
 * FakeInput requests on that connection for sendClicks and OtherProgramWindow::activate.
 * ServerEvents, installed as a native event filter, counts the button releases Qt's own connection
 * receives, so serverClick can wait until that count passes the value taken before sending. Each
 * request aimed at the window manager is followed by roundTrip and then waitWindowSystem, so the
 * server has handled it before the window manager is asked its question.
 */
#include "ServerInput.h"

#include "GuiTestSupport.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <cstdlib>
#include <cstring>

namespace hrvtest {
namespace {

// What the program receives from the server: button releases (core or
// XInput 2, whichever Qt asked for).
class ServerEvents final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent with SendEvent; masking it off lets both real and sent
        // events match.
        const int kind = event->response_type & 0x7f;
        if (kind == XCB_BUTTON_RELEASE) {
            noteRelease(reinterpret_cast<const xcb_button_release_event_t*>(event)->time);
        } else if (kind == XCB_GE_GENERIC) {
            // XI_ButtonRelease of the XInput extension, which can come once
            // for the pointer and once for the device behind it.
            const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            // Word 3 of the event, byte offset 12, is the time field of an XInput 2 device event.
            if (xinputOpcode != 0 && ge->extension == xinputOpcode && ge->event_type == 5)
                noteRelease(reinterpret_cast<const uint32_t*>(ge)[3]);
        }
        return false;
    }

    // One release per click, whatever number of devices report it.
    void noteRelease(uint32_t time)
    {
        // The pointer and the device behind it report one release with the same timestamp, so a
        // second report at time 1234 after one at 1234 leaves the count unchanged. The releases >
        // 0 test lets a first release count even when its time equals the initial zero.
        if (releases > 0 && time == lastReleaseTime)
            return;
        ++releases;
        lastReleaseTime = time;
    }

    // Counts only ever go up; callers compare against a value they read before sending.
    int releases = 0;
    uint32_t lastReleaseTime = 0;
    // Zero when the server lacks XInput, which makes the filter ignore every generic event.
    uint8_t xinputOpcode = 0;
};

// The server's side: a connection of its own that sends the fake input.
struct Server {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    ServerEvents* events = nullptr;
};

// Returns 0 both when the extension is absent and when the query itself failed; the reply comes
// from malloc and is released with free.
uint8_t extensionOpcode(xcb_connection_t* c, const char* name)
{
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        c, xcb_query_extension(c, uint16_t(std::strlen(name)), name), nullptr);
    const uint8_t opcode = reply && reply->present ? reply->major_opcode : 0;
    std::free(reply);
    return opcode;
}

Server& server()
{
    // Built once; each stopProgram here ends the process, so a returned Server always has a live
    // connection and XTEST.
    static Server* s = [] {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            stopProgram("server clicks need the X server (xcb platform)");
        auto* out = new Server;
        out->connection = xcb_connect(nullptr, nullptr);
        if (!out->connection || xcb_connection_has_error(out->connection))
            stopProgram("no connection to the X server for server clicks");
        out->root = xcb_setup_roots_iterator(xcb_get_setup(out->connection)).data->root;
        if (extensionOpcode(out->connection, "XTEST") == 0)
            stopProgram("the X server has no XTEST extension");
        out->events = new ServerEvents;
        // Major opcodes are the same for every client of one server, so the value read here
        // matches the events on Qt's connection.
        out->events->xinputOpcode = extensionOpcode(out->connection, "XInputExtension");
        // The filter sees Qt's connection, not this one: it counts what the program receives.
        qApp->installNativeEventFilter(out->events);
        return out;
    }();
    return *s;
}

// XTEST's FakeInput: one event, made by the server `delayMs` after it reads
// the request.
void fakeInput(uint8_t type, uint8_t detail, uint32_t delayMs, int16_t x = 0, int16_t y = 0)
{
    // Static because xcb caches the extension's id in this struct after the first request.
    static xcb_extension_t xtest = {"XTEST", 0};
    Server& s = server();
    // Major opcode, minor opcode and length stay zero for xcb_send_request to fill in from the
    // extension, the opcode and the part's size.
    struct {
        uint8_t major, minor;
        uint16_t length;
        uint8_t type, detail;
        uint16_t pad0;
        uint32_t time;
        uint32_t root;
        uint32_t pad1, pad2;
        int16_t rootX, rootY;
        uint32_t pad3;
        uint16_t pad4;
        uint8_t pad5, deviceId;
    } request{};
    static_assert(sizeof(request) == 36);
    request.type = type;
    request.detail = detail;
    request.time = delayMs;
    request.root = s.root;
    request.rootX = x;
    request.rootY = y;
    // xcb uses the two entries before the data for itself.
    iovec parts[3];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof(request);
    xcb_protocol_request_t protocol{.count = 1, .ext = &xtest, .opcode = 2, .isvoid = 1};
    // Only buffers the request; callers flush.
    xcb_send_request(s.connection, 0, &parts[2], &protocol);
}

// Sends the clicks; answers the releases the program had received before.
int sendClicks(QWidget* widget, QPoint pos, int count, int gapMs)
{
    if (!widget || !widget->isVisible())
        stopProgram("a server click was aimed at no shown widget");
    if (pos == QPoint(-1, -1))
        pos = widget->rect().center();
    const QPoint global = widget->mapToGlobal(pos);
    Server& s = server();
    // Read before sending, so releases from earlier clicks are excluded from the wait.
    const int before = s.events->releases;
    // Detail 0 makes the motion absolute, to root coordinates.
    fakeInput(XCB_MOTION_NOTIFY, 0, 0, int16_t(global.x()), int16_t(global.y()));
    for (int i = 0; i < count; ++i) {
        // With count 2 and gapMs 300, the second press is delayed by 300 ms and the releases by
        // none.
        fakeInput(XCB_BUTTON_PRESS, 1, i == 0 ? 0 : uint32_t(gapMs));
        fakeInput(XCB_BUTTON_RELEASE, 1, 0);
    }
    xcb_flush(s.connection);
    return before;
}

} // namespace

void serverClick(QWidget* widget, QPoint pos, int count, int gapMs)
{
    const int before = sendClicks(widget, pos, count, gapMs);
    // A release seen twice with one timestamp counts once, so count new releases mean count clicks
    // arrived.
    if (!waitFor([&] { return server().events->releases >= before + count; }))
        stopProgram("the program never received a server click");
}

void sendServerClick(QWidget* widget, QPoint pos)
{
    sendClicks(widget, pos, 1, 0);
}

int serverReleases()
{
    return server().events->releases;
}

// The atom is created if it does not exist yet; XCB_ATOM_NONE is returned only when the reply
// failed.
std::uint32_t xAtom(xcb_connection_t* c, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, false, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

namespace {

// The server has dealt with every request sent on the tests' connection.
void roundTrip(xcb_connection_t* c)
{
    // GetInputFocus has a reply, and replies come in order, so waiting for it means every earlier
    // request on c has been processed.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace

OtherProgramWindow::~OtherProgramWindow()
{
    // A window that was never activated was never made, so there is nothing to destroy or wait
    // for.
    if (!mWindow)
        return;
    Server& s = server();
    xcb_destroy_window(s.connection, mWindow);
    // The destroy must be processed before the probe question goes out on Qt's connection, or the
    // answer could come first.
    roundTrip(s.connection);
    // The window manager has let it go (and given the keyboard to the
    // window it chose) before the test goes on.
    waitWindowSystem();
}

void OtherProgramWindow::activate()
{
    Server& s = server();
    if (!mWindow) {
        // Fixed place and size; the centre clicked below is (119, 99) under QRect's rounding
        // unless the window manager moves it.
        mGeometry = QRect(20, 40, 200, 120);
        mWindow = xcb_generate_id(s.connection);
        const uint32_t background = 0xd0d8e0;
        xcb_create_window(s.connection, XCB_COPY_FROM_PARENT, mWindow, s.root,
                          int16_t(mGeometry.x()), int16_t(mGeometry.y()),
                          uint16_t(mGeometry.width()), uint16_t(mGeometry.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL,
                          &background);
        const char title[] = "Another program";
        xcb_change_property(s.connection, XCB_PROP_MODE_REPLACE, mWindow, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, sizeof title - 1, title);
        // WM_HINTS: it takes the keyboard (input), from the window manager.
        const uint32_t hints[9] = {1, 1};
        xcb_change_property(s.connection, XCB_PROP_MODE_REPLACE, mWindow, XCB_ATOM_WM_HINTS,
                            XCB_ATOM_WM_HINTS, 32, 9, hints);
        // WM_NORMAL_HINTS: the place and size are the user's (USPosition,
        // USSize), so the window manager keeps them.
        uint32_t sizeHints[18] = {1 | 2};
        sizeHints[1] = uint32_t(mGeometry.x());
        sizeHints[2] = uint32_t(mGeometry.y());
        sizeHints[3] = uint32_t(mGeometry.width());
        sizeHints[4] = uint32_t(mGeometry.height());
        xcb_change_property(s.connection, XCB_PROP_MODE_REPLACE, mWindow, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, 18, sizeHints);
        xcb_map_window(s.connection, mWindow);
        roundTrip(s.connection);
        // The window manager has taken the window in (its answer comes
        // after the map request the server passed on to it).
        waitWindowSystem();
        // The window manager may reparent or shift the window, so its real origin is read from the
        // server instead of trusting mGeometry.
        xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
            s.connection, xcb_translate_coordinates(s.connection, mWindow, s.root, 0, 0), nullptr);
        if (!at)
            stopProgram("the other program's window is not on the screen");
        mGeometry.moveTo(at->dst_x, at->dst_y);
        std::free(at);
    }
    const QPoint centre = mGeometry.center();
    fakeInput(XCB_MOTION_NOTIFY, 0, 0, int16_t(centre.x()), int16_t(centre.y()));
    fakeInput(XCB_BUTTON_PRESS, 1, 0);
    fakeInput(XCB_BUTTON_RELEASE, 1, 0);
    xcb_flush(s.connection);
    // Both sides must agree: the X focus is on this window and Qt has dropped its active window.
    if (waitFor([&] { return holdsKeyboard() && !QApplication::activeWindow(); }))
        return;
    const QWidget* active = QApplication::activeWindow();
    stopProgram(QStringLiteral("the other program's window did not take the keyboard (it has it: "
                               "%1; the program's active window: %2)")
                    .arg(holdsKeyboard())
                    .arg(active ? active->windowTitle() : QStringLiteral("none")));
}

bool OtherProgramWindow::holdsKeyboard() const
{
    if (!mWindow)
        return false;
    xcb_connection_t* c = server().connection;
    // Asks the server on every call; this also works as a round trip.
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const bool held = reply && reply->focus == mWindow;
    std::free(reply);
    return held;
}

void askWindowManagerToClose(QWidget* topLevel)
{
    if (!topLevel || !topLevel->isWindow() || !topLevel->isVisible())
        stopProgram("the window manager was asked to close no shown window");
    Server& s = server();
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    // The client window, not the window manager's frame; _NET_CLOSE_WINDOW names the client
    // window.
    request.window = xcb_window_t(topLevel->winId());
    request.type = xAtom(s.connection, "_NET_CLOSE_WINDOW");
    request.data.data32[0] = XCB_CURRENT_TIME;
    request.data.data32[1] = 2; // from a pager or taskbar
    xcb_send_event(s.connection, false, s.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    // Same order as the destructor: the request reaches the server before the probe question is
    // asked.
    roundTrip(s.connection);
    waitWindowSystem();
}

std::uint32_t transientFor(const QWidget* topLevel)
{
    xcb_connection_t* c = server().connection;
    // Reads at most one 32-bit value; an absent or empty property, or a failed reply, gives 0.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c,
        xcb_get_property(c, false, xcb_window_t(topLevel->winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                         XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    std::uint32_t owner = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        owner = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return owner;
}

} // namespace hrvtest

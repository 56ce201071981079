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
        const int kind = event->response_type & 0x7f;
        if (kind == XCB_BUTTON_RELEASE) {
            noteRelease(reinterpret_cast<const xcb_button_release_event_t*>(event)->time);
        } else if (kind == XCB_GE_GENERIC) {
            // XI_ButtonRelease of the XInput extension, which can come once
            // for the pointer and once for the device behind it.
            const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            if (xinputOpcode != 0 && ge->extension == xinputOpcode && ge->event_type == 5)
                noteRelease(reinterpret_cast<const uint32_t*>(ge)[3]);
        }
        return false;
    }

    // One release per click, whatever number of devices report it.
    void noteRelease(uint32_t time)
    {
        if (releases > 0 && time == lastReleaseTime)
            return;
        ++releases;
        lastReleaseTime = time;
    }

    int releases = 0;
    uint32_t lastReleaseTime = 0;
    uint8_t xinputOpcode = 0;
};

// The server's side: a connection of its own that sends the fake input.
struct Server {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    ServerEvents* events = nullptr;
};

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
        out->events->xinputOpcode = extensionOpcode(out->connection, "XInputExtension");
        qApp->installNativeEventFilter(out->events);
        return out;
    }();
    return *s;
}

// XTEST's FakeInput: one event, made by the server `delayMs` after it reads
// the request.
void fakeInput(uint8_t type, uint8_t detail, uint32_t delayMs, int16_t x = 0, int16_t y = 0)
{
    static xcb_extension_t xtest = {"XTEST", 0};
    Server& s = server();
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
    xcb_send_request(s.connection, 0, &parts[2], &protocol);
}

} // namespace

void serverClick(QWidget* widget, QPoint pos, int count, int gapMs)
{
    if (!widget || !widget->isVisible())
        stopProgram("a server click was aimed at no shown widget");
    if (pos == QPoint(-1, -1))
        pos = widget->rect().center();
    const QPoint global = widget->mapToGlobal(pos);
    Server& s = server();
    const int before = s.events->releases;
    fakeInput(XCB_MOTION_NOTIFY, 0, 0, int16_t(global.x()), int16_t(global.y()));
    for (int i = 0; i < count; ++i) {
        fakeInput(XCB_BUTTON_PRESS, 1, i == 0 ? 0 : uint32_t(gapMs));
        fakeInput(XCB_BUTTON_RELEASE, 1, 0);
    }
    xcb_flush(s.connection);
    if (!waitFor([&] { return s.events->releases >= before + count; }))
        stopProgram("the program never received a server click");
}

int serverReleases()
{
    return server().events->releases;
}

} // namespace hrvtest

#pragma once

// The X server's side of the window tests: mouse clicks made by the server
// itself (its XTEST extension), as a person's mouse makes them, and a
// window of another program. Unlike the clicks of GuiTestSupport.h, which
// enter at Qt's window entry points, these pass through the window system:
// the window manager sees them, and Qt meets them where it meets a person's
// click, with what follows from it there (a clicked window asks to be
// activated, the keyboard focus moves). For what a click does to the
// activation of windows; everything else is tested with the usual clicks.

#include <QPoint>
#include <QRect>

#include <cstdint>

class QWidget;
struct xcb_connection_t;

namespace hrvtest {

// Moves the pointer to the point of the widget (its centre by default) and
// clicks there `count` times, the server waiting `gapMs` before each click
// after the first. Returns once the program has received the last release.
void serverClick(QWidget* widget, QPoint pos = QPoint(-1, -1), int count = 1, int gapMs = 0);

// The same click, without waiting for it: the program meets it in its own
// time, as it meets a person's, so that nothing of the program's runs
// between it and what it leads to (a dialog that it closes, and the
// message its caller shows at once after).
void sendServerClick(QWidget* widget, QPoint pos = QPoint(-1, -1));

// Button releases the program has received from the server so far.
int serverReleases();

// A window of another program: a bare window made on the tests' own
// connection to the X server, so that the window manager and the program
// meet it as another client's. It goes on the screen at its first
// activation, in the screen's top left corner, where the program puts none
// of its windows; it is gone with the object.
class OtherProgramWindow {
public:
    OtherProgramWindow() = default;
    ~OtherProgramWindow();
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

    // A server click on it, as a person switches to another program.
    // Returns once the window manager has given it the keyboard and the
    // program has taken in that it lost it (no window of its own active).
    void activate();
    // The X server's keyboard focus is on it.
    bool holdsKeyboard() const;
    // Its place on the screen, without the window manager's frame; empty
    // before its first activation.
    QRect geometry() const { return mGeometry; }

private:
    std::uint32_t mWindow = 0;
    QRect mGeometry;
};

// Asks the window manager to close the program's top-level window, as a
// taskbar or pager does, without activating it first; returns once the
// window manager has dealt with the request.
void askWindowManagerToClose(QWidget* topLevel);

// The window whose transient the program's top-level window is, as the
// window manager reads it (WM_TRANSIENT_FOR); 0 for none.
std::uint32_t transientFor(const QWidget* topLevel);

// The atom of that name on the connection.
std::uint32_t xAtom(xcb_connection_t* connection, const char* name);

} // namespace hrvtest

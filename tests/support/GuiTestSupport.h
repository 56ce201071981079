#pragma once

// What the window and control tests share: the body of every gui test main,
// one window made from tables that the test gives, and pixel counters for
// drawn output.

#include "TestSupport.h"

#include "fw/ui/Control.h"
#include "fw/ui/LayoutTable.h"
#include "fw/ui/Picture.h"
#include "fw/ui/Window.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QStringList>

#include <Qt>
#include <QPoint>
#include <QWidget>

class QComboBox;

#include <functional>
#include <initializer_list>
#include <vector>

namespace hrvtest {

// Runs the tests under the program's own application class (fw::GuiApplication)
// on the desktop the test wrapper started, in the en_US locale, after making
// fw's standard controls known to layout tables and calling each of
// registerControls. Each gui test folder's main passes the Register…Controls
// of the control libraries it links. After each test every window still
// shown is closed.
int RunGuiTests(int argc, char** argv, std::initializer_list<void (*)()> registerControls = {});

// Waits for a state, for at most the given time, letting the event loop run.
bool waitFor(const std::function<bool()>& state, int ms = 5000);

// From the start of the program, notes which window the window system has
// given the keyboard (called by RunGuiTests).
void startFollowingTheWindowSystemFocus();

// Waits until the window system has made the window the active one, given
// it the keyboard, and fw has raised its Activate (or the window has
// closed). A window that never becomes active stops the program: every
// later test would only wait out the same timeout.
void waitActive(fw::Window& window);
// The same for a window that is not an fw window (a message box, a pop-up).
void waitActive(QWidget* topLevel);

// Waits until the window system has applied every move and resize asked of
// the window so far, and the showing: the window manager has dealt with
// them and Qt has heard its answers. Qt takes a position or size as soon
// as it has asked for it, and an answer to an older request can still come
// and put the older one back for a moment; read a window's position or
// size after this.
void waitPlaced(QWidget* topLevel);
void waitPlaced(fw::Window& window);

// Waits until the window manager has dealt with every request the program
// has made so far (a window shown, moved or activated, the keyboard focus
// moved by a click it handled) and the program has taken in the events that
// followed: what a click or a key led to is settled after this.
void waitWindowSystem();

// The window system has given the top-level window the keyboard and Qt has
// it as the active window: a key a person types goes there.
bool keysGoTo(const QWidget* topLevel);

// Fails the test and ends the program at once: later tests would only wait
// out the same timeout.
[[noreturn]] void stopProgram(const QString& what);

// Real input. Each event enters through the window system's path (Qt's
// QWindow entry points) and reaches whatever holds the focus there, as a
// person's keys and clicks do; a key goes to the window that has the
// keyboard focus, so an open pop-up or message box takes it. Each waits,
// as a person does, until a window on the screen holds the keyboard: after
// a window closes, until the window manager has given it to the window
// left. None within 5 s stops the program.
void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void key(char c, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void type(const QString& text);
// Mouse clicks through the window that holds the widget, at pos in the
// widget's coordinates (its centre by default).
void click(QWidget* widget, QPoint pos = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void click(const fw::Control& control, QPoint pos = QPoint(-1, -1),
           Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void doubleClick(QWidget* widget, QPoint pos = QPoint(-1, -1));
void press(QWidget* widget, QPoint pos = QPoint(-1, -1));
void move(QWidget* widget, QPoint pos);
void release(QWidget* widget, QPoint pos = QPoint(-1, -1));
// The widget that holds the keyboard focus now, or nullptr.
QWidget* focused();

// Waits until a pop-up list or menu is shown and the window system has
// given it the keyboard (its grab), as a person sees it open before
// choosing from it; false after 5 s. A choice made before Qt has heard of
// the grab is followed by that news once the list has closed.
bool waitOpen(QWidget* popup);

// Opens a combo box's pop-up list with a click (on the arrow of an editable
// one) and clicks the row, as a person chooses from a pop-up menu.
void chooseRow(QComboBox* combo, int row);

// Runs `action` once a modal dialog (a message box, a file dialog: not an
// fw window) is shown and active, from the event loop: for answering a
// dialog that the next input opens and waits in. The dialog shown when it
// is called is not the one, so a dialog's action can ready the answer to
// the dialog that its own key opens. A dialog that does not come within
// 5 s stops the program.
void whenDialogShows(std::function<void(QWidget* dialog)> action);

// Hides every window still shown and waits until none is.
void closeAllWindows();

// Records every Show and Hide of each fw window's frame, in order, while it
// lives: a dialog hidden on its way to becoming modal can be left withdrawn
// by the window manager, so a dialog must show once and never hide.
class FrameShowings final : public QObject {
public:
    FrameShowings();
    ~FrameShowings() override;
    // "show" and "hide", in the order they came.
    QStringList of(const fw::Window& window) const;
    // The same for a frame that is no fw window (the application's menu frame).
    QStringList of(const QWidget* frame) const { return mSeen.value(frame); }
    void clear() { mSeen.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<const QWidget*, QStringList> mSeen;
};

// A window whose tables the test gives. Given a log, it records its own
// events and those of its controls ("window Open", "OK GotFocus", "Month2
// Close" for a member of a control set).
class TableWindow : public fw::Window {
public:
    TableWindow(fw::WindowLayout window, const std::vector<fw::ControlRecord>& controls,
                QStringList* log = nullptr);

    // CancelClose answers this.
    bool refuseClose = false;
    // Runs in the window's EnableMenuItems.
    std::function<void()> enableMenuItems;

    void OnOpen() override;
    void OnClose() override;
    bool OnCancelClose(bool quitting) override;
    void OnActivate() override;
    void OnDeactivate() override;
    bool OnKeyDown(const QString& key) override;
    void OnEnableMenuItems() override;

private:
    void note(const QString& s);
    QStringList* mLog;
};

// A window record with a title and a size; everything else the default.
fw::WindowLayout windowRecord(int width = 400, int height = 300, int type = fw::Window::kDocument);

// Pixels, ignoring alpha.
QRgb rgbAt(const QImage& img, int x, int y);
QRgb rgbAt(const fw::Picture& picture, int x, int y);
QRgb rgbAt(const fw::PicturePtr& picture, int x, int y);

// Number of pixels of exactly that colour inside the rectangle.
int countColour(const QImage& img, QRect r, QRgb colour);
// Pixels within tolerance of the colour in every channel: text is drawn
// antialiased, so its colour shows in the cores of the strokes.
int countNear(const QImage& img, QRect r, QRgb colour, int tolerance = 24);
// Whether a pixel is text-dark.
bool isDark(QRgb pixel);

// The box around the pixels that match (right and bottom inclusive).
struct Extent {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};
// Pixels of exactly that colour.
Extent extentOf(const QImage& img, QRgb colour);
// Pixels clearly darker than white (text on a white picture), from row fromY down.
Extent inkOf(const QImage& img, int fromY = 0);

} // namespace hrvtest

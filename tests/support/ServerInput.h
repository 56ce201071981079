#pragma once

// Mouse clicks made by the X server itself (its XTEST extension), as a
// person's mouse makes them. Unlike the clicks of GuiTestSupport.h, which
// enter at Qt's window entry points, these pass through the window system:
// the window manager sees them, and Qt meets them where it meets a person's
// click, with what follows from it there (a clicked window asks to be
// activated, the keyboard focus moves). For what a click does to the
// activation of windows; everything else is tested with the usual clicks.

#include <QPoint>

class QWidget;

namespace hrvtest {

// Moves the pointer to the point of the widget (its centre by default) and
// clicks there `count` times, the server waiting `gapMs` before each click
// after the first. Returns once the program has received the last release.
void serverClick(QWidget* widget, QPoint pos = QPoint(-1, -1), int count = 1, int gapMs = 0);

// Button releases the program has received from the server so far.
int serverReleases();

} // namespace hrvtest

/*
 * Takes a snapshot of one screen's full and available rectangles when it is constructed, so a
 * Screen does not follow later changes to the displays.
 */
#include "fw/ui/Screen.h"

#include "fw/core/Exceptions.h"

#include <QGuiApplication>
#include <QScreen>

#include <string>

namespace fw {

Screen::Screen(int index)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // The main screen first, the others in the window system's order.
    QList<QScreen*> ordered;
    // With screens [A, B] and B primary, the order becomes [B, A], so index 0 is B.
    if (QScreen* primary = QGuiApplication::primaryScreen())
        ordered << primary;
    for (QScreen* s : screens)
        if (!ordered.contains(s))
            ordered << s;
    // With two screens, index 2 throws with the message "screen 2 of 2"; a negative index throws
    // too.
    if (index < 0 || index >= ordered.size())
        throw OutOfBoundsException("screen " + std::to_string(index) + " of "
                                   + std::to_string(ordered.size()));
    const QRect all = ordered[index]->geometry();
    const QRect avail = ordered[index]->availableGeometry();
    mLeft = all.x();
    mTop = all.y();
    mWidth = all.width();
    mHeight = all.height();
    mAvailLeft = avail.x();
    mAvailTop = avail.y();
    mAvailWidth = avail.width();
    mAvailHeight = avail.height();
}

int Screen::Count()
{
    return int(QGuiApplication::screens().size());
}

} // namespace fw

/*
 * Maps Qt key codes to the framework's control-character text, and numbers key-event deliveries.
 * KeyDeliveryScope saves the current event and number, then installs the event under a fresh
 * number from a running counter. Its destructor restores the saved pair, so nested scopes unwind
 * in order. KeyDelivery reports the number only for the event that is installed now.
 */
#include "fw/ui/Keys.h"

#include <QKeyEvent>

namespace fw {

QString KeyText(int key, const QString& text)
{
    auto chr = [](int c) { return QString(QChar(c)); };
    switch (key) {
    case Qt::Key_Return:
        return chr(13);
    case Qt::Key_Enter:
        return chr(3);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return chr(9);
    case Qt::Key_Escape:
        return chr(27);
    case Qt::Key_Backspace:
        return chr(8);
    case Qt::Key_Delete:
        return chr(127);
    case Qt::Key_Left:
        return chr(28);
    case Qt::Key_Right:
        return chr(29);
    case Qt::Key_Up:
        return chr(30);
    case Qt::Key_Down:
        return chr(31);
    case Qt::Key_Home:
        return chr(1);
    case Qt::Key_End:
        return chr(4);
    case Qt::Key_PageUp:
        return chr(11);
    case Qt::Key_PageDown:
        return chr(12);
    default:
        return text;
    }
}

QString KeyText(const QKeyEvent& e)
{
    return KeyText(e.key(), e.text());
}

namespace {

const QEvent* gDeliveredEvent = nullptr;
quint64 gDelivery = 0;
quint64 gDeliveries = 0;

bool isKeyEvent(const QEvent* event)
{
    const QEvent::Type t = event->type();
    return t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride;
}

} // namespace

quint64 KeyDelivery(const QEvent* event)
{
    return event && event == gDeliveredEvent ? gDelivery : 0;
}

KeyDeliveryScope::KeyDeliveryScope(const QEvent* event)
{
    // A null event, a non-key event, or the event already being delivered leaves the outer number
    // in place; the scope stays inactive, so its destructor restores nothing.
    if (!event || event == gDeliveredEvent || !isKeyEvent(event))
        return;
    mActive = true;
    mPreviousEvent = gDeliveredEvent;
    mPreviousDelivery = gDelivery;
    gDeliveredEvent = event;
    // gDeliveries only grows, so each delivery gets a number not used before and never 0, which
    // stays the answer for events outside every scope.
    gDelivery = ++gDeliveries;
}

KeyDeliveryScope::~KeyDeliveryScope()
{
    if (!mActive)
        return;
    gDeliveredEvent = mPreviousEvent;
    gDelivery = mPreviousDelivery;
}

} // namespace fw

#pragma once

#include <QString>

#include <QtGlobal>

class QEvent;
class QKeyEvent;

namespace fw {

// The framework's text for a key: Return chr(13), keypad Enter chr(3), Tab
// and Backtab chr(9), Esc chr(27), Backspace chr(8), Delete chr(127),
// Left/Right/Up/Down chr(28)..chr(31), Home chr(1), End chr(4), Page Up
// chr(11), Page Down chr(12), otherwise the event's text.
QString KeyText(const QKeyEvent& event);
QString KeyText(int qtKey, const QString& eventText);

// Which press or release a key event belongs to. Qt hands a key that a
// widget leaves unaccepted on to each parent, and reuses one event object's
// address for later presses, so the address cannot tell a parent's turn at
// a press from the next press. GuiApplication numbers each delivery; the
// same number comes back for every receiver of that one delivery, 0 for an
// event delivered outside it (or not a key event).
quint64 KeyDelivery(const QEvent* event);

// Numbers the delivery of a key event for as long as it lives; deliveries
// of the same event nested inside keep the outer number.
class KeyDeliveryScope {
public:
    explicit KeyDeliveryScope(const QEvent* event);
    ~KeyDeliveryScope();
    KeyDeliveryScope(const KeyDeliveryScope&) = delete;
    KeyDeliveryScope& operator=(const KeyDeliveryScope&) = delete;

private:
    bool mActive = false;
    const QEvent* mPreviousEvent = nullptr;
    quint64 mPreviousDelivery = 0;
};

} // namespace fw

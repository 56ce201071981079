#pragma once

#include <QString>

class QKeyEvent;

namespace fw {

// The framework's text for a key: Return chr(13), keypad Enter chr(3), Tab
// and Backtab chr(9), Esc chr(27), Backspace chr(8), Delete chr(127),
// Left/Right/Up/Down chr(28)..chr(31), Home chr(1), End chr(4), Page Up
// chr(11), Page Down chr(12), otherwise the event's text.
QString KeyText(const QKeyEvent& event);
QString KeyText(int qtKey, const QString& eventText);

} // namespace fw

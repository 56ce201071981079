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

} // namespace fw

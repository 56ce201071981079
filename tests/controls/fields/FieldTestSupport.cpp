#include "FieldTestSupport.h"

#include "fw/ui/Keys.h"

#include <QContextMenuEvent>
#include <QCoreApplication>

namespace fieldtest {

namespace {

struct Named {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
};

const Named kNamed[] = {
    {"Tab", Qt::Key_Tab, Qt::NoModifier},       {"S-Tab", Qt::Key_Backtab, Qt::ShiftModifier},
    {"Enter", Qt::Key_Enter, Qt::KeypadModifier}, {"Return", Qt::Key_Return, Qt::NoModifier},
    {"Esc", Qt::Key_Escape, Qt::NoModifier},    {"BS", Qt::Key_Backspace, Qt::NoModifier},
    {"Del", Qt::Key_Delete, Qt::NoModifier},    {"Left", Qt::Key_Left, Qt::NoModifier},
    {"Right", Qt::Key_Right, Qt::NoModifier},   {"Up", Qt::Key_Up, Qt::NoModifier},
    {"Down", Qt::Key_Down, Qt::NoModifier},     {"Home", Qt::Key_Home, Qt::NoModifier},
    {"End", Qt::Key_End, Qt::NoModifier},
};

} // namespace

void sendKey(QWidget* widget, const QString& key)
{
    for (const Named& n : kNamed) {
        if (key == QLatin1String(n.name)) {
            QTest::keyClick(widget, n.key, n.mods);
            return;
        }
    }
    if (key.size() == 3 && key.startsWith(QLatin1String("C-"))) {
        QTest::keyClick(widget, key.at(2).toLatin1(), Qt::ControlModifier);
        return;
    }
    ASSERT_EQ(key.size(), 1) << key.toStdString();
    const char c = key.at(0).toLatin1();
    if (c >= 'A' && c <= 'Z')
        QTest::keyClick(widget, c, Qt::ShiftModifier);
    else
        QTest::keyClick(widget, c);
}

void contextClick(fw::Control& control, TextChoosingMenus& menus, const QString& itemText)
{
    menus.choice = itemText;
    QWidget* w = control.Widget();
    const QPoint p(5, w->height() / 2);
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, w->mapToGlobal(p));
    QCoreApplication::sendEvent(w, &e);
}

QString keyText(const QString& key)
{
    for (const Named& n : kNamed)
        if (key == QLatin1String(n.name))
            return fw::KeyText(n.key, QString());
    return key;
}

int xOfCharacter(fw::TextField& field, int i)
{
    int first = -1;
    int last = -1;
    for (int x = -20; x < field.Width() + 20; ++x) {
        if (field.CharPosAtXY(x, field.Height() / 2) == i) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    EXPECT_GE(first, 0) << "no x shows character " << i;
    return (first + last) / 2;
}

QString stamp(const fw::Date& d)
{
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(d.Year(), 4, 10, QLatin1Char('0'))
        .arg(d.Month(), 2, 10, QLatin1Char('0'))
        .arg(d.Day(), 2, 10, QLatin1Char('0'))
        .arg(d.Hour(), 2, 10, QLatin1Char('0'))
        .arg(d.Minute(), 2, 10, QLatin1Char('0'))
        .arg(d.Second(), 2, 10, QLatin1Char('0'));
}

} // namespace fieldtest

#include "FieldTestSupport.h"

#include "fw/ui/Keys.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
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

FieldWindow::FieldWindow(Factory make, int type, const std::vector<fw::ControlRecord>& extra)
    : fw::Window({.title = QStringLiteral("Fields"), .width = 320, .height = 120, .type = type,
                  .visible = type == kDocument},
                 {
                     {.name = "Before", .cls = "PushButton", .left = 10, .top = 10, .width = 80,
                      .height = 22, .tabIndex = 0, .text = "Before"},
                     {.name = "Field", .left = 100, .top = 10, .width = 120, .height = 22,
                      .tabIndex = 1, .make = std::move(make)},
                     {.name = "After", .cls = "PushButton", .left = 230, .top = 10, .width = 80,
                      .height = 22, .tabIndex = 2, .text = "After"},
                     {.name = "OK", .cls = "PushButton", .left = 230, .top = 80, .width = 80,
                      .height = 22, .tabIndex = 3, .text = "OK", .settings = {{"Default", true}}},
                     {.name = "Cancel", .cls = "PushButton", .left = 140, .top = 80, .width = 80,
                      .height = 22, .tabIndex = 4, .text = "Cancel", .settings = {{"Cancel", true}}},
                 })
{
    for (const fw::ControlRecord& rec : extra)
        AddControl(rec);
    Get<fw::PushButton>(QStringLiteral("OK")).Action = [this] { ++okPresses; };
    Get<fw::PushButton>(QStringLiteral("Cancel")).Action = [this] { ++cancelPresses; };
}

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

void enterField(FieldWindow& w, fw::TextField& field, const QString& how)
{
    if (how == QLatin1String("Tab")) {
        w.FindControl(QStringLiteral("Before"))->SetFocus();
        sendKey(w.FindControl(QStringLiteral("Before"))->Widget(), QStringLiteral("Tab"));
    } else if (how == QLatin1String("S-Tab")) {
        w.FindControl(QStringLiteral("After"))->SetFocus();
        sendKey(w.FindControl(QStringLiteral("After"))->Widget(), QStringLiteral("S-Tab"));
    } else if (how.startsWith(QLatin1String("click:"))) {
        const int i = how.mid(6).toInt();
        QTest::mouseClick(field.Widget(), Qt::LeftButton, {}, QPoint(xOfCharacter(field, i), field.Height() / 2));
    } else {
        field.SetFocus();
    }
    EXPECT_EQ(w.Focus(), &field) << how.toStdString();
}

void runSteps(FieldWindow& w, fw::TextField& field, const std::vector<KeyStep>& steps)
{
    for (const KeyStep& s : steps) {
        SCOPED_TRACE(s.key);
        const int buttons = w.okPresses + w.cancelPresses;
        sendKey(field.Widget(), QString::fromLatin1(s.key));
        const bool passed = w.okPresses + w.cancelPresses != buttons || w.Focus() != &field;
        EXPECT_EQ(field.Text(), QString::fromLatin1(s.text));
        if (s.selStart >= 0) {
            EXPECT_EQ(field.SelStart(), s.selStart);
            EXPECT_EQ(field.SelLength(), s.selLength);
        }
        EXPECT_EQ(passed, s.passes);
    }
}

void dropText(fw::Control& control, const QString& text)
{
    QMimeData mime;
    mime.setText(text);
    QWidget* w = control.Widget();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    if (!static_cast<QObject&>(control).eventFilter(w, &enter))
        static_cast<QObject*>(w)->event(&enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    if (!static_cast<QObject&>(control).eventFilter(w, &drop))
        static_cast<QObject*>(w)->event(&drop);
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

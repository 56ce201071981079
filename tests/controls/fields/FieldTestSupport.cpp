/*
 * Helpers for the text field tests. FieldWindow puts a field between two buttons and adds OK and
 * Cancel buttons that count their presses. key and type turn names into key events, and enterField
 * and leaveField move focus. runSteps types each step and checks the text, the selection, and
 * whether the key pressed a button or moved focus away. The remaining helpers simulate a text
 * drop, find the pixel column of a character and format a date.
 */
#include "FieldTestSupport.h"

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

// Enter carries the keypad modifier, which tells it apart from Return; S-Tab sends Backtab with
// Shift.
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

// The field sits at tab index 1, between Before and After, so Tab from Before and S-Tab from After
// both land on it. The window is visible only for kDocument; extra records are added after the
// fixed controls.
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
    // These counters let runSteps notice a key that triggered the default or the cancel button.
    Get<fw::PushButton>(QStringLiteral("OK")).Action = [this] { ++okPresses; };
    Get<fw::PushButton>(QStringLiteral("Cancel")).Action = [this] { ++cancelPresses; };
}

// Names from the table are sent as keys first, then "C-" plus one letter is sent with Control.
// Anything else must be a single character, typed literally; any other multi-character name fails
// the assertion.
void key(const QString& key)
{
    for (const Named& n : kNamed) {
        if (key == QLatin1String(n.name)) {
            hrvtest::key(n.key, n.mods);
            return;
        }
    }
    if (key.size() == 3 && key.startsWith(QLatin1String("C-"))) {
        hrvtest::key(key.at(2).toLatin1(), Qt::ControlModifier);
        return;
    }
    ASSERT_EQ(key.size(), 1) << key.toStdString();
    hrvtest::type(key);
}

// Sends one character at a time, so "Tab" here types three letters rather than a tab.
void type(const QString& keys)
{
    for (QChar k : keys)
        key(QString(k));
}

void contextClick(fw::Control& control, TextChoosingMenus& menus, const QString& itemText)
{
    // The choice is set before the click so the menu stub can pick it, and the shown count proves
    // that a menu opened.
    menus.choice = itemText;
    const int shown = menus.shown;
    hrvtest::click(control, QPoint(5, control.Height() / 2), Qt::RightButton);
    EXPECT_EQ(menus.shown, shown + 1) << "no contextual menu came";
}

// "Tab" clicks Before and then presses Tab, and "S-Tab" clicks After and then presses S-Tab.
// "click:N" clicks at the middle of character N.
void enterField(FieldWindow& w, fw::TextField& field, const QString& how)
{
    if (how == QLatin1String("Tab") || how == QLatin1String("S-Tab")) {
        const bool back = how == QLatin1String("S-Tab");
        hrvtest::click(*w.FindControl(back ? QStringLiteral("After") : QStringLiteral("Before")));
        key(how);
    } else if (how.startsWith(QLatin1String("click:"))) {
        // mid(6) skips the six characters of "click:".
        const int i = how.mid(6).toInt();
        hrvtest::click(field, QPoint(xOfCharacter(field, i), field.Height() / 2));
    } else {
        ADD_FAILURE() << "no way into a field called " << how.toStdString();
    }
    EXPECT_EQ(w.Focus(), &field) << how.toStdString();
}

void leaveField(FieldWindow& w)
{
    hrvtest::click(*w.FindControl(QStringLiteral("After")));
    EXPECT_EQ(w.Focus(), w.FindControl(QStringLiteral("After")));
}

void runSteps(FieldWindow& w, fw::TextField& field, const std::vector<KeyStep>& steps)
{
    for (const KeyStep& s : steps) {
        SCOPED_TRACE(s.key);
        const int buttons = w.okPresses + w.cancelPresses;
        key(QString::fromLatin1(s.key));
        // A step counts as passed when either button counter changed or focus left the field.
        const bool passed = w.okPresses + w.cancelPresses != buttons || w.Focus() != &field;
        EXPECT_EQ(field.Text(), QString::fromLatin1(s.text));
        // A negative selStart skips the selection checks.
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
    // The control's event filter sees each event first; the widget gets it only when the filter
    // does not consume it. The enter event comes before the drop, as in a real drag.
    if (!static_cast<QObject&>(control).eventFilter(w, &enter))
        static_cast<QObject*>(w)->event(&enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    if (!static_cast<QObject&>(control).eventFilter(w, &drop))
        static_cast<QObject*>(w)->event(&drop);
}

int xOfCharacter(fw::TextField& field, int i)
{
    int first = -1;
    int last = -1;
    // Scans from 20 pixels left of the field to 20 pixels past its right edge, at mid height, for
    // the span where CharPosAtXY reports i.
    for (int x = -20; x < field.Width() + 20; ++x) {
        if (field.CharPosAtXY(x, field.Height() / 2) == i) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    EXPECT_GE(first, 0) << "no x shows character " << i;
    // Returns the middle of that span, so a span from 30 to 36 gives 33. If no x matches, this is
    // -1.
    return (first + last) / 2;
}

QString stamp(const fw::Date& d)
{
    // Zero-pads each part into "YYYY-MM-DD hh:mm:ss", so year 5 prints as 0005.
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(d.Year(), 4, 10, QLatin1Char('0'))
        .arg(d.Month(), 2, 10, QLatin1Char('0'))
        .arg(d.Day(), 2, 10, QLatin1Char('0'))
        .arg(d.Hour(), 2, 10, QLatin1Char('0'))
        .arg(d.Minute(), 2, 10, QLatin1Char('0'))
        .arg(d.Second(), 2, 10, QLatin1Char('0'));
}

} // namespace fieldtest

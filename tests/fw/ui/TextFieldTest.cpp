#include "ControlHost.h"

#include "fw/ui/ControlRegistry.h"
#include "fw/ui/TextField.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>

#include <functional>

namespace {

class TextFieldTest : public hrvtest::ControlHost {
protected:
    void SetUp() override
    {
        // One text field, and a button to take the focus away.
        open({{.name = "Field", .cls = "TextField", .left = 10, .top = 10, .width = 200, .height = 22},
              {.name = "Other", .cls = "PushButton", .left = 10, .top = 40, .width = 80, .height = 22}},
             300, 80);
        field = &get<fw::TextField>("Field");
        // The window's first focus: keys typed now go to the field.
        ASSERT_EQ(window->Focus(), field);
        ASSERT_EQ(hrvtest::focused(), field->Widget());
    }
    fw::MenuItem* item(const char* name) { return fw::FindMenuItem(QString::fromLatin1(name)); }
    void drop(const QString& text)
    {
        QMimeData mime;
        mime.setText(text);
        QDropEvent e(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Qt delivers no drop without a drag; go the way it would: filter, then widget.
        if (!static_cast<QObject*>(field)->eventFilter(field->Widget(), &e))
            static_cast<QObject*>(field->Widget())->event(&e);
    }

    fw::TextField* field = nullptr;
};

TEST_F(TextFieldTest, SelectionIsAStartAndALengthInCharacters)
{
    field->SetText("hello world");
    struct Sel {
        int start, length;
        int wantStart, wantLength;
        const char* selText;
    };
    const Sel cases[] = {
        {6, 5, 6, 5, "world"},
        {0, 0, 0, 0, ""},
        {3, 100, 3, 8, "lo world"}, // held to the text
        {-4, 2, 0, 2, "he"},
        {50, 2, 11, 0, ""},
    };
    for (const Sel& c : cases) {
        field->SetSelStart(c.start);
        EXPECT_EQ(field->SelLength(), 0); // a new start selects nothing
        field->SetSelLength(c.length);
        EXPECT_EQ(field->SelStart(), c.wantStart) << c.start;
        EXPECT_EQ(field->SelLength(), c.wantLength) << c.start;
        EXPECT_EQ(field->SelText(), c.selText) << c.start;
    }
    field->SetSelStart(0);
    field->SetSelLength(5);
    field->SetSelText("HELLO!");
    EXPECT_EQ(field->Text(), "HELLO! world");
}

TEST_F(TextFieldTest, ChangeEventsFireOncePerRealChange)
{
    int texts = 0, sels = 0;
    field->TextChange = [&] { ++texts; };
    field->SelChange = [&] { ++sels; };
    field->SetText("abc");
    field->SetText("abc");
    EXPECT_EQ(texts, 1);
    hrvtest::type("de");
    EXPECT_EQ(texts, 3);
    EXPECT_EQ(field->Text(), "abcde");

    sels = 0;
    field->SetSelStart(1);
    field->SetSelStart(1);
    field->SetSelLength(2);
    EXPECT_EQ(sels, 2);
}

TEST_F(TextFieldTest, CharPosAtXYNamesTheCharacterUnderThePoint)
{
    field->SetText("0123456789");
    int previous = 0;
    QList<int> seen;
    for (int x = -10; x < field->Width() + 10; ++x) {
        const int c = field->CharPosAtXY(x, 5);
        EXPECT_GE(c, previous) << x;
        previous = c;
        if (seen.isEmpty() || seen.last() != c)
            seen << c;
    }
    EXPECT_EQ(seen, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(field->CharPosAtXY(-50, 5), 0);
    EXPECT_EQ(field->CharPosAtXY(field->Width() - 1, 5), 10);
    field->SetText("");
    EXPECT_EQ(field->CharPosAtXY(20, 5), 0);
}

TEST_F(TextFieldTest, LimitTextAndTheMouseCursor)
{
    field->SetLimitText(5);
    hrvtest::type("abcdefg");
    EXPECT_EQ(field->Text(), "abcde");
    field->SetText("0123456789");
    EXPECT_EQ(field->Text(), "01234");
    field->SetLimitText(0);
    field->SetText("0123456789");
    EXPECT_EQ(field->Text(), "0123456789");

    EXPECT_FALSE(field->MouseCursor().has_value());
    field->SetMouseCursor(Qt::ArrowCursor);
    EXPECT_EQ(field->Widget()->cursor().shape(), Qt::ArrowCursor);
    field->SetMouseCursor(std::nullopt);
    EXPECT_EQ(field->Widget()->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(TextFieldTest, TheEditMenuServesTheFocusedField)
{
    QGuiApplication::clipboard()->setText("clip");
    field->SetText("one two");
    app.UpdateMenus();
    EXPECT_FALSE(item("EditCut")->Enabled()); // nothing selected
    EXPECT_FALSE(item("EditCopy")->Enabled());
    EXPECT_FALSE(item("EditClear")->Enabled());
    EXPECT_TRUE(item("EditPaste")->Enabled());
    EXPECT_TRUE(item("EditSelectAll")->Enabled());

    field->SetSelStart(0);
    field->SetSelLength(4);
    EXPECT_TRUE(choose("EditCut"));
    EXPECT_EQ(field->Text(), "two");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "one ");
    EXPECT_TRUE(choose("EditPaste"));
    EXPECT_EQ(field->Text(), "one two");
    EXPECT_TRUE(choose("EditUndo"));
    EXPECT_EQ(field->Text(), "two");
    EXPECT_TRUE(choose("EditSelectAll"));
    EXPECT_EQ(field->SelLength(), 3);
    EXPECT_TRUE(choose("EditCopy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "two");
    EXPECT_TRUE(choose("EditClear"));
    EXPECT_EQ(field->Text(), "");
    app.UpdateMenus();
    EXPECT_FALSE(item("EditSelectAll")->Enabled());

    QGuiApplication::clipboard()->clear();
    app.UpdateMenus();
    EXPECT_FALSE(item("EditPaste")->Enabled());
}

TEST_F(TextFieldTest, RefusingOutsideTextLeavesOnlyTypingAndCode)
{
    field->SetRefusesOutsideText(true);
    QStringList drops;
    field->DropObject = [&](const fw::DragItem& item, int action) {
        drops << QString("%1 %2").arg(item.Text()).arg(action);
    };
    hrvtest::type("ab");
    QGuiApplication::clipboard()->setText("clip");

    EXPECT_TRUE(choose("EditPaste"));
    // The field's own paste keys, with no menu item bound to them.
    hrvtest::key(Qt::Key_V, Qt::ControlModifier);
    hrvtest::key(Qt::Key_Insert, Qt::ShiftModifier);
    hrvtest::key(Qt::Key_Z, Qt::ControlModifier);
    app.UpdateMenus();
    EXPECT_FALSE(item("EditUndo")->Enabled());
    drop("dropped");
    // An input method commits its text to whatever holds the focus.
    const auto commit = [](const QString& text) {
        QInputMethodEvent im(QString(), {});
        im.setCommitString(text);
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &im);
    };
    commit("ime");
    EXPECT_EQ(field->Text(), "ab");
    EXPECT_EQ(drops, QStringList({"dropped 1"}));
    EXPECT_GE(beeps.count, 3);

    // Code still writes, and the same field takes all again once allowed.
    field->SetText("code");
    field->SetRefusesOutsideText(false);
    drop("!");
    commit("ime");
    EXPECT_TRUE(field->Text().contains("!"));
    EXPECT_TRUE(field->Text().contains("ime"));
}

TEST_F(TextFieldTest, TheContextualMenuIsTheControlsOwn)
{
    hrvtest::ScriptedContextMenus menus;
    auto rightClick = [&] { hrvtest::click(*field, QPoint(5, 5), Qt::RightButton); };
    // Nothing built: nothing shown (and never Qt's own menu).
    rightClick();
    EXPECT_EQ(menus.shown, 0);

    // Items built are shown even when the handler answers false.
    QStringList chosen;
    field->ConstructContextualMenu = [](fw::MenuItem& base, int, int) {
        base.AppendNew(QStringLiteral("One"), QStringLiteral("One"));
        return false;
    };
    field->ContextualMenuAction = [&](fw::MenuItem& item) { return chosen << item.Name(), true; };
    menus.choice = "One";
    rightClick();
    EXPECT_EQ(menus.shown, 1);
    EXPECT_EQ(chosen, QStringList({"One"}));
}

TEST_F(TextFieldTest, KeysAndPressesReachTheHandlers)
{
    QStringList log;
    field->KeyDown = [&](const QString& k) { return log << "key " + QString::number(k.at(0).unicode()), false; };
    field->MouseDown = [&](int, int) { return log << "down", true; };
    // A modifier alone is no key: Shift goes down before the A.
    hrvtest::key('A', Qt::ShiftModifier);
    EXPECT_EQ(log, QStringList({"key 65"}));
    log.clear();

    field->SetText("one two");
    field->SetSelStart(2);
    hrvtest::doubleClick(field->Widget(), QPoint(10, 5));
    // Both presses of a double click are presses; taken, they select no word.
    EXPECT_EQ(log.count("down"), 2);
    EXPECT_EQ(field->SelLength(), 0);
    EXPECT_EQ(field->SelStart(), 2);
}

TEST_F(TextFieldTest, LayoutSettings)
{
    EXPECT_TRUE(field->ApplySetting("LimitText", 3));
    EXPECT_TRUE(field->ApplySetting("ReadOnly", true));
    EXPECT_TRUE(field->ApplySetting("Text", "abcdef"));
    EXPECT_EQ(field->Text(), "abc");
    EXPECT_TRUE(field->ReadOnly());
    EXPECT_FALSE(field->ApplySetting("NoSuchSetting", 1));
    EXPECT_NE(fw::MakeControl("EditField"), nullptr);
}

// Text from outside the program (the clipboard, the X11 selection, a drop)
// comes in on the one line the field shows: each line break and tab becomes
// a space, so the text is what the person sees. Text from code comes in as
// it is: a label with a tab, read from a file, stays the same label.
TEST_F(TextFieldTest, OutsideTextComesInOnTheOneLineShown)
{
    const QString outside = "Gate code 4411\r\nAsk for Maria\tat 9";
    const QString oneLine = "Gate code 4411  Ask for Maria at 9";
    QClipboard* clip = QGuiApplication::clipboard();
    struct Way {
        const char* name;
        std::function<void()> put;
    };
    const Way ways[] = {
        {"the Edit menu's Paste",
         [&] {
             clip->setText(outside);
             ASSERT_TRUE(choose("EditPaste"));
         }},
        {"the paste key",
         [&] {
             clip->setText(outside);
             hrvtest::key(Qt::Key_V, Qt::ControlModifier);
         }},
        {"the other paste key",
         [&] {
             clip->setText(outside);
             hrvtest::key(Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"the X11 selection, with the middle button",
         [&] {
             ASSERT_TRUE(clip->supportsSelection());
             clip->setText(outside, QClipboard::Selection);
             hrvtest::click(field->Widget(), QPoint(5, 5), Qt::MiddleButton);
         }},
        {"a drop", [&] { drop(outside); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        field->SetText("");
        way.put();
        EXPECT_EQ(field->Text(), oneLine);
        EXPECT_EQ(field->LineEdit()->displayText(), oneLine);
    }
    field->SetText("Acme\tWorks");
    EXPECT_EQ(field->Text(), "Acme\tWorks");
}

TEST_F(TextFieldTest, ByteLimitHoldsForTypingPastingAndDrops)
{
    // A note slot holds 255 bytes and a job label 31; a small limit shows
    // the edges the same way.
    int changes = 0;
    field->TextChange = [&] { ++changes; };
    field->SetLimitBytes(6);
    EXPECT_EQ(field->LimitBytes(), 6);
    QClipboard* clip = QGuiApplication::clipboard();
    struct Case {
        const char* name;
        QString start;
        QString typed;
        QString pasted;
        QString dropped;
        QString text;
        int changes;
    };
    const Case cases[] = {
        {"ascii", "", "abcdefg", "", "", "abcdef", 6},
        {"é three times fits, the fourth not", "", "éééé", "", "", "ééé", 3},
        {"an emoji at the limit", "ab", "😀", "", "", "ab😀", 1},
        {"an emoji one byte short", "abc", "😀", "", "", "abc", 0},
        {"a paste cut before the emoji", "a", "", "éx😀", "", "aéx", 1},
        {"a drop cut the same way", "", "", "", "éééé", "ééé", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->SetText(c.start);
        field->SetSelStart(int(c.start.size()));
        changes = 0;
        // One key press per character, as a keyboard layout delivers "é".
        hrvtest::type(c.typed);
        if (!c.pasted.isEmpty()) {
            clip->setText(c.pasted);
            hrvtest::key(Qt::Key_V, Qt::ControlModifier);
        }
        if (!c.dropped.isEmpty())
            drop(c.dropped);
        EXPECT_EQ(field->Text(), c.text);
        EXPECT_LE(field->Text().toUtf8().size(), 6);
        // One TextChange per edit that changed the text; a refused key none.
        EXPECT_EQ(changes, c.changes);
    }
    // Code may set a longer text; the user may shorten it, not lengthen it.
    field->SetText("a text from the file");
    EXPECT_EQ(field->Text(), "a text from the file");
    hrvtest::key(Qt::Key_Backspace);
    hrvtest::type("x");
    EXPECT_EQ(field->Text(), "a text from the fil");
    EXPECT_TRUE(field->ApplySetting("LimitBytes", 0));
    hrvtest::type("e");
    EXPECT_EQ(field->Text(), "a text from the file");
}

} // namespace

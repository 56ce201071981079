/*
 * Drives the framework's ComboBox through a hosted window: the fixture lays out two combo boxes
 * plus a default and a cancel push button with ControlHost::open, keeps pointers to both fields,
 * and logs each button's action. Each test then sends real key presses, clicks, clipboard pastes
 * or menu choices through the hrvtest helpers. It checks Text, the selection, the row list and the
 * order of KeyDown calls. SetUp must run open before get can find a control. The asserted first
 * focus on the job field is what makes the tests' typing land there.
 */
#include "ControlHost.h"

#include "fw/core/Exceptions.h"
#include "fw/ui/ComboBox.h"
#include "fw/ui/Keys.h"
#include "fw/ui/PushButton.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>

namespace {

using fw::ComboBox;

class ComboBoxTest : public hrvtest::ControlHost {
protected:
    // Handlers are bound only after open, so the AutoComplete, Default and Cancel settings in the
    // records reach no handler.
    void SetUp() override
    {
        open({
            {.name = "jobField", .cls = "ComboBox", .left = 20, .top = 38, .width = 141,
             .height = 20, .settings = {{"AutoComplete", true}}},
            {.name = "timeField", .cls = "ComboBox", .left = 173, .top = 38, .width = 100,
             .height = 20},
            {.name = "Save", .cls = "PushButton", .left = 300, .top = 85, .width = 80,
             .height = 20, .text = "Save", .settings = {{"Default", true}}},
            {.name = "Cancel", .cls = "PushButton", .left = 208, .top = 85, .width = 80,
             .height = 20, .text = "Cancel", .settings = {{"Cancel", true}}},
        });
        // The pointers stay valid while window lives; ControlHost's destructor closes it after
        // each test.
        job = &get<ComboBox>("jobField");
        minutes = &get<ComboBox>("timeField");
        // Each button appends its name to log, so a test can see which button Return, Enter or
        // Escape pressed and how often.
        get<fw::PushButton>("Save").Action = [this] { log << "Save"; };
        get<fw::PushButton>("Cancel").Action = [this] { log << "Cancel"; };
        // The window's first focus: keys typed now go to the job field.
        ASSERT_EQ(window->Focus(), job);
    }

    // Null until SetUp has run open; tests use them only afterwards.
    ComboBox* job = nullptr;
    ComboBox* minutes = nullptr;
    QStringList log;
};

// TextChange counts changes: AddRow, AddRows and DeleteAllRows add none, SetText adds one, and a
// choice from the list adds one more.
TEST_F(ComboBoxTest, AddingRowsNeverChangesTheText)
{
    int changes = 0;
    job->TextChange = [&] { ++changes; };
    job->AddRow("Acme");
    EXPECT_EQ(job->Text(), "");
    job->AddRows({"Bolt", "Crane"});
    EXPECT_EQ(job->ListCount(), 3);
    EXPECT_EQ(job->List(2), "Crane");
    // List takes a 0-based index below ListCount, so with three rows both 3 and -1 throw.
    EXPECT_THROW(job->List(3), fw::OutOfBoundsException);
    EXPECT_THROW(job->List(-1), fw::OutOfBoundsException);

    // A text and selection set by code survive a new row: "Bo" with the selection at 1 for 1
    // character stays as it is through AddRow("Drill"), and changes stays at 1.
    job->SetText("Bo");
    job->SetSelStart(1);
    job->SetSelLength(1);
    job->AddRow("Drill");
    EXPECT_EQ(job->Text(), "Bo");
    EXPECT_EQ(job->SelStart(), 1);
    EXPECT_EQ(job->SelLength(), 1);
    EXPECT_EQ(changes, 1);

    // Choosing a row from the list puts its text in.
    hrvtest::chooseRow(job->Combo(), 2);
    EXPECT_EQ(job->Text(), "Crane");
    EXPECT_EQ(changes, 2);
    // Emptying the list leaves the text that the chosen row put in.
    job->DeleteAllRows();
    EXPECT_EQ(job->ListCount(), 0);
    EXPECT_EQ(job->Text(), "Crane");
}

// Each case starts from an empty field and types one key at a time. The typed part keeps the
// user's case, and the rest of the first matching row is appended and selected.
TEST_F(ComboBoxTest, TypingCompletesInlineIgnoringCase)
{
    job->AddRows({"Acme", "Bolt", "boat house"});
    struct Case {
        const char* typed;
        const char* text;
        int selStart;
        int selLength;
    };
    // "ACM" matches "Acme" ignoring case, giving "ACMe" with the selection starting after the 3
    // typed characters and covering the 1 completed one. "bo" takes Bolt, the first match in row
    // order. "boa" narrows to "boat house" and selects its remaining 7 characters. "x" matches no
    // row, so nothing is selected.
    const Case cases[] = {
        {"a", "acme", 1, 3},
        {"ACM", "ACMe", 3, 1},
        {"bo", "bolt", 2, 2},
        {"boa", "boat house", 3, 7},
        {"x", "x", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        job->SetText("");
        hrvtest::type(c.typed);
        EXPECT_EQ(job->Text(), c.text);
        EXPECT_EQ(job->SelStart(), c.selStart);
        EXPECT_EQ(job->SelLength(), c.selLength);
    }
    // With AutoComplete off, only the typed key comes in.
    job->SetAutoComplete(false);
    job->SetText("");
    hrvtest::type("a");
    EXPECT_EQ(job->Text(), "a");
}

// KeyDown sees each key with the text as it was before the key. Answering true keeps the key out
// of the field; answering false lets it be typed.
TEST_F(ComboBoxTest, KeyDownComesBeforeTheKeyIsTyped)
{
    // The click moves focus away from the job field, which SetUp left focused.
    hrvtest::click(*minutes);
    ASSERT_EQ(window->Focus(), minutes);
    for (int i = 1; i <= 10; ++i)
        minutes->AddRow(QString::number(15 * i));
    minutes->SetText("15");
    QStringList seen;
    minutes->KeyDown = [&](const QString& key) {
        seen << key + "|" + minutes->Text();
        // "+" is turned into adding 15 and selecting the whole new text. Returning true keeps the
        // "+" itself out of the field.
        if (key == "+") {
            minutes->SetText(QString::number(minutes->Text().toInt() + 15));
            minutes->SetSelStart(0);
            minutes->SetSelLength(int(minutes->Text().size()));
            return true;
        }
        return false;
    };
    hrvtest::key('+');
    EXPECT_EQ(minutes->Text(), "30");
    // All of "30" is selected. End moves the caret to the end, so the typed 5 is appended instead
    // of replacing the selection.
    EXPECT_EQ(minutes->SelLength(), 2);
    hrvtest::key(Qt::Key_End);
    hrvtest::type("5");
    EXPECT_EQ(minutes->Text(), "305");
    // QChar(4) is the framework text for End, as the key table in ControlsTest shows.
    EXPECT_EQ(seen, QStringList({"+|15", QString(QChar(4)) + "|30", "5|30"}))
        << "one KeyDown per key, before it is typed";
}

// Return and keypad Enter press the Default button and Escape presses the Cancel button, each
// after KeyDown has seen it. The typed text never becomes a row.
TEST_F(ComboBoxTest, ReturnAndEscReachTheWindowsButtonsAndAddNoRow)
{
    job->AddRow("Acme");
    QStringList keys;
    job->KeyDown = [&](const QString& key) {
        keys << QString::number(key.at(0).unicode());
        return false;
    };
    hrvtest::type("Zeta");
    // Only the keys after the typing are compared.
    keys.clear();
    hrvtest::key(Qt::Key_Return);
    EXPECT_EQ(log, QStringList({"Save"}));
    EXPECT_EQ(job->ListCount(), 1);
    EXPECT_EQ(job->Text(), "Zeta");
    hrvtest::key(Qt::Key_Enter);
    hrvtest::key(Qt::Key_Escape);
    EXPECT_EQ(log, QStringList({"Save", "Save", "Cancel"}));
    // Framework key codes: 13 for Return, 3 for keypad Enter, 27 for Escape.
    EXPECT_EQ(keys, QStringList({"13", "3", "27"}));
    EXPECT_EQ(job->ListCount(), 1);
}

// A row chosen from the list with the keys leaves the keys after it alone:
// each press reaches KeyDown once, also one the line edit passes on to the
// combo box, and the menu shortcuts keep working.
TEST_F(ComboBoxTest, KeysAfterAKeyboardChoiceFromTheListReachKeyDownAndTheShortcuts)
{
    fw::MenuItem* file = bar.AppendNew(QStringLiteral("FileMenu"), QStringLiteral("File"));
    file->AppendNew(QStringLiteral("FileNew"), QStringLiteral("New"))->SetKeyboardShortcut("Ctrl+N");
    int news = 0;
    // The handler returns true after counting the choice.
    app.AddMenuHandler("FileNew", [&] { return ++news, true; });
    job->AddRows({"Acme", "Bolt", "Crane"});
    QStringList keys;
    job->KeyDown = [&](const QString& key) {
        keys << QString::number(key.at(0).unicode());
        return false;
    };
    QAbstractItemView* list = job->Combo()->view();

    // Alt+Down opens the list. Down then moves to row 1, and Return chooses it.
    hrvtest::key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(hrvtest::waitOpen(list));
    hrvtest::key(Qt::Key_Down);
    hrvtest::key(Qt::Key_Return);
    // The check waits until the list view is hidden before reading the chosen text.
    ASSERT_TRUE(hrvtest::waitFor([&] { return !list->isVisible(); }));
    EXPECT_EQ(job->Text(), "Bolt");
    EXPECT_EQ(window->Focus(), job);

    keys.clear();
    // Both Ctrl+N presses reach the menu shortcut, and neither shows up in keys.
    hrvtest::key(Qt::Key_N, Qt::ControlModifier);
    hrvtest::key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(news, 2);
    hrvtest::type("s");
    // Up is the line edit's to pass on; the combo box moves to the row above.
    hrvtest::key(Qt::Key_Up);
    // 115 is "s" and 30 is Up, each seen once. Up moves from Bolt (row 1) to Acme (row 0),
    // replacing the typed s.
    EXPECT_EQ(keys, QStringList({"115", "30"}));
    EXPECT_EQ(job->Text(), "Acme");
}

// Pasted text comes in on the one line the field shows, a line break or a
// tab as a space. A row's text (a job label from the file) comes in as it
// is, chosen from the list or completed.
TEST_F(ComboBoxTest, PastedTextComesInOnOneLineAndRowsAsTheyAre)
{
    // Ctrl+V pastes the clipboard. The line break and the tab each become a space, so the field
    // reads "Gate code 4411 " on a single line.
    QClipboard* clip = QGuiApplication::clipboard();
    clip->setText("Gate code\n4411\t");
    hrvtest::key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(job->Text(), "Gate code 4411 ");
    EXPECT_EQ(job->LineEdit()->displayText(), job->Text());
    job->SetText("");
    // A middle click pastes the selection clipboard. "\r\n" gives two spaces, one for each
    // character.
    clip->setText("Bolt\r\nCrane", QClipboard::Selection);
    hrvtest::click(job->LineEdit(), QPoint(5, 5), Qt::MiddleButton);
    EXPECT_EQ(job->Text(), "Bolt  Crane");

    job->SetText("");
    // Rows keep their tab: completing "acm" gives "acme\tWorks", and choosing row 0 gives the row
    // in its own case.
    job->AddRows({"Acme\tWorks", "Zeta"});
    hrvtest::type("acm");
    EXPECT_EQ(job->Text(), "acme\tWorks");
    hrvtest::chooseRow(job->Combo(), 0);
    EXPECT_EQ(job->Text(), "Acme\tWorks");
}

// The byte limit caps the UTF-8 size of what the user types or pastes. A character that would pass
// the limit is left out whole, never cut.
TEST_F(ComboBoxTest, ByteLimitHoldsForTypingAndPastingWithoutSplittingACharacter)
{
    // A job label slot holds 31 bytes; a smaller limit shows the edges.
    job->SetLimitBytes(7);
    EXPECT_TRUE(job->ApplySetting("LimitBytes", 7));
    struct Case {
        const char* name;
        QString start;
        QString typed;
        QString pasted;
        QString text;
    };
    // é is 2 bytes, so three é fit (6 bytes) and a fourth would make 8. The 4-byte emoji fits
    // after "abc" (7 bytes) but not after "abcd" (8). A paste stops at its first character that
    // does not fit: "a" plus "éé" is 5 bytes and the emoji would make 9, so the x after it is
    // dropped too.
    const Case cases[] = {
        {"ascii up to the limit", "", "abcdefgh", "", "abcdefg"},
        {"two-byte letters", "", "ééééé", "", "ééé"},
        {"an emoji that fits", "abc", "😀", "", "abc😀"},
        {"an emoji that does not", "abcd", "😀", "", "abcd"},
        {"paste cut between characters", "a", "", "éé😀x", "aéé"},
        {"paste of a flag kept whole or not at all", "abc", "", "🇫🇷", "abc"},
    };
    QClipboard* clip = QGuiApplication::clipboard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        job->SetText(c.start);
        // The caret is placed at the end so that typing and pasting append.
        job->SetSelStart(int(c.start.size()));
        if (!c.typed.isEmpty())
            hrvtest::type(c.typed);
        if (!c.pasted.isEmpty()) {
            clip->setText(c.pasted);
            hrvtest::key(Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(job->Text(), c.text);
        EXPECT_LE(job->Text().toUtf8().size(), 7);
    }
    // The Edit menu pastes through the same limit.
    job->SetText("abcdef");
    job->SetSelStart(6);
    clip->setText("é");
    // The Edit menu paste keeps the same limit: "abcdef" is 6 bytes and é would make 8, so the
    // text stays unchanged.
    EXPECT_TRUE(enabled("EditPaste"));
    ASSERT_TRUE(choose("EditPaste"));
    EXPECT_EQ(job->Text(), "abcdef");
    ASSERT_TRUE(choose("EditSelectAll"));
    EXPECT_EQ(job->SelLength(), 6);
    // Cut removes the selected 6 characters and puts them on the clipboard.
    ASSERT_TRUE(choose("EditCut"));
    EXPECT_EQ(job->Text(), "");
    EXPECT_EQ(clip->text(), "abcdef");

    // Text from code is taken whole; the user can still shorten it.
    job->SetText("éééééé");
    // SetText stores 12 bytes, past the 7-byte limit. Backspace leaves 10 bytes, still over the
    // limit, so the typed x is refused.
    EXPECT_EQ(job->Text(), "éééééé");
    hrvtest::key(Qt::Key_Backspace);
    EXPECT_EQ(job->Text(), "ééééé");
    hrvtest::type("x");
    EXPECT_EQ(job->Text(), "ééééé");
}

} // namespace

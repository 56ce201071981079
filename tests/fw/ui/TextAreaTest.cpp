/*
 * Tests the TextArea control as laid out by the notes-area settings: a multiline plain-text editor
 * with limits on both characters and bytes. The fixture opens a window holding the area and a
 * second field, takes the QPlainTextEdit behind the area, and checks that the area has the first
 * focus. Each test then drives it through simulated keys, the Edit menu items, the clipboard, or a
 * drop handed straight to the editor. The tests check the text, the TextChange count, focus moves,
 * read-only menu states and scroll-bar settings.
 */
#include "ControlHost.h"

#include "fw/ui/TextArea.h"
#include "fw/ui/TextField.h"

#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

using fw::TextArea;

class TextAreaTest : public hrvtest::ControlHost {
protected:
    void SetUp() override
    {
        // The job list's notes area, with the settings its layout gives.
        open({
            {.name = "EditJobNote", .cls = "TextArea", .left = 20, .top = 20, .width = 217,
             .height = 134, .tabIndex = 0,
             .settings = {{"Multiline", true}, {"ReadOnly", false},
                          {"MaximumCharactersAllowed", 250}, {"AllowSpellChecking", true},
                          {"AllowStyledText", false}, {"HasVerticalScrollbar", false},
                          {"HasHorizontalScrollbar", false}, {"HideSelection", true},
                          {"LineHeight", 0}, {"LineSpacing", 1.0}, {"UnicodeMode", 0},
                          {"AllowTabs", false}, {"TextAlignment", 0}, {"HasBorder", true},
                          {"Format", ""}, {"ValidationMask", ""}}},
            {.name = "Other", .cls = "TextField", .left = 20, .top = 170, .width = 100,
             .height = 22, .tabIndex = 1},
        });
        // get throws if the control is missing or of another class, so SetUp stops there.
        area = &get<TextArea>("EditJobNote");
        edit = area->Editor();
        // The window's first focus: keys typed now go to the area.
        ASSERT_EQ(window->Focus(), area);
        ASSERT_EQ(hrvtest::focused(), edit);
    }

    void drop(const QString& text, QPoint at = QPoint(5, 5))
    {
        QMimeData mime;
        mime.setText(text);
        // mime lives on the stack with the event, and both last until the drop has been handled.
        // Taking &Access::dropEvent yields a pointer to the QPlainTextEdit member, because a
        // using-declaration does not change the member's class. That pointer can be called on edit
        // without a cast.
        QDropEvent e(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Qt routes no drop without a drag under way; hand it to the edit
        // as its viewport would.
        struct Access : QPlainTextEdit {
            using QPlainTextEdit::dropEvent;
        };
        (edit->*(&Access::dropEvent))(&e);
    }

    TextArea* area = nullptr;
    QPlainTextEdit* edit = nullptr;
};

TEST_F(TextAreaTest, TextIsAlwaysPlainAndShownLiterally)
{
    for (const QString& t : {QStringLiteral("<b>x</b>"), QStringLiteral("<html><i>y</i></html>"),
                             QStringLiteral("a &amp; b\nsecond line")}) {
        // Markup and entities must come back character for character. "a &amp; b" stays eleven
        // characters and is not turned into "a & b".
        area->SetText(t);
        EXPECT_EQ(area->Text(), t);
        EXPECT_EQ(edit->document()->toPlainText(), t);
    }
    // A rich clipboard brings its text only.
    area->SetText("");
    // Made with new because QClipboard::setMimeData takes ownership of the data.
    auto* mime = new QMimeData;
    mime->setHtml("<b>bold</b>");
    mime->setText("bold");
    QGuiApplication::clipboard()->setMimeData(mime);
    ASSERT_TRUE(choose("EditPaste"));
    EXPECT_EQ(area->Text(), "bold");
    QTextCursor c(edit->document());
    // Position 2 lies inside "bold". If the HTML had been pasted, the character there would carry
    // the bold weight.
    c.setPosition(2);
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(TextAreaTest, TextChangeFiresOncePerRealChange)
{
    int changes = 0;
    area->TextChange = [&] { ++changes; };
    struct Step {
        const char* name;
        std::function<void()> act;
        int changes;
        QString text;
    };
    // The counts are running totals. Setting the same text again stays at 1. Two typed keys add 2,
    // giving 3. Cut and undo each add exactly one change, whatever amount of text they move.
    const Step steps[] = {
        {"set from code", [&] { area->SetText("note"); }, 1, "note"},
        {"the same text again", [&] { area->SetText("note"); }, 1, "note"},
        {"typing two keys", [&] {
             area->SetSelStart(4);
             hrvtest::type("s!");
         }, 3, "notes!"},
        {"a new line", [&] { hrvtest::key(Qt::Key_Return); }, 4, "notes!\n"},
        {"backspace", [&] { hrvtest::key(Qt::Key_Backspace); }, 5, "notes!"},
        {"select all and cut", [&] {
             ASSERT_TRUE(choose("EditSelectAll"));
             ASSERT_TRUE(choose("EditCut"));
         }, 6, ""},
        {"undo", [&] { ASSERT_TRUE(choose("EditUndo")); }, 7, "notes!"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(changes, s.changes);
        EXPECT_EQ(area->Text(), s.text);
    }
}

TEST_F(TextAreaTest, LimitsHoldForTypingPastingAndDropsWithoutSplittingACharacter)
{
    int changes = 0;
    area->TextChange = [&] { ++changes; };
    // The limits are 6 UTF-16 units and 8 UTF-8 bytes. Whichever limit is reached first stops the
    // input.
    area->SetLimitText(6);
    area->SetLimitBytes(8);
    EXPECT_EQ(area->LimitText(), 6);
    QClipboard* clip = QGuiApplication::clipboard();
    struct Case {
        const char* name;
        QString start;
        QString typed;
        QString pasted;
        QString dropped;
        QString text;
    };
    const Case cases[] = {
        {"characters up to the limit", "", "abcdefgh", "", "", "abcdef"},
        {"bytes before characters", "", "éééééé", "", "", "éééé"},
        {"an emoji at the limit", "abcd", "😀", "", "", "abcd😀"},
        {"an emoji past the limit", "abcde", "😀", "", "", "abcde"},
        {"a return counts one", "abcde", "\r", "", "", "abcde\n"},
        {"paste cut between characters", "ab", "", "é😀xyz", "", "abé😀"},
        {"an emoji counts two characters", "abcde", "", "😀", "", "abcde"},
        {"drop cut as well", "", "", "", "12345678", "123456"},
        {"a combining accent stays with its letter", "abcd", "", "xe\u0301", "", "abcdx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        area->SetText(c.start);
        area->SetSelStart(int(c.start.size()));
        // A return is sent as the Return key instead of typed text. The area stores it as "\n",
        // which counts one unit and one byte.
        if (c.typed == "\r")
            hrvtest::key(Qt::Key_Return);
        else if (!c.typed.isEmpty())
            hrvtest::type(c.typed);
        if (!c.pasted.isEmpty()) {
            clip->setText(c.pasted);
            hrvtest::key(Qt::Key_V, Qt::ControlModifier);
        }
        if (!c.dropped.isEmpty())
            drop(c.dropped);
        EXPECT_EQ(area->Text(), c.text);
        // QString::size counts UTF-16 units, so an emoji counts two here.
        EXPECT_LE(area->Text().size(), 6);
        EXPECT_LE(area->Text().toUtf8().size(), 8);
    }

    // A refused key changes nothing and raises nothing.
    area->SetText("abcdef");
    area->SetSelStart(6);
    changes = 0;
    hrvtest::type("g");
    EXPECT_EQ(changes, 0);
    // Typing over a selection makes room first.
    area->SetSelStart(0);
    area->SetSelLength(2);
    hrvtest::type("😀");
    EXPECT_EQ(area->Text(), "😀cdef");
    EXPECT_EQ(changes, 1);
    // Text from code is taken whole: a stored note is never cut.
    area->SetText("a longer stored note");
    EXPECT_EQ(area->Text(), "a longer stored note");
}

TEST_F(TextAreaTest, KeyDownFocusAndReadOnly)
{
    QStringList keys;
    int lost = 0;
    area->LostFocus = [&] { ++lost; };
    area->KeyDown = [&](const QString& key) {
        // The log entry records the key code together with the text at that moment. "120|a" shows
        // that x was seen before it could be inserted, and answering true for "x" swallowed it.
        keys << QString::number(key.at(0).unicode()) + "|" + area->Text();
        return key == "x";
    };
    // Shift alone raises no KeyDown, so the log starts with a (97).
    hrvtest::key(Qt::Key_Shift);
    hrvtest::type("axb");
    EXPECT_EQ(area->Text(), "ab");
    EXPECT_EQ(keys, QStringList({"97|", "120|a", "98|a"}));

    // Tab is seen, then moves the focus; the window raises LostFocus.
    keys.clear();
    hrvtest::key(Qt::Key_Tab);
    EXPECT_EQ(keys, QStringList({"9|ab"}));
    EXPECT_EQ(area->Text(), "ab");
    EXPECT_EQ(window->Focus(), window->FindControl("Other"));
    EXPECT_EQ(lost, 1);

    // A click brings the focus back.
    hrvtest::click(*area);
    EXPECT_EQ(window->Focus(), area);
    area->KeyDown = nullptr;
    // Cleared first, so the typed keys below reach only the read-only check.
    area->SetReadOnly(true);
    hrvtest::type("cd");
    EXPECT_EQ(area->Text(), "ab");
    // Read-only leaves no paste or cut. Select All and, once something is selected, Copy stay
    // enabled.
    EXPECT_FALSE(enabled("EditPaste"));
    EXPECT_TRUE(enabled("EditSelectAll"));
    EXPECT_FALSE(enabled("EditCut"));
    ASSERT_TRUE(choose("EditSelectAll"));
    EXPECT_TRUE(enabled("EditCopy"));
    EXPECT_FALSE(enabled("EditCut"));
}

TEST_F(TextAreaTest, ScrollBarSettings)
{
    // Starts from the settings in SetUp: HasVerticalScrollbar false turns the scroll bar off, and
    // wrapping follows the width.
    EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // ScrollbarVertical is accepted as well as HasVerticalScrollbar.
    EXPECT_TRUE(area->ApplySetting("ScrollbarVertical", true));
    EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // A horizontal scroll bar also turns line wrapping off, so long lines scroll instead of
    // wrapping.
    EXPECT_TRUE(area->ApplySetting("HasHorizontalScrollbar", true));
    EXPECT_EQ(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
    // An unknown setting name gives false.
    EXPECT_FALSE(area->ApplySetting("NoSuchSetting", 1));
}

} // namespace

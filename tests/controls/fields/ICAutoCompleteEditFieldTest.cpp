/*
 * Drives an ICAutoCompleteEditField with real key events through the shared field fixture. Each
 * test fills a fresh ICAutoCompleteList, opens a window whose field reads it and tabs into the
 * field, then types and checks the text, the selection and whether a key took its effect outside
 * the field. A suggestion appears as a selected tail after what was typed, so a step's selStart is
 * the typed length and its selLength the rest of the phrase. Tests may call openField more than
 * once, since the fixture's destructor closes every window it opened.
 */
#include "FieldTestSupport.h"

#include "controls/fields/ICAutoCompleteEditField.h"
#include "controls/fields/ICAutoCompleteList.h"

namespace {

using fieldtest::KeyStep;

class AutoCompleteTest : public fieldtest::FieldTest {
protected:
    // Each call replaces list, w and field with new ones, and an earlier window stays open.
    // Phrases are added first, the list is handed to the field only after the window is open, and
    // then the field is entered by Tab from the button before it.
    void openField(const QStringList& phrases = {"Apple", "Apricot"})
    {
        list = std::make_shared<ICAutoCompleteList>();
        for (const QString& p : phrases)
            list->addPhrase(p);
        w = open([] { return new ICAutoCompleteEditField; });
        field = &w->Get<ICAutoCompleteEditField>("Field");
        field->setDataSource(list);
        fieldtest::enterField(*w, *field, "Tab");
    }

    std::shared_ptr<ICAutoCompleteList> list;
    std::shared_ptr<fieldtest::FieldWindow> w;
    ICAutoCompleteEditField* field = nullptr;
};

TEST_F(AutoCompleteTest, KeysCompleteKeepReplaceAcceptAndDrop)
{
    struct Case {
        const char* name;
        const char* typed; // typed first, with the results checked below
        std::vector<KeyStep> steps;
        bool dontCorrectCase = false;
    };
    // In the first case, typing "a" shows "apple" with 1,4 selected (the typed letter, then
    // "pple"), "p" narrows it to 2,3, and "r" moves on to Apricot at 3,4. The suggestion takes the
    // typed letters' case until Return or Tab corrects it to the list's.
    const Case cases[] = {
        {"completing, keeping and replacing", "",
         {{"a", "apple", 1, 4},
          {"p", "apple", 2, 3},
          {"r", "apricot", 3, 4},
          {"x", "aprx", 4, 0}, // no phrase: the key replaces the suggestion
          {"BS", "apr", 3, 0},
          {"i", "apricot", 4, 3}}},
        {"Return accepts, corrects the case, selects all and passes", "a",
         {{"Return", "Apple", 0, 5, true}}},
        {"Enter does the same but keeps the key", "a",
         {{"Enter", "Apple", 0, 5}}},
        {"Tab accepts and moves on", "a",
         {{"Tab", "Apple", -1, 0, true}}},
        {"the right arrow drops the suggestion", "a",
         {{"Right", "a", 1, 0}}},
        {"the left arrow too", "ap",
         {{"Left", "ap", 2, 0}, {"Left", "ap", 1, 0}}},
        {"the up arrow without a box too", "ap",
         {{"Up", "ap", 2, 0}}},
        {"Escape drops the suggestion and passes", "a",
         {{"Esc", "a", 1, 0, true}}},
        {"Backspace deletes the suggestion the ordinary way", "apr",
         {{"BS", "apr", 3, 0}}},
        {"Escape with all selected empties the field, arrows keep their effect", "a",
         {{"Enter", "Apple", 0, 5}, {"Left", "Apple", -1, 0}, {"End", "Apple", 5, 0},
          {"Enter", "Apple", 0, 5}, {"Esc", "", 0, 0, true}}},
        {"with all selected a letter starts afresh", "apr",
         {{"Enter", "Apricot", 0, 7}, {"a", "apricot", 1, 6}}}, // the remembered phrase comes first
        {"case stays with DontCorrectCase", "a",
         {{"Return", "apple", 0, 5, true}}, true},
        {"control keys not in the table go through the completion", "a",
         {{"Home", "apple", 0, 0}, {"x", "xapple", 1, 0}}},
    };
    // Each case gets its own window and a new list, so no phrase is remembered from an earlier
    // case. The window is closed at the end so the next case starts again from the Before button.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openField();
        // Set before anything is typed, so it is in force when a step accepts the suggestion.
        field->DontCorrectCase = c.dontCorrectCase;
        fieldtest::type(c.typed);
        fieldtest::runSteps(*w, *field, c.steps);
        w->Close();
    }
}

TEST_F(AutoCompleteTest, KeysInsideTheTextOrWithCtrlTakeTheirOrdinaryEffect)
{
    openField();
    field->SetText("apple");
    // A caret inside the text rather than at its end gets no completion, so the key is simply
    // inserted.
    field->SetSelStart(2);
    fieldtest::type("x");
    EXPECT_EQ(field->Text(), "apxple");
    // A selection that stops before the end.
    field->SetSelStart(0);
    field->SetSelLength(2);
    fieldtest::type("a");
    EXPECT_EQ(field->Text(), "axple");

    field->SetText("");
    // Ctrl with a letter neither completes nor inserts.
    fieldtest::key("C-p");
    EXPECT_EQ(field->Text(), "");
    // The keyboard's modifiers report Ctrl for the direct OnKeyDown call below, which must answer
    // false and leave the text empty.
    hrvtest::FixedKeyboard keyboard;
    keyboard.modifiers = Qt::ControlModifier;
    EXPECT_FALSE(field->OnKeyDown("a"));
    EXPECT_EQ(field->Text(), "");
}

TEST_F(AutoCompleteTest, TheWindowSeesKeysFirst)
{
    openField();
    QStringList seen;
    // The window's KeyDown sees each key before the field does. Returning true for "p" keeps it,
    // so the text stays as "a" completed it and the caret stays after the one typed letter.
    field->KeyDown = [&](const QString& k) {
        seen << k;
        return k == "p";
    };
    fieldtest::type("ap");
    EXPECT_EQ(seen, QStringList({"a", "p"}));
    EXPECT_EQ(field->Text(), "apple"); // "p" kept from the completion and the widget
    EXPECT_EQ(field->SelStart(), 1);
}

TEST_F(AutoCompleteTest, LeavingCorrectsTheCaseThenTellsTheWindow)
{
    openField();
    QStringList log;
    // The log takes the text at the moment the window is told, so "Apple" shows that the case was
    // corrected before LostFocus ran.
    field->LostFocus = [&] { log << field->Text(); };
    fieldtest::type("apple");
    EXPECT_EQ(field->Text(), "apple");
    fieldtest::key("Tab"); // caret at the end: nothing in the key handling
    EXPECT_EQ(w->Focus(), w->FindControl("After"));
    EXPECT_EQ(log, QStringList({"Apple"}));

    // The remembered longer phrase wins over an exact match elsewhere.
    openField({"Planning meeting", "Plan"});
    field->SetText("plan");
    fieldtest::leaveField(*w);
    EXPECT_EQ(field->Text(), "plan");
}

TEST_F(AutoCompleteTest, WithoutASourceOrAfterClosingNothingCompletes)
{
    openField();
    field->setDataSource(nullptr);
    fieldtest::type("ap");
    EXPECT_EQ(field->Text(), "ap");
    fieldtest::leaveField(*w);
    EXPECT_EQ(field->Text(), "ap");

    openField();
    field->DontAutoComplete = true;
    fieldtest::type("a");
    EXPECT_EQ(field->Text(), "a");
    field->DontAutoComplete = false;

    // OnClose drops the data source, so "p" is then added as typed, after the "a" left from
    // before.
    field->OnClose();
    EXPECT_EQ(field->getDataSource(), nullptr);
    fieldtest::type("p");
    EXPECT_EQ(field->Text(), "ap");
}

TEST_F(AutoCompleteTest, UseGuessBoxWithoutABoxBehavesAsWithout)
{
    openField();
    field->UseGuessBox = true;
    fieldtest::type("ap");
    EXPECT_EQ(field->Text(), "apple");
    EXPECT_EQ(field->GuessBox(), nullptr);
    // With no box, Down does what Up does without one: the suggestion goes and "ap" stays.
    fieldtest::key("Down");
    EXPECT_EQ(field->Text(), "ap");
    field->SetFocusToGuessBox(); // no box: nothing to do
    EXPECT_EQ(w->Focus(), field);
}

TEST_F(AutoCompleteTest, AJobLabelFieldTakesAtMost31Characters)
{
    const QString longLabel = QString(40, QLatin1Char('m'));
    openField({longLabel});
    // The 40-letter phrase does not fit, so typing "m" shows only 31 characters, with the 30 after
    // the typed one selected. Typing at the end and setting a longer text are both cut at the
    // limit.
    field->SetLimitText(31);
    fieldtest::type("m");
    EXPECT_EQ(field->Text(), QString(31, QLatin1Char('m')));
    EXPECT_EQ(field->SelStart(), 1);
    EXPECT_EQ(field->SelLength(), 30);
    fieldtest::key("End");
    fieldtest::type("mm");
    EXPECT_EQ(field->Text().size(), 31);
    field->SetText(QString(50, QLatin1Char('x')));
    EXPECT_EQ(field->Text().size(), 31);
}

} // namespace

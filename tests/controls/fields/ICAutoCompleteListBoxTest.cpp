#include "FieldTestSupport.h"

#include "controls/fields/ICAutoCompleteEditField.h"
#include "controls/fields/ICAutoCompleteList.h"
#include "controls/fields/ICAutoCompleteListBox.h"

#include <QTreeView>

namespace {

// A source whose guess list the test sets, nil included.
class FixedGuesses : public ICAutoCompleteDataSource, public ICAutoCompleteDataSourceGuessList {
public:
    QString ICAutoComplete_hintForText(const QString&) override { return QString(); }
    std::shared_ptr<QStringList> ICAutoComplete_guessList() override { return guesses; }
    std::shared_ptr<QStringList> guesses;
};

std::shared_ptr<FixedGuesses> guessesOf(const QStringList& list)
{
    auto g = std::make_shared<FixedGuesses>();
    g->guesses = std::make_shared<QStringList>(list);
    return g;
}

QStringList rowsOf(const ICAutoCompleteListBox& box)
{
    QStringList rows;
    for (int i = 0; i < box.ListCount(); ++i)
        rows << box.List(i);
    return rows;
}

class GuessBoxTest : public fieldtest::FieldTest {
protected:
    void openField(const QStringList& phrases = {"pear", "apple", "fig", "apricot"})
    {
        list = std::make_shared<ICAutoCompleteList>();
        for (const QString& p : phrases)
            list->addPhrase(p);
        w = open([] { return new ICAutoCompleteEditField; }, {},
                 {{.name = "Guesses", .left = 100, .top = 60, .width = 50, .height = 40, .visible = false,
                   .make = [] { return std::make_unique<ICAutoCompleteListBox>(); }}});
        field = &w->Get<ICAutoCompleteEditField>("Field");
        box = &w->Get<ICAutoCompleteListBox>("Guesses");
        field->setDataSource(list);
        field->UseGuessBox = true;
        fieldtest::enterField(*w, *field, "Tab");
    }

    // The middle of a row of the box, in its viewport.
    QPoint rowCentre(int row) const
    {
        QTreeView* view = box->View();
        return view->visualRect(view->model()->index(row, 0)).center();
    }

    std::shared_ptr<ICAutoCompleteList> list;
    std::shared_ptr<fieldtest::FieldWindow> w;
    ICAutoCompleteEditField* field = nullptr;
    ICAutoCompleteListBox* box = nullptr;
};

TEST_F(GuessBoxTest, LoadingSortsRowsAndTheSourcesOwnArrayAndSetsTheHeight)
{
    openField();
    box->loadDataSource(guessesOf({"pear", "apple", "fig"}));
    EXPECT_EQ(rowsOf(*box), QStringList({"apple", "fig", "pear"}));
    EXPECT_EQ(*box->Guesses(), QStringList({"apple", "fig", "pear"}));
    EXPECT_EQ(box->Height(), 53);

    auto source = guessesOf({"j", "i", "h", "g", "f", "e", "d", "c", "b", "a"});
    box->loadDataSource(source);
    EXPECT_EQ(box->Height(), 104);
    EXPECT_EQ(*source->guesses, QStringList({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}));
    EXPECT_EQ(box->Guesses(), source->guesses); // the very array
    box->loadDataSource(guessesOf({"one"}));
    EXPECT_EQ(box->Height(), 19);

    // Nothing to load: no rows, the rest of the last load stays.
    for (auto empty : {std::shared_ptr<FixedGuesses>(), guessesOf({}), std::make_shared<FixedGuesses>()}) {
        box->loadDataSource(empty);
        EXPECT_EQ(box->ListCount(), 0);
        EXPECT_EQ(box->Height(), 19);
        EXPECT_EQ(*box->Guesses(), QStringList({"one"}));
    }
}

TEST_F(GuessBoxTest, SelectingByPrefixTriesTheRememberedGuessFirst)
{
    openField();
    box->loadDataSource(guessesOf({"fig", "apricot", "apple"}));
    struct Search {
        const char* text;
        int result;
        int selected;
    };
    const Search searches[] = {
        {"ap", 0, -1},  // the remembered guess 0 matches: the selection is not touched
        {"apr", 1, 1},
        {"zz", -1, -1},
        {"apri", 1, -1}, // remembered again; the cleared selection stays
        {"", 1, -1},
        {"F", 2, 2},
    };
    for (const Search& s : searches) {
        EXPECT_EQ(box->SelectLineStartingWith(s.text), s.result) << s.text;
        EXPECT_EQ(box->ListIndex(), s.selected) << s.text;
    }

    // After a load that found nothing the old guesses stay, but no row that
    // the list does not hold is ever selected.
    box->loadDataSource(guessesOf({}));
    EXPECT_EQ(box->SelectLineStartingWith("fi"), -1);
    EXPECT_EQ(box->SelectLineStartingWith("ap"), -1);
    EXPECT_EQ(box->ListIndex(), -1);
}

TEST_F(GuessBoxTest, TypingShowsTheBoxUnderTheFieldAndArrowsStepThroughIt)
{
    openField();
    fieldtest::type("a");
    ASSERT_EQ(field->GuessBox(), box);
    EXPECT_TRUE(box->Visible());
    EXPECT_EQ(box->Owner, field);
    EXPECT_EQ(box->Left(), field->Left());
    EXPECT_EQ(box->Top(), field->Top() + field->Height());
    EXPECT_EQ(box->Width(), field->Width());
    EXPECT_EQ(rowsOf(*box), QStringList({"apple", "apricot", "fig", "pear"}));
    EXPECT_EQ(field->Text(), "apple");
    // Row 0 was the remembered guess and matched: the selection was left alone.
    EXPECT_EQ(box->ListIndex(), -1);

    fieldtest::type("pr");
    EXPECT_EQ(field->Text(), "apricot");
    EXPECT_EQ(box->ListIndex(), 1);
    fieldtest::type("x");
    EXPECT_EQ(field->Text(), "aprx");
    EXPECT_EQ(box->ListIndex(), -1);

    fieldtest::runSteps(*w, *field,
                        {{"Down", "apple", 0, 5},
                         {"Down", "apricot", 0, 7},
                         {"Down", "fig", 0, 3},
                         {"Down", "pear", 0, 4},
                         {"Down", "pear", 0, 4}, // no wrap-around
                         {"Up", "fig", 0, 3}});
    EXPECT_EQ(box->ListIndex(), 2);
    box->SetListIndex(0);
    fieldtest::key("Up");
    EXPECT_EQ(field->Text(), "fig"); // nothing before the first row
}

TEST_F(GuessBoxTest, ReturnAndEscapeHideTheBox)
{
    openField();
    fieldtest::type("a");
    fieldtest::key("Return");
    EXPECT_EQ(w->okPresses, 0); // kept while the box was shown
    EXPECT_FALSE(box->Visible());
    EXPECT_EQ(box->ListCount(), 0);
    EXPECT_EQ(box->Owner, nullptr);
    EXPECT_EQ(field->GuessBox(), nullptr);
    EXPECT_EQ(field->Text(), "apple"); // the list's own capitalisation
    EXPECT_EQ(field->SelLength(), 5);

    field->SetText("");
    fieldtest::type("f");
    ASSERT_TRUE(box->Visible());
    fieldtest::key("Esc");
    EXPECT_EQ(w->cancelPresses, 0);
    EXPECT_FALSE(box->Visible());
    EXPECT_EQ(field->Text(), "fig"); // the suggestion stays; only the box went
}

TEST_F(GuessBoxTest, ClickingIntoTheBoxKeepsItAndAKeyThereOnlyBeeps)
{
    openField();
    QStringList lost;
    field->LostFocus = [&] { lost << field->Text(); };
    fieldtest::type("p");
    ASSERT_TRUE(box->Visible());
    hrvtest::click(box->View()->viewport(), QPoint(10, 5));
    EXPECT_EQ(w->Focus(), box);
    EXPECT_TRUE(box->HasFocus());
    EXPECT_TRUE(box->Visible());
    EXPECT_EQ(field->GuessBox(), box);
    EXPECT_TRUE(lost.isEmpty()); // the field is not done yet

    const QString before = field->Text();
    fieldtest::key("Down");
    fieldtest::key("x");
    EXPECT_EQ(beeps.count, 2);
    EXPECT_EQ(field->Text(), before);

    // Losing the focus to another control hides the box; rows and owner stay.
    fieldtest::leaveField(*w);
    EXPECT_FALSE(box->Visible());
    EXPECT_FALSE(box->HasFocus());
    EXPECT_EQ(box->Owner, field);
    EXPECT_GT(box->ListCount(), 0);
}

TEST_F(GuessBoxTest, DoubleClickCopiesTheRowIntoTheFieldAndHidesTheBox)
{
    openField();
    fieldtest::type("a");
    hrvtest::doubleClick(box->View()->viewport(), rowCentre(3));
    EXPECT_EQ(field->Text(), "pear");
    EXPECT_EQ(field->SelStart(), 0);
    EXPECT_EQ(field->SelLength(), 4);
    EXPECT_EQ(w->Focus(), field);
    EXPECT_FALSE(box->Visible());
    EXPECT_EQ(box->ListCount(), 0);
    EXPECT_EQ(box->Owner, nullptr);
    EXPECT_EQ(field->GuessBox(), nullptr);
}

TEST_F(GuessBoxTest, ABoxWithoutOwnerOrListNeverFails)
{
    openField();
    box->loadDataSource(guessesOf({"b", "a"}));
    ASSERT_EQ(box->Owner, nullptr);
    box->selectNext();
    box->selectPrevious();
    // Shown by the window rather than a field: a double click on a row takes
    // the focus and copies nothing; leaving it hides it.
    box->SetVisible(true);
    hrvtest::doubleClick(box->View()->viewport(), rowCentre(1));
    EXPECT_TRUE(box->HasFocus());
    EXPECT_EQ(w->Focus(), box);
    fieldtest::leaveField(*w);
    EXPECT_FALSE(box->HasFocus());
    EXPECT_FALSE(box->Visible());
    EXPECT_EQ(field->Text(), "");
    EXPECT_TRUE(messages.texts.isEmpty());

    // A field that once had a box, and then the box's window control vanished.
    field->HideGuessBox();
    field->SetFocusToGuessBox();
}

} // namespace

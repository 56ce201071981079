/*
 * Exercises ICAutoCompleteList by itself, without a window. addPhrase, removePhrase and reset
 * change the phrase array, and ICAutoComplete_guessList hands out that same array.
 * ICAutoComplete_hintForText answers the first phrase that starts with the text, ignoring case,
 * and tries the phrase it last found before searching from the start.
 */
#include "controls/fields/ICAutoCompleteList.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<ICAutoCompleteList> listOf(const QStringList& phrases)
{
    auto list = std::make_shared<ICAutoCompleteList>();
    for (const QString& p : phrases)
        list->addPhrase(p);
    return list;
}

} // namespace

TEST(ICAutoCompleteList, AddKeepsTheFirstCapitalisationOfEqualPhrases)
{
    // Equal phrases are compared without case, so only the first spelling is kept and the later
    // two are dropped.
    auto list = listOf({"Apple", "apple", "APPLE", "Pear"});
    EXPECT_EQ(*list->ICAutoComplete_guessList(), QStringList({"Apple", "Pear"}));
}

TEST(ICAutoCompleteList, HintSequenceRemembersTheLastPhraseFound)
{
    auto list = listOf({"Apple", "Apricot"});
    struct Step {
        const char* text;
        const char* hint;
    };
    // The remembered phrase wins while it still starts with the text.
    const Step steps[] = {
        {"ap", "Apple"},  {"apr", "Apricot"}, {"ap", "Apricot"}, {"APPLE", "Apple"},
        {"", "Apple"},    {"applesauce", ""}, {"x", ""},         {"a", "Apple"},
    };
    // Traced: "ap" finds Apple at 0. "apr" fails on Apple and finds Apricot, which is remembered.
    // The next "ap" still matches Apricot, so Apricot is kept. "APPLE" matches Apple regardless of
    // case. A text that no phrase starts with answers an empty string.
    for (const Step& s : steps)
        EXPECT_EQ(list->ICAutoComplete_hintForText(s.text), QString(s.hint)) << s.text;
}

TEST(ICAutoCompleteList, AnExactMatchDoesNotBeatALongerPhraseFirstInLine)
{
    auto list = listOf({"Planning meeting", "Plan"});
    EXPECT_EQ(list->ICAutoComplete_hintForText("Plan"), "Planning meeting");
    EXPECT_EQ(list->ICAutoComplete_hintForText("plan"), "Planning meeting");
}

TEST(ICAutoCompleteList, EmptyListAndEmptyText)
{
    ICAutoCompleteList empty;
    EXPECT_EQ(empty.ICAutoComplete_hintForText(""), "");
    EXPECT_EQ(empty.ICAutoComplete_hintForText("a"), "");
    EXPECT_TRUE(empty.ICAutoComplete_guessList()->isEmpty());

    auto list = listOf({"Fig", "Date"});
    EXPECT_EQ(list->ICAutoComplete_hintForText(""), "Fig");
}

TEST(ICAutoCompleteList, RemoveAndResetLeaveTheRememberedIndexChecked)
{
    auto list = listOf({"Apple", "Apricot", "Avocado"});
    EXPECT_EQ(list->ICAutoComplete_hintForText("av"), "Avocado"); // remembers 2

    list->removePhrase("AVOCADO");
    EXPECT_EQ(*list->ICAutoComplete_guessList(), QStringList({"Apple", "Apricot"}));
    // Index 2 now lies past the end: skipped, the full search runs.
    EXPECT_EQ(list->ICAutoComplete_hintForText("a"), "Apple");
    EXPECT_EQ(list->ICAutoComplete_hintForText("apr"), "Apricot"); // remembers 1

    list->removePhrase("Apple"); // Apricot moves to 0; index 1 is now past the end
    EXPECT_EQ(list->ICAutoComplete_hintForText("a"), "Apricot");
    list->removePhrase("Kiwi");
    EXPECT_EQ(list->ICAutoComplete_guessList()->size(), 1);

    const auto array = list->ICAutoComplete_guessList();
    // reset empties the very array handed out earlier, and afterwards every text, the empty one
    // included, finds nothing.
    list->reset();
    EXPECT_TRUE(array->isEmpty()); // emptied in place
    EXPECT_EQ(list->ICAutoComplete_hintForText(""), "");
    EXPECT_EQ(list->ICAutoComplete_hintForText("a"), "");

    // Phrases added after a reset are searched again from the first, so the empty text answers
    // Banana.
    list->addPhrase("Banana");
    list->addPhrase("Blueberry");
    EXPECT_EQ(list->ICAutoComplete_hintForText(""), "Banana");
}

TEST(ICAutoCompleteList, TheGuessListIsTheListsOwnArray)
{
    auto list = listOf({"Pear", "Apple"});
    const auto a = list->ICAutoComplete_guessList();
    EXPECT_EQ(a, list->ICAutoComplete_guessList());
    // Sorting the handed-out array reorders the list's own phrases, and writing through it
    // replaces a phrase that the next search then finds.
    a->sort();
    EXPECT_EQ(list->ICAutoComplete_hintForText(""), "Apple");
    (*a)[0] = QStringLiteral("Quince");
    EXPECT_EQ(list->ICAutoComplete_hintForText("q"), "Quince");
}

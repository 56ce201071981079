/*
 * Tests SearchableMenu.SelectBySearch on the fixture's multiplier menu of seven rows. It should
 * select the first row whose text matches regardless of letter case, fall back to -1 when no row
 * matches, and raise Change only when the index actually moves. It should also match rows written
 * with a decimal point under another default locale.
 */
#include "ListsFixture.h"

#include "fw/core/Format.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace liststest;

namespace {

using SearchableMenuTest = ListsTest;

TEST_F(SearchableMenuTest, SelectsTheFirstRowWithTheTextOrNone)
{
    auto w = makeWindow();
    auto& menu = w->otMenu();
    ASSERT_EQ(menu.ListCount(), 7);
    // The duplicate lands at row 7, and searching "x1.5" still picks row 1.
    menu.AddRow("x1.5"); // a second row with that text
    int changes = 0;
    menu.Change = [&] { ++changes; };

    // Moving to -1 counts as one change. A second miss, or an empty text, leaves -1 and raises
    // nothing more.
    struct Case {
        const char* text;
        int selected;
        int changes;
    } cases[] = {
        {"x1.5", 1, 1},  {"x1.5", 1, 1}, // the same row again: no change
        {"X2.0", 2, 2},                  // letter case aside
        {"x1.2", -1, 3},                 // no row: none selected
        {"x1.2", -1, 3}, {"", -1, 3},    {"x4.0", 6, 4},
    };
    for (const Case& c : cases) {
        menu.SelectBySearch(c.text);
        EXPECT_EQ(menu.ListIndex(), c.selected) << c.text;
        EXPECT_EQ(changes, c.changes) << c.text;
    }

    // A menu with no rows selects nothing.
    menu.DeleteAllRows();
    menu.SelectBySearch("x1.0");
    EXPECT_EQ(menu.ListIndex(), -1);
}

TEST_F(SearchableMenuTest, NumberTextsMatchTheRowsWhateverTheLocale)
{
    auto w = makeWindow();
    auto& menu = w->otMenu();
    const QLocale before;
    // Under a German default locale, whatever text fw::Format gives must still select the row
    // written with a point. The default locale is restored afterwards.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (double multiplier : {1.5, 3.0, 4.0}) {
        menu.SelectBySearch("x" + fw::Format(multiplier, "0.0"));
        EXPECT_EQ(menu.Text(), QString("x%1").arg(multiplier, 0, 'f', 1)) << multiplier;
    }
    QLocale::setDefault(before);
}

} // namespace

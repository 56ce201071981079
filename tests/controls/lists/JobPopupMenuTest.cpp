/*
 * Tests the job popup menu in a window that logs each event the menu raises. The tests check three
 * things: which rows the menu builds from a job list, which row stays selected across RefreshList
 * calls, and which selections reach the window as Change events. In the cases shown, a job list of
 * two or more jobs gets a leading "All Jobs" row with ID -1, even when every job is disabled.
 * Disabled jobs get no row, and the enabled jobs keep the order they were added in. Job IDs come
 * from the document fixture, and the first job added is 1000.
 */
#include "ListsFixture.h"

#include "fw/core/Exceptions.h"
#include "model/HRVJobList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace liststest;

namespace {

// Collects the row texts in order, so a whole menu can be compared against one QStringList.
QStringList rowsOf(const JobPopupMenu& menu)
{
    QStringList rows;
    for (int i = 0; i < menu.ListCount(); ++i)
        rows << menu.List(i);
    return rows;
}

using JobMenuTest = ListsTest;

// The window opens on the design-time "All Jobs" row (SelectedRowIndex 0 in the fixture's control
// record) and logs only Open, with no Change. The first refresh then logs two changes: -1 when the
// rows are cleared, and 1000 when row 0 is selected, because Acme is now the only row.
TEST_F(JobMenuTest, OpensWithAllJobsSelectedWithoutTellingTheWindow)
{
    auto w = makeWindow();
    auto& menu = w->jobMenu();
    EXPECT_EQ(rowsOf(menu), QStringList({"All Jobs"}));
    EXPECT_EQ(menu.ListIndex(), 0);
    EXPECT_EQ(menu.GetSelectedID(), -1);
    EXPECT_EQ(w->log.filter("JobMenu"), QStringList({"JobMenu_Open"}));

    // The next change reaches the window.
    fx.addJob("Acme");
    menu.RefreshList(fx.doc->GetJobList());
    EXPECT_EQ(w->log.filter("JobMenu_Change"),
              QStringList({"JobMenu_Change -1", "JobMenu_Change 1000"}));
}

// Each job gets its ID in the order it is added. In the "many jobs" case that gives Dock 1000,
// Acme 1001 (disabled, no row), Crane 1002, Bolt 1003 and Eel 1004 (disabled, no row). The rows
// keep that order unsorted, and row 0 is selected whenever any row exists.
TEST_F(JobMenuTest, RowsForZeroOneTwoAndManyJobs)
{
    struct Case {
        const char* what;
        std::vector<std::pair<QString, bool>> jobs; // label, disabled
        QStringList rows;
        std::vector<qint64> ids;
        int selected;
    } cases[] = {
        {"no job", {}, {}, {}, -1},
        {"one job", {{"Acme", false}}, {"Acme"}, {1000}, 0},
        {"one disabled job", {{"Acme", true}}, {}, {}, -1},
        {"two jobs", {{"Acme", false}, {"Bolt", false}}, {"All Jobs", "Acme", "Bolt"},
         {-1, 1000, 1001}, 0},
        {"two jobs, one disabled", {{"Acme", true}, {"Bolt", false}}, {"All Jobs", "Bolt"},
         {-1, 1001}, 0},
        {"two jobs, both disabled", {{"Acme", true}, {"Bolt", true}}, {"All Jobs"}, {-1}, 0},
        {"many jobs, unsorted",
         {{"Dock", false}, {"Acme", true}, {"Crane", false}, {"Bolt", false}, {"Eel", true}},
         {"All Jobs", "Dock", "Crane", "Bolt"}, {-1, 1000, 1002, 1003}, 0},
    };
    for (const Case& c : cases) {
        // Each case gets its own document, so that job IDs start again at 1000.
        DocFixture doc;
        doc.doc = doc.createAndOpen();
        for (const auto& [label, disabled] : c.jobs)
            doc.addJob(label, disabled);
        auto w = makeWindow();
        auto& menu = w->jobMenu();
        menu.RefreshList(doc.doc->GetJobList());
        EXPECT_EQ(rowsOf(menu), c.rows) << c.what;
        EXPECT_EQ(menu.IDList(), c.ids) << c.what;
        EXPECT_EQ(menu.ListIndex(), c.selected) << c.what;
        // With rows present, row 0 is selected, so the selected ID is ids[0]: -1 for "All Jobs" or
        // the single job's ID. With no rows it is -1.
        EXPECT_EQ(menu.GetSelectedID(), c.selected < 0 ? -1 : c.ids[0]) << c.what;

        // An empty menu does not open; the window never hears the press.
        w->log.clear();
        // The popup is visible after the press only when the menu has rows, and no case logs a
        // MouseDown.
        hrvtest::press(menu.Combo(), QPoint(10, 10));
        EXPECT_EQ(menu.Combo()->view()->isVisible(), !c.rows.isEmpty()) << c.what;
        menu.Combo()->hidePopup();
        hrvtest::release(menu.Combo(), QPoint(10, 10));
        EXPECT_FALSE(w->log.contains("JobMenu_MouseDown")) << c.what;
        // Closes this case's window before the next case replaces the fixture's shared window.
        window->Close();
        window.reset();
    }
}

// Acme is 1000, Bolt 1001 (disabled) and Crane 1002. The rows are "All Jobs", Acme and Crane, so
// Crane sits at row 2 although it was the third job added.
TEST_F(JobMenuTest, RefreshKeepsTheChosenJobOrFallsBackToRowZero)
{
    auto acme = fx.addJob("Acme");
    auto bolt = fx.addJob("Bolt", true);
    auto crane = fx.addJob("Crane");
    auto w = makeWindow();
    auto& menu = w->jobMenu();
    menu.RefreshList(fx.doc->GetJobList());
    EXPECT_EQ(menu.GetSelectedID(), -1);

    // A job after a disabled one keeps its own row.
    menu.SelectByID(crane->ID());
    EXPECT_EQ(menu.ListIndex(), 2);
    menu.RefreshList(fx.doc->GetJobList());
    EXPECT_EQ(menu.GetSelectedID(), crane->ID());

    // Disabled meanwhile: row 0.
    crane->Disabled = true;
    ASSERT_TRUE(crane->DoCommit());
    menu.RefreshList(fx.doc->GetJobList());
    EXPECT_EQ(rowsOf(menu), QStringList({"All Jobs", "Acme"}));
    EXPECT_EQ(menu.ListIndex(), 0);
    EXPECT_EQ(menu.GetSelectedID(), -1);

    // "All Jobs" with a single job left: that job's row.
    auto one = std::make_shared<HRVJobList>();
    one->Item = {acme};
    menu.RefreshList(one);
    EXPECT_EQ(rowsOf(menu), QStringList({"Acme"}));
    EXPECT_EQ(menu.GetSelectedID(), acme->ID());
    menu.SelectByID(-1); // no such row now
    EXPECT_EQ(menu.GetSelectedID(), acme->ID());

    // Nothing selected before: row 0.
    menu.SetListIndex(-1);
    menu.RefreshList(fx.doc->GetJobList());
    EXPECT_EQ(menu.ListIndex(), 0);
    (void)bolt;
}

TEST_F(JobMenuTest, EveryChangeReachesTheWindow)
{
    auto acme = fx.addJob("Acme");
    auto bolt = fx.addJob("Bolt");
    auto w = makeWindow();
    auto& menu = w->jobMenu();
    w->log.clear();

    menu.RefreshList(fx.doc->GetJobList());
    // Clearing drops "All Jobs" (-1 then), selecting row 0 brings it back.
    EXPECT_EQ(w->log, QStringList({"JobMenu_Change -1", "JobMenu_Change -1"}));

    // Selecting the ID already selected, or an ID no row has, raises nothing. A refresh with Acme
    // chosen logs -1 when the rows are cleared, then 1000 when Acme's row is selected again.
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList heard;
    } steps[] = {
        {"select by ID", [&] { menu.SelectByID(bolt->ID()); }, {"JobMenu_Change 1001"}},
        {"the same ID again", [&] { menu.SelectByID(bolt->ID()); }, {}},
        {"an ID no row has", [&] { menu.SelectByID(4242); }, {}},
        {"all jobs", [&] { menu.SelectByID(-1); }, {"JobMenu_Change -1"}},
        {"the user's choice", [&] { hrvtest::chooseRow(menu.Combo(), 1); }, {"JobMenu_Change 1000"}},
        {"refresh with the same job", [&] { menu.RefreshList(fx.doc->GetJobList()); },
         {"JobMenu_Change -1", "JobMenu_Change 1000"}},
    };
    for (const Step& s : steps) {
        w->log.clear();
        s.act();
        EXPECT_EQ(w->log, s.heard) << s.what;
    }
    // The user's choice of row 1 (Acme) survives the last refresh step.
    EXPECT_EQ(menu.GetSelectedID(), acme->ID());

    // No job list: an error before anything changes.
    EXPECT_THROW(menu.RefreshList(nullptr), fw::NilObjectException);
    EXPECT_EQ(menu.GetSelectedID(), acme->ID());
    // The rows from before the failed call are left in place: "All Jobs", Acme and Bolt.
    EXPECT_EQ(menu.ListCount(), 3);
}

} // namespace

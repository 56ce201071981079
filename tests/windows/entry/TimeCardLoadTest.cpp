// Loading an entry into the editor and applying its job.

#include "EntryFixture.h"

#include "controls/fields/ICAutoCompleteList.h"
#include "model/HRVTimerBlock.h"

#include <QLocale>

namespace entrytest {
namespace {

// Adds nothing to EntryFixture; each test below works through its document `fx.doc` and its
// helpers.
class TimeCardLoadTest : public EntryFixture {};

TEST_F(TimeCardLoadTest, JobMenuAndJobFieldFollowTheDocumentsJobs)
{
    // Each row gives the document's jobs, which one the entry points at, and what the editor
    // should then show in the job field, whether the job menu is enabled, and the menu's rows.
    struct Case {
        const char* name;
        std::vector<std::pair<QString, bool>> jobs; // label, disabled
        int entryJob;                               // index into jobs, -1: none
        QString field;
        bool buttonEnabled;
        QStringList rows;
    };
    // The rows show that disabled jobs are left out of the menu, while the button is enabled as
    // soon as the document has two jobs, disabled ones included.
    const std::vector<Case> cases = {
        {"no jobs", {}, -1, "Untitled Job", false, {}},
        {"one job", {{"Acme", false}}, 0, "Acme", false, {"Acme"}},
        {"one enabled, one disabled", {{"Acme", false}, {"Old", true}}, 0, "Acme", true, {"Acme"}},
        {"entry of a disabled job", {{"Acme", false}, {"Old", true}}, 1, "Old", true, {"Acme"}},
        {"job missing", {{"Acme", false}, {"Beta", false}}, -1, "", true, {"Acme", "Beta"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty file.
        startOverWithEmptyFile();
        // The handles are kept so that `entryJob` can pick a job's ID by its index.
        std::vector<HRVJobPtr> made;
        for (const auto& [label, disabled] : c.jobs)
            made.push_back(job(label, 0, false, disabled));
        auto card = fx.doc->NewTimeCard();
        // -1 points the entry at ID 4242, which the rows expect to match no job: with no jobs the
        // field shows "Untitled Job", with jobs it stays empty.
        card->Job = c.entryJob >= 0 ? made[c.entryJob]->ID() : 4242;
        auto w = editor(card);
        EXPECT_EQ(w->EditJob().Text(), c.field);
        EXPECT_EQ(w->JobMenu().Enabled(), c.buttonEnabled);
        QStringList rows;
        for (int i = 0; i < w->JobMenu().RowCount(); ++i)
            rows << w->JobMenu().List(i);
        EXPECT_EQ(rows, c.rows);
        // A shown label is fully selected, so for "Acme" the selection runs from 0 for 4
        // characters; an empty field has nothing to check.
        if (!c.field.isEmpty()) {
            EXPECT_EQ(w->EditJob().SelStart(), 0);
            EXPECT_EQ(w->EditJob().SelLength(), c.field.size());
        }
        ASSERT_NE(w->JobMenu().AutoCompleteList, nullptr);
        // The completion list offers the same entries as the menu, so a disabled job is left out
        // of both.
        EXPECT_EQ(w->JobMenu().AutoCompleteList->ICAutoComplete_guessList()->size(), c.rows.size());
        // The editor is closed before the next case starts over with an empty file.
        w->Close();
    }
}

TEST_F(TimeCardLoadTest, FreshEntryTakesItsJobsLastValuesAndKeepsItsDate)
{
    // With a rate of 12.5 the pay field shows "$12.50".
    auto acme = job("Acme", 12.5);
    auto card = fx.doc->NewTimeCard();
    card->Job = acme->ID();
    auto w = editor(card);
    // As the person sees it: shown and active.
    runModal(w, [&](fw::Window&) {
        EXPECT_EQ(w->EditJob().Text(), "Acme");
        EXPECT_EQ(w->EditDate().Text(), "03/14/2024");
        EXPECT_EQ(w->EditStart().Text(), "08:15 AM");
        EXPECT_EQ(w->EditEnd().Text(), "04:45 PM");
        EXPECT_EQ(w->EditPayRate().Text(), "$12.50");
        EXPECT_EQ(w->EditUnpaid().Text(), "00:30 H:M");
        // Cancel ends the modal run without Record.
        w->CancelBtn().Push();
    });
    // Nothing reaches the entry before Record.
    EXPECT_EQ(card->Rate, 0);
}

TEST_F(TimeCardLoadTest, TimerAndStoredEntriesKeepTheirOwnValues)
{
    auto acme = job("Acme", 12.5);
    // A timer started now: rate and unpaid from the job, its own span.
    auto timer = fx.doc->NewTCTimer();
    ASSERT_NE(timer, nullptr);
    timer->Job = acme->ID();
    // The start and end are the same instant, a span of zero at 09:05.
    timer->StartTime.SetTotalSeconds(at(2024, 3, 14, 9, 5));
    timer->EndTime.SetTotalSeconds(at(2024, 3, 14, 9, 5));
    {
        auto w = editor(timer);
        EXPECT_EQ(w->EditStart().Text(), "09:05 AM");
        EXPECT_EQ(w->EditPayRate().Text(), "$12.50");
        EXPECT_EQ(w->EditUnpaid().Text(), "00:30 H:M");
        w->Close();
    }
    // The same timer read back from the file counts as stored.
    ASSERT_TRUE(timer->DoCommit());
    fx.doc = fx.reopen(fx.doc);
    auto readBack = fx.doc->GetTCTimer();
    ASSERT_NE(readBack, nullptr);
    // The rate is set only in memory; the editor shows $3.00 and 00:00 rather than the job's
    // $12.50 and 00:30.
    readBack->Rate = 3;
    {
        auto w = editor(readBack);
        EXPECT_EQ(w->EditPayRate().Text(), "$3.00");
        EXPECT_EQ(w->EditUnpaid().Text(), "00:00 H:M");
        w->Close();
    }
    // A stored entry: nothing from the job.
    auto stored = fx.addEntry(fx.doc->GetJobList()->Item[0]->ID(), at(2024, 3, 1, 10, 0),
                              at(2024, 3, 1, 11, 30), 600, 7, 1);
    // Given the `addEntry` values 600, 7 and 1, the editor shows unpaid 00:10 (600 s), rate $7.00
    // and bonus $1.00.
    auto w = editor(stored);
    EXPECT_EQ(w->EditDate().Text(), "03/01/2024");
    EXPECT_EQ(w->EditStart().Text(), "10:00 AM");
    EXPECT_EQ(w->EditEnd().Text(), "11:30 AM");
    EXPECT_EQ(w->EditPayRate().Text(), "$7.00");
    EXPECT_EQ(w->EditBonus().Text(), "$1.00");
    EXPECT_EQ(w->EditUnpaid().Text(), "00:10 H:M");
}

TEST_F(TimeCardLoadTest, OvertimeGroupFollowsTheJob)
{
    auto plain = job("Plain");
    // The third argument `true` gives this job overtime, so choosing it shows the group.
    auto ot = job("Overtime", 0, true);
    auto card = fx.doc->NewTimeCard();
    card->Job = plain->ID();
    auto w = editor(card);
    // Collects the five overtime widgets so they can be checked as one group.
    auto group = [&] {
        return std::vector<bool>{w->OvertimeLabel().Visible(), w->EditOvertime().Visible(),
                                 w->OvertimeArrows().Visible(), w->OvertimeRateLabel().Visible(),
                                 w->OTMultiplierMenu().Visible()};
    };
    EXPECT_EQ(group(), std::vector<bool>(5, false));
    w->JobMenu_Changed("Overtime");
    EXPECT_EQ(group(), std::vector<bool>(5, true));
    // Rows follow the order the jobs were made in, so "Overtime" is row 1.
    EXPECT_EQ(w->JobMenu().MenuValue(), 1);
}

TEST_F(TimeCardLoadTest, MultiplierRowsAreFoundWithAFullStopInAnyLocale)
{
    struct Case {
        float multiplier;
        const char* row;
    };
    // 0 and 5 have no row of their own and show x1.0.
    const Case cases[] = {{2.5f, "x2.5"}, {0.0f, "x1.0"}, {5.0f, "x1.0"}, {4.0f, "x4.0"}};
    for (const char* locale : {"en_US", "de_DE"}) {
        // de_DE writes decimals with a comma, yet the rows are still found by their text with a
        // full stop.
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + c.row);
            auto card = fx.doc->NewTimeCard();
            card->OTMultiplier = c.multiplier;
            auto w = editor(card);
            EXPECT_EQ(w->OTMultiplierMenu().Text(), c.row);
            // `QString::toFloat` does not follow the default locale, so "2.5" parses to 2.5 under
            // de_DE too.
            EXPECT_FLOAT_EQ(w->getMultiplier(), QString(c.row).mid(1).toFloat());
            w->Close();
        }
    }
    // The default locale is put back so later tests see en_US.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
}

TEST_F(TimeCardLoadTest, NoteIsShownWhenTheEntryHasOne)
{
    auto note = fx.doc->NewNote();
    note->Text = "Met the client";
    // The note is committed first so that it has an ID the entry can refer to.
    ASSERT_TRUE(note->DoCommit());
    auto withNote = fx.doc->NewTimeCard();
    withNote->Note = note->ID();
    EXPECT_EQ(editor(withNote)->EditNote().Text(), "Met the client");
    auto without = fx.doc->NewTimeCard();
    EXPECT_EQ(editor(without)->EditNote().Text(), "");
}

TEST_F(TimeCardLoadTest, JobTextChangesApplyAMatchedJobOnce)
{
    auto acme = job("Acme", 12.5);
    job("Beta", 20);
    auto card = fx.doc->NewTimeCard();
    // Without a job the field starts empty, so the first match below applies.
    card->Job = -1;
    auto w = editor(card);
    EXPECT_EQ(w->EditJob().Text(), "");
    // Matching ignores case, so "acme" applies Acme's rate.
    w->EditJob().SetText("acme");
    EXPECT_EQ(w->EditPayRate().Text(), "$12.50");
    // A rate changed in between stays when the text matches the same job.
    w->EditPayRate().setValue(99.0);
    // "ACME" matches the job already applied, so it is not applied again and 99 stays.
    w->EditJob().SetText("ACME");
    EXPECT_EQ(w->EditPayRate().Text(), "$99.00");
    // A text matching no job changes no field.
    w->EditJob().SetText("Nobody");
    EXPECT_EQ(w->EditPayRate().Text(), "$99.00");
    EXPECT_EQ(w->JobMenu().MenuValue(), 0);
    // Matching again after a miss applies the job again.
    w->EditJob().SetText("Acme");
    EXPECT_EQ(w->EditPayRate().Text(), "$12.50");
    // Choosing the row always applies it.
    w->EditPayRate().setValue(99.0);
    // Choosing from the menu applies the job even when it is the one already applied.
    w->JobMenu_Changed("Acme");
    EXPECT_EQ(w->EditPayRate().Text(), "$12.50");
}

} // namespace
} // namespace entrytest

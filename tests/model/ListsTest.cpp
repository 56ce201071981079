/*
 * Checks the document's job, note and time-entry lists against a data file made fresh for each
 * test. ListFixture commits three jobs and offers add() to commit a time card, idsOf() to turn a
 * list into a set of IDs, and range() to fill a date filter. Each test fills a list through
 * doc->MatchForList or an init call, then reads its members and totals. Together the tests show
 * that lists are snapshots: filling again appends, and later deletes leave the objects a list
 * holds in place.
 */
#include "ModelFixtures.h"
#include "fw/core/Exceptions.h"
#include "model/HRVJob.h"
#include "model/HRVJobList.h"
#include "model/HRVJobMatchList.h"
#include "model/HRVNoteBlock.h"
#include "model/HRVNoteList.h"
#include "model/HRVTimeCard.h"
#include "model/HRVTimeDateMatchList.h"
#include "model/HRVTimeList.h"
#include "store/BlockMap.h"
#include "store/HRVFreeBlock.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace modeltest;

namespace {

// A document with three jobs (1000 Acme, 1001 Bolt, 1002 Crane, disabled)
// and entries made through add().
class ListFixture : public ::testing::Test {
protected:
    // Jobs are committed in order, so they take IDs 1000, 1001 and 1002, which the tests use as
    // literals. Crane is committed once and then again with Disabled set, so the stored record
    // carries the flag. ASSERT_TRUE ends SetUp early on failure.
    void SetUp() override
    {
        doc = fx.createAndOpen();
        for (const char* label : {"Acme", "Bolt", "Crane"}) {
            auto job = doc->NewJob();
            job->Label = QString::fromLatin1(label);
            ASSERT_TRUE(job->DoCommit());
            jobs.push_back(job);
        }
        jobs[2]->Disabled = true;
        ASSERT_TRUE(jobs[2]->DoCommit());
    }

    // Times are in seconds, so the end is the start plus hours times 3600: 8 hours from 09:00 ends
    // at 17:00. EXPECT_TRUE is used here because gtest's ASSERT_TRUE cannot stand in a function
    // that returns a value.
    HRVTimeCardPtr add(qint64 job, double start, double hours, double rate = 10)
    {
        auto card = doc->NewTimeCard();
        card->Job = job;
        card->StartTime.SetTotalSeconds(start);
        card->EndTime.SetTotalSeconds(start + hours * 3600);
        card->Rate = rate;
        EXPECT_TRUE(card->DoCommit());
        return card;
    }

    // A set compares without regard to order, but it also folds duplicates, so tests that fill a
    // list twice count with Count() instead.
    std::set<qint64> idsOf(const HRVTimeList& list)
    {
        std::set<qint64> ids;
        for (qint64 i = 0; i < list.Count(); ++i)
            ids.insert(list.Item(i)->ID());
        return ids;
    }

    // Job -1 takes every job. Both dates are whole days, as DateRangeTakesBothDaysWhole shows.
    std::shared_ptr<HRVTimeDateMatchList> range(qint64 job, int fy, int fm, int fd, int ty, int tm, int td)
    {
        auto list = std::make_shared<HRVTimeDateMatchList>();
        list->Job = job;
        list->FromYear = fy;
        list->FromMonth = fm;
        list->FromDay = fd;
        list->ToYear = ty;
        list->ToMonth = tm;
        list->ToDay = td;
        doc->MatchForList(*list);
        return list;
    }

    DocFixture fx;
    HRVDocumentPtr doc;
    std::vector<HRVJobPtr> jobs;
};

} // namespace

TEST_F(ListFixture, JobListKeepsTableOrderAndLeavesDeletedJobsOut)
{
    auto list = doc->GetJobList();
    ASSERT_EQ(list->Item.size(), 3u);
    EXPECT_EQ(list->Item[0]->Label, QStringLiteral("Acme"));
    EXPECT_EQ(list->Item[2]->Label, QStringLiteral("Crane"));
    EXPECT_EQ(list->jobByIDMatch(1001), jobs[1]);
    EXPECT_EQ(list->jobByIDMatch(-1), nullptr);

    // Deleting removes the job from the table, so a fresh list holds two.
    ASSERT_TRUE(jobs[1]->Delete());
    auto after = doc->GetJobList();
    ASSERT_EQ(after->Item.size(), 2u);
    EXPECT_EQ(after->jobByIDMatch(1001), nullptr);
    // The older list is a snapshot and still holds the job object.
    EXPECT_EQ(list->jobByIDMatch(1001), jobs[1]);
    // The object itself reports the deletion, so a holder of the old list can tell.
    EXPECT_TRUE(list->jobByIDMatch(1001)->isDeleted());
}

TEST_F(ListFixture, JobListLookupsTakeTheFirstMatch)
{
    auto list = doc->GetJobList();
    auto table = doc->BlockTable(QStringLiteral("JOB_"));
    list->initWithBlockList(*table);
    // initWithBlockList appends rather than replaces: the three jobs already listed plus the
    // table's three, so each ID is now present twice.
    ASSERT_EQ(list->Item.size(), 6u);
    EXPECT_EQ(list->jobByIDMatch(1000), list->Item[0]);

    // Only the first 1000 goes, leaving 1001, 1002, 1000, 1001, 1002, so the next lookup finds the
    // copy at index 2.
    list->deleteByIDMatch(1000);
    ASSERT_EQ(list->Item.size(), 5u);
    EXPECT_EQ(list->jobByIDMatch(1000), list->Item[2]);
    // An unknown ID removes nothing.
    list->deleteByIDMatch(4711);
    EXPECT_EQ(list->Item.size(), 5u);

    auto extra = doc->NewJob();
    extra->Label = QStringLiteral("bolt");
    list->Item.push_back(extra);
    EXPECT_EQ(list->jobByIDMatch(extra->ID()), extra);
    // Letter case is ignored, and the first in list order wins.
    EXPECT_EQ(list->jobByLabelMatch(QStringLiteral("BOLT")), jobs[1]);
    EXPECT_EQ(list->jobByLabelMatch(QStringLiteral("Drill")), nullptr);
    // Disabled jobs match too.
    EXPECT_EQ(list->jobByLabelMatch(QStringLiteral("crane")), jobs[2]);
}

// A label longer than its slot is found as it was stored, before and after
// reopening, so recording an entry again never makes a second job.
TEST_F(ListFixture, LongLabelFindsItsJobBeforeAndAfterReopening)
{
    // Longer than 31 characters, so only its first 31 characters are stored, as the last check
    // shows.
    const QString typed = QStringLiteral("Northern Regional Maintenance Contract \u00e9");
    EXPECT_EQ(doc->GetJobList()->jobByLabelMatch(typed), nullptr);
    auto job = doc->NewJob();
    job->Label = typed;
    ASSERT_TRUE(job->DoCommit());
    const qint64 id = job->ID();

    EXPECT_EQ(doc->GetJobList()->jobByLabelMatch(typed), job);
    doc = fx.reopen(doc);
    auto found = doc->GetJobList()->jobByLabelMatch(typed);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->ID(), id);
    // The stored label is the typed text cut to 31 characters, yet looking up the full text still
    // finds it.
    EXPECT_EQ(found->Label, typed.left(31));
}

TEST_F(ListFixture, NoteListFindsByID)
{
    auto a = doc->NewNote();
    a->Text = QStringLiteral("first");
    ASSERT_TRUE(a->DoCommit());
    auto b = doc->NewNote();
    b->Text = QStringLiteral("second");
    ASSERT_TRUE(b->DoCommit());
    auto notes = doc->GetNoteList();
    ASSERT_EQ(notes->Item.size(), 2u);
    // Notes take IDs from 1000 in creation order, so the second is 1001; ID 0 matches none.
    EXPECT_EQ(notes->noteByIDMatch(1001), b);
    EXPECT_EQ(notes->noteByIDMatch(0), nullptr);
}

TEST_F(ListFixture, PlainListKeepsNothing)
{
    // The entry exists, yet the plain list takes nothing, so its totals are zero and Item(0) is
    // out of range.
    add(1000, at(2024, 5, 1, 9), 8);
    HRVTimeList list;
    doc->MatchForList(list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.TotalHours(), 0.0);
    EXPECT_EQ(list.TotalPay(), 0.0);
    EXPECT_THROW(list.Item(0), fw::OutOfBoundsException);
}

TEST_F(ListFixture, EmptyDocumentGivesAnEmptyListAndATable)
{
    HRVJobMatchList list;
    list.Job = -1;
    // The fixture wrote jobs but no time entries, so no TIME table exists until filling creates
    // one.
    EXPECT_FALSE(doc->BlockTypes().contains(QStringLiteral("TIME")));
    doc->MatchForList(list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.TotalPay(), 0.0);
    EXPECT_TRUE(doc->BlockTypes().contains(QStringLiteral("TIME")));
}

TEST_F(ListFixture, JobFilterLeavesOutDisabledAndMissingJobs)
{
    auto acme = add(1000, at(2024, 5, 1, 9), 8, 20);
    auto bolt = add(1001, at(2024, 5, 2, 9), 4, 15);
    auto crane = add(1002, at(2024, 5, 3, 9), 2);
    auto missing = add(4711, at(2024, 5, 4, 9), 1);
    auto allJobs = add(-1, at(2024, 5, 5, 9), 1);

    struct Case {
        qint64 job;
        std::set<qint64> ids;
        double hours, pay;
    };
    // With every job, only Acme and Bolt count: 8 h at 20 plus 4 h at 15 gives 12 h and 160 + 60 =
    // 220 pay. Crane is disabled and 4711 has no job. The entry made with job -1 is kept by no
    // filter, and filter 0 keeps nothing.
    const Case cases[] = {
        {-1, {acme->ID(), bolt->ID()}, 12.0, 220.0},
        {1000, {acme->ID()}, 8.0, 160.0},
        {1002, {}, 0.0, 0.0},
        {4711, {}, 0.0, 0.0},
        {0, {}, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        HRVJobMatchList byJob;
        byJob.Job = c.job;
        doc->MatchForList(byJob);
        EXPECT_EQ(idsOf(byJob), c.ids);
        EXPECT_DOUBLE_EQ(byJob.TotalHours(), c.hours);
        EXPECT_DOUBLE_EQ(byJob.TotalPay(), c.pay);

        // The date filter over all of May must give the same members and pay, so it applies the
        // same job rule.
        auto byDate = range(c.job, 2024, 5, 1, 2024, 5, 31);
        EXPECT_EQ(idsOf(*byDate), c.ids);
        EXPECT_DOUBLE_EQ(byDate->TotalPay(), c.pay);
    }
}

TEST_F(ListFixture, DateRangeTakesBothDaysWhole)
{
    struct Entry {
        const char* name;
        double start;
        double hours;
        bool kept;
    };
    // Entries are kept by start time alone. One starting at 22:00 on the last day is kept though
    // it ends in March. One starting the evening before the range is left out though it ends
    // inside it.
    const Entry entries[] = {
        {"first second of the first day", at(2024, 2, 1, 0, 0, 0), 1, true},
        {"last second of the last day", at(2024, 2, 29, 23, 59, 59), 1, true},
        {"starts on the last day, ends the next", at(2024, 2, 29, 22), 4, true},
        {"last second before the range", at(2024, 1, 31, 23, 59, 59), 1, false},
        {"starts before the range, ends inside", at(2024, 1, 31, 22), 4, false},
        {"first second after the range", at(2024, 3, 1, 0, 0, 0), 1, false},
    };
    std::set<qint64> kept;
    std::map<qint64, const char*> names;
    for (const auto& e : entries) {
        auto card = add(1000, e.start, e.hours);
        names[card->ID()] = e.name;
        if (e.kept)
            kept.insert(card->ID());
    }
    // The bounds are the named days, whatever today is.
    for (double today : {at(2024, 3, 1, 12), at(2024, 3, 31, 23, 59, 59), at(1999, 12, 31)}) {
        fx.clock.Set(today);
        auto list = range(-1, 2024, 2, 1, 2024, 2, 29);
        EXPECT_EQ(idsOf(*list), kept);
    }
    // A from date after the to date keeps nothing.
    EXPECT_EQ(range(-1, 2024, 3, 2, 2024, 3, 1)->Count(), 0);

    // A one-day range.
    auto day = range(1000, 2024, 2, 29, 2024, 2, 29);
    // On 29 February job 1000 has the two entries starting at 22:00 and at 23:59:59.
    EXPECT_EQ(day->Count(), 2);
}

TEST_F(ListFixture, FillingTwiceHoldsEveryEntryTwice)
{
    add(1000, at(2024, 5, 1, 9), 8, 20);
    add(1001, at(2024, 5, 2, 9), 2, 10);
    HRVJobMatchList list;
    list.Job = -1;
    doc->MatchForList(list);
    doc->MatchForList(list);
    // Filling appends: two entries become four, 8 + 2 hours twice is 20, and 160 + 20 pay twice is
    // 360.
    EXPECT_EQ(list.Count(), 4);
    EXPECT_DOUBLE_EQ(list.TotalHours(), 20.0);
    EXPECT_DOUBLE_EQ(list.TotalPay(), 360.0);
}

TEST_F(ListFixture, ListKeepsItsEntriesAfterTheyAreDeleted)
{
    auto card = add(1000, at(2024, 5, 1, 9), 8, 20);
    HRVJobMatchList list;
    list.Job = 1000;
    doc->MatchForList(list);
    // Deleting the stored block leaves the filled list holding the same card object and still
    // counting its hours.
    ASSERT_TRUE(doc->DeleteBlock(QStringLiteral("TIME"), card->ID()));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0), card);
    EXPECT_DOUBLE_EQ(list.TotalHours(), 8.0);
}

namespace {

// A filter that narrows a date range further, as a window's own list might.
class HighRateInRange : public HRVTimeDateMatchList {
public:
    // Counts DoesMatch calls, to show that a fill asks about each entry.
    int raised = 0;

protected:
    bool DoesMatch(HRVTimeCard& card) override
    {
        ++raised;
        // The base check runs first, so the date and job rules still apply before the rate test.
        return HRVTimeDateMatchList::DoesMatch(card) && card.Rate > 15;
    }
};

class JobsWithNotes : public HRVJobMatchList {
protected:
    bool DoesMatch(HRVTimeCard& card) override { return HRVJobMatchList::DoesMatch(card) && card.Note != 0; }
};

} // namespace

TEST_F(ListFixture, SubclassedFiltersAreAskedForEveryEntry)
{
    auto cheap = add(1000, at(2024, 5, 1, 9), 8, 10);
    auto dear = add(1000, at(2024, 5, 2, 9), 8, 20);
    add(1000, at(2024, 6, 2, 9), 8, 20);
    dear->Note = 1000;
    ASSERT_TRUE(dear->DoCommit());

    HighRateInRange ranged;
    ranged.Job = -1;
    ranged.FromYear = ranged.ToYear = 2024;
    ranged.FromMonth = ranged.ToMonth = 5;
    ranged.FromDay = 1;
    ranged.ToDay = 31;
    doc->MatchForList(ranged);
    // Three calls for three entries, the June one included though the range leaves it out. Only
    // the May entry at rate 20 passes.
    EXPECT_EQ(ranged.raised, 3);
    EXPECT_EQ(idsOf(ranged), std::set<qint64>{dear->ID()});

    JobsWithNotes noted;
    noted.Job = 1000;
    // Only dear has a non-zero Note, set and committed above.
    doc->MatchForList(noted);
    EXPECT_EQ(idsOf(noted), std::set<qint64>{dear->ID()});
    EXPECT_NE(cheap->ID(), dear->ID());
}

TEST_F(ListFixture, ValuesThatAreNoTimeEntriesArePassedOver)
{
    // A table as a caller might hand one over directly: other blocks mixed in.
    BlockMap table;
    auto card = add(1000, at(2024, 5, 1, 9), 8, 20);
    auto note = doc->NewNote();
    // The map mixes a note, the card, a free block and a job; of these, only the card is a time
    // entry.
    table.insert(1, note);
    table.insert(card->ID(), card);
    table.insert(2, HRVBlock::New<HRVFreeBlock>());
    table.insert(3, jobs[0]);
    table.setNextID(4);
    HRVJobMatchList list;
    list.Job = -1;
    list.initWithDictionaryList(table);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0), card);
}

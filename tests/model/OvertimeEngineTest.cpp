/*
 * Tests OvertimeEngine, which files each entry of a filled list under job, year and unit, and sums
 * hours and pay. EngineFixture makes jobs with given overtime settings and commits cards for them.
 * filed() reads the engine's nested job → year → unit → entry-ID table back as a set of IDs. The
 * unit is the day of the month for a daily job, the week of the year for a weekly one, and 0 for a
 * job without overtime or a missing job. The tests show that the totals stay plain sums and that
 * each entry is filed once.
 */
#include "ModelFixtures.h"
#include "model/HRVJob.h"
#include "model/HRVJobMatchList.h"
#include "model/HRVTimeCard.h"
#include "model/OvertimeEngine.h"

#include <gtest/gtest.h>

#include <set>

using namespace modeltest;

namespace {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { doc = fx.createAndOpen(); }

    // Every job gets a 40-hour threshold and a 1.5 multiplier. firstDay follows the numbering the
    // cases below use: 1 for Sunday, 2 for Monday, 7 for Saturday.
    HRVJobPtr job(bool overtime, bool daily, qint64 firstDay)
    {
        auto j = doc->NewJob();
        j->Label = QStringLiteral("Job %1").arg(j->ID());
        j->CalculateOvertime = overtime;
        j->OvertimeHourlyUnit = daily;
        j->FirstDayOfWeek = firstDay;
        j->OvertimeExceed = 40;
        j->OvertimeMultiplier = 1.5f;
        EXPECT_TRUE(j->DoCommit());
        return j;
    }

    HRVTimeCardPtr add(qint64 jobID, double start, double hours, double rate = 20)
    {
        auto card = doc->NewTimeCard();
        card->Job = jobID;
        card->StartTime.SetTotalSeconds(start);
        card->EndTime.SetTotalSeconds(start + hours * 3600);
        card->Rate = rate;
        EXPECT_TRUE(card->DoCommit());
        return card;
    }

    // Job -1 takes every job's entries.
    std::shared_ptr<HRVJobMatchList> all()
    {
        auto list = std::make_shared<HRVJobMatchList>();
        list->Job = -1;
        doc->MatchForList(*list);
        return list;
    }

    // The IDs filed under job, year and unit.
    std::set<qint64> filed(const OvertimeEngine& engine, qint64 jobID, qint64 year, qint64 unit)
    {
        std::set<qint64> ids;
        const auto& jobs = engine.unitDatabase();
        // Each level is checked before it is read, so an absent job, year or unit gives an empty
        // set.
        if (!jobs.HasKey(jobID) || !jobs.Value(jobID).HasKey(year) || !jobs.Value(jobID).Value(year).HasKey(unit))
            return ids;
        const auto& entries = jobs.Value(jobID).Value(year).Value(unit);
        for (qsizetype i = 0; i < entries.Count(); ++i)
            ids.insert(entries.Key(i));
        return ids;
    }

    DocFixture fx;
    HRVDocumentPtr doc;
};

} // namespace

TEST_F(EngineFixture, EmptyListSumsToZero)
{
    OvertimeEngine engine;
    engine.initWithList(*all());
    EXPECT_EQ(engine.totalHours(), 0.0);
    EXPECT_EQ(engine.totalPay(), 0.0);
    // An engine never given a list also reports zero.
    OvertimeEngine untouched;
    EXPECT_EQ(untouched.totalPay(), 0.0);
}

// The totals are the entries' own sums: the job's threshold and multiplier
// add nothing, and the filing unit changes nothing.
TEST_F(EngineFixture, TotalsArePlainSumsWhateverTheSettings)
{
    struct Case {
        const char* name;
        bool overtime, daily;
        qint64 firstDay;
    };
    const Case cases[] = {
        {"no overtime", false, false, 0},
        {"daily", true, true, 2},
        {"weekly from Monday", true, false, 2},
        {"weekly, first day unset", true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case makes a new job in the same document, so filtering by its ID keeps only that
        // case's six entries.
        auto j = job(c.overtime, c.daily, c.firstDay);
        // 50 hours in one week, none of it entered as overtime.
        for (int day = 6; day <= 10; ++day)
            add(j->ID(), at(2024, 5, day, 8), 10);
        auto withOvertime = add(j->ID(), at(2024, 5, 11, 8), 8);
        withOvertime->OTHours = 1;
        withOvertime->OTMultiplier = 1.5f;
        withOvertime->Bonus = 5;
        ASSERT_TRUE(withOvertime->DoCommit());

        HRVJobMatchList list;
        list.Job = j->ID();
        doc->MatchForList(list);
        OvertimeEngine engine;
        engine.initWithList(list);
        EXPECT_DOUBLE_EQ(engine.totalHours(), 58.0);
        // 58 hours at 20 give 1160. The card's bonus of 5 and 10 from its own overtime hour
        // complete the pay, and the job's 40-hour threshold adds nothing though the week passes
        // it.
        EXPECT_DOUBLE_EQ(engine.totalPay(), 50 * 20 + 8 * 20 + 5 + 10.0);
        EXPECT_DOUBLE_EQ(engine.totalPay(), list.TotalPay());
    }
}

TEST_F(EngineFixture, FilesByDayOfMonthOrWeekOfYear)
{
    auto plain = job(false, false, 2);
    auto daily = job(true, true, 2);
    auto weekly = job(true, false, 2);  // Monday
    auto p = add(plain->ID(), at(2024, 5, 8, 9), 1);
    auto d1 = add(daily->ID(), at(2024, 5, 8, 9), 1);
    auto d2 = add(daily->ID(), at(2024, 6, 8, 9), 1);
    auto d3 = add(daily->ID(), at(2024, 5, 9, 9), 1);
    // 2024 begins on a Monday: 8 May is in week 19, Sunday 12 May too,
    // Monday 13 May in week 20 once past the clock's time of day (14:37).
    auto w1 = add(weekly->ID(), at(2024, 5, 8, 9), 1);
    auto w2 = add(weekly->ID(), at(2024, 5, 12, 23), 1);
    // Its 23:00 start is past 14:37 on the Monday, so it opens week 20.
    auto w3 = add(weekly->ID(), at(2024, 5, 13, 23), 1);

    OvertimeEngine engine;
    engine.initWithList(*all());
    // The plain job is filed under unit 0. The daily job files by day of the month, so 8 May and 8
    // June share unit 8.
    EXPECT_EQ(filed(engine, plain->ID(), 2024, 0), std::set<qint64>{p->ID()});
    EXPECT_EQ(filed(engine, daily->ID(), 2024, 8), (std::set<qint64>{d1->ID(), d2->ID()}));
    EXPECT_EQ(filed(engine, daily->ID(), 2024, 9), std::set<qint64>{d3->ID()});
    EXPECT_EQ(filed(engine, weekly->ID(), 2024, 19), (std::set<qint64>{w1->ID(), w2->ID()}));
    EXPECT_EQ(filed(engine, weekly->ID(), 2024, 20), std::set<qint64>{w3->ID()});
    EXPECT_DOUBLE_EQ(engine.totalHours(), 7.0);
}

// 1 January 2025 is a Wednesday. With weeks from Monday the week of
// 30 December 2024 to 5 January 2025 is split by year: its 2024 days are
// filed as week 53 of 2024, its 2025 days as week 1 of 2025.
// Weeks are counted from the anchor at the clock's time of day (14:37:22
// here), so the entries start later in the day than that.
TEST_F(EngineFixture, WeekAcrossTheNewYearIsFiledUnderEachYear)
{
    auto weekly = job(true, false, 2);
    auto mon = add(weekly->ID(), at(2024, 12, 30, 15), 1);
    auto tue = add(weekly->ID(), at(2024, 12, 31, 15), 1);
    auto thu = add(weekly->ID(), at(2025, 1, 2, 15), 1);
    auto sun = add(weekly->ID(), at(2025, 1, 5, 15), 1);
    auto mon2 = add(weekly->ID(), at(2025, 1, 6, 15), 1);

    OvertimeEngine engine;
    engine.initWithList(*all());
    EXPECT_EQ(filed(engine, weekly->ID(), 2024, 53), (std::set<qint64>{mon->ID(), tue->ID()}));
    EXPECT_EQ(filed(engine, weekly->ID(), 2025, 1), (std::set<qint64>{thu->ID(), sun->ID()}));
    // 15:00 on Monday 6 January is past the anchor's 14:37:22, so it begins week 2.
    EXPECT_EQ(filed(engine, weekly->ID(), 2025, 2), std::set<qint64>{mon2->ID()});
    EXPECT_DOUBLE_EQ(engine.totalHours(), 5.0);
}

TEST(OvertimeWeek, CountsFromTheAnchorAtTheTimeOfDay)
{
    const fw::Date noon(2000, 1, 1, 12, 0, 0);  // only its time of day counts
    struct Case {
        const char* name;
        fw::Date d;
        qint64 firstDay;
        qint64 week;
    };
    const Case cases[] = {
        // 2025: 1 January is a Wednesday.
        {"Monday: anchor moves back to 30 Dec", fw::Date(2025, 1, 1, 12), 2, 1},
        {"Monday: the next Monday at noon", fw::Date(2025, 1, 6, 12), 2, 2},
        {"Monday: the next Monday before noon", fw::Date(2025, 1, 6, 11, 59, 59), 2, 1},
        {"Saturday: anchor moves on to 4 Jan; 2 Jan before it", fw::Date(2025, 1, 2, 9), 7, 1},
        {"Saturday: seven days after the anchor", fw::Date(2025, 1, 11, 12), 7, 2},
        {"Saturday: a second before that", fw::Date(2025, 1, 11, 11, 59, 59), 7, 1},
        {"Wednesday: the anchor is 1 Jan itself", fw::Date(2025, 12, 31, 12), 4, 53},
        {"first day 0 counts as Sunday", fw::Date(2025, 1, 5, 12), 0, 2},
        {"first day 9 counts as Sunday", fw::Date(2025, 1, 5, 12), 9, 2},
        {"Sunday: anchor moves back to 29 Dec", fw::Date(2025, 1, 4, 12), 1, 1},
        {"a leap year's last day", fw::Date(2024, 12, 31, 12), 2, 53},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With first day 2, 1 January 2025 moves back to Monday 30 December at noon. 6 January at
        // noon is seven days on and opens week 2, while a second earlier is still week 1.
        EXPECT_EQ(OvertimeEngine::WeekOfYear(c.d, c.firstDay, noon), c.week);
    }
}

TEST_F(EngineFixture, EntryOfAMissingJobIsFiledWithoutItsJob)
{
    auto weekly = job(true, false, 2);
    auto known = add(weekly->ID(), at(2024, 5, 8, 9), 2);
    auto stray = add(4711, at(2024, 5, 8, 9), 3);
    OvertimeEngine engine;
    // addToDatabase files single entries without a list.
    engine.addToDatabase(known);
    engine.addToDatabase(stray);
    // Job 4711 has no record, so its entry goes under unit 0 yet still counts: 2 + 3 = 5 hours.
    EXPECT_EQ(filed(engine, 4711, 2024, 0), std::set<qint64>{stray->ID()});
    EXPECT_DOUBLE_EQ(engine.totalHours(), 5.0);
}

TEST_F(EngineFixture, EachEntryIsFiledOnce)
{
    auto j = job(false, false, 0);
    add(j->ID(), at(2024, 5, 8, 9), 2);
    add(j->ID(), at(2024, 5, 9, 9), 3);
    HRVJobMatchList twice;
    twice.Job = -1;
    doc->MatchForList(twice);
    doc->MatchForList(twice);
    ASSERT_EQ(twice.Count(), 4);
    OvertimeEngine engine;
    engine.initWithList(twice);
    // The list holds each entry twice, yet the engine counts 2 + 3 hours and 5 × 20 pay only once,
    // filing each entry under its ID.
    EXPECT_DOUBLE_EQ(engine.totalHours(), 5.0);
    EXPECT_DOUBLE_EQ(engine.totalPay(), 100.0);
    // A second fill starts over.
    engine.initWithList(twice);
    EXPECT_DOUBLE_EQ(engine.totalHours(), 5.0);
}

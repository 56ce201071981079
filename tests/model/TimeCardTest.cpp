/*
 * Exercises time-card entries of an opened document: creation defaults, the 64-byte payload a
 * commit writes as a TIME frame, rollback from that payload, change detection, the hours and pay
 * arithmetic, and lookup of the entry's job. Most tests build a fresh file through DocFixture,
 * then create or read cards through the document and commit them. They then inspect either the
 * card itself or the frames read back from the file's path. A change only registers against a
 * committed payload, so tests commit before expecting isChanged to answer true.
 */
#include "ModelFixtures.h"
#include "model/HRVJob.h"
#include "model/HRVTimeCard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace modeltest;

namespace {

// Sets every persisted field to fixed values. The golden bytes, the rollback check and the pay of
// 180 all depend on exactly these numbers, so changing one means changing them too.
void fillKnownValues(HRVTimeCard& card)
{
    card.CreationDate.SetTotalSeconds(at(2024, 3, 14, 14, 37, 22));
    card.StartTime.SetTotalSeconds(at(2024, 3, 14, 9));
    card.EndTime.SetTotalSeconds(at(2024, 3, 14, 17, 30));
    card.Rate = 20;
    card.Job = 1001;
    card.Bonus = 5;
    card.Note = 1002;
    // Unpaid is in seconds: 1800 takes half an hour off the 8.5-hour span from 9:00 to 17:30,
    // leaving 8 paid hours.
    card.Unpaid = 1800;
    card.OTHours = 1;
    card.OTMinutes = 30;
    card.OTMultiplier = 1.5f;
}

} // namespace

TEST(TimeCard, NewEntryStartsAtTheHourWithTheCurrentSecond)
{
    DocFixture fx;
    auto doc = fx.createAndOpen();
    auto card = doc->NewTimeCard();

    // The first entry of an empty document gets ID 1000, and Job defaults to 1000, the same value
    // a stored 0 reads back as.
    EXPECT_EQ(card->ID(), 1000);
    EXPECT_TRUE(card->isNew);
    EXPECT_EQ(card->Job, 1000);
    EXPECT_EQ(card->CreationDate.TotalSeconds(), at(2024, 3, 14, 14, 37, 22));
    // The minutes are zeroed but the creation second stays, so 14:37:22 gives 14:00:22. The end
    // starts equal to the start, so hours and pay are zero.
    EXPECT_EQ(card->StartTime.TotalSeconds(), at(2024, 3, 14, 14, 0, 22));
    EXPECT_EQ(card->EndTime.TotalSeconds(), at(2024, 3, 14, 14, 0, 22));
    EXPECT_EQ(card->totalHours(), 0.0);
    EXPECT_EQ(card->totalPay(), 0.0);
    // No file position is assigned before the first commit.
    EXPECT_EQ(card->Pointer, HRVBlock::kUnset);
    EXPECT_EQ(card->Data.Size(), 64);
    EXPECT_EQ(card->Document(), doc.get());
}

TEST(TimeCard, PayloadMatchesGoldenBytes)
{
    DocFixture fx;
    auto doc = fx.createAndOpen();
    auto card = doc->NewTimeCard();
    fillKnownValues(*card);
    // The size before committing is where the new frame must start, because committing a new card
    // appends to the file.
    const qint64 before = fx.fileSize();
    ASSERT_TRUE(card->DoCommit());

    const QByteArray golden = QByteArray::fromHex(
        "e8030000000080e8c27cd94100000024"
        "af7cd94100000006cd7cd94100000000"
        "00003440e90300000000000000001440"
        "ea03000008070000011e0000c03f0000");
    EXPECT_EQ(QByteArray(card->Data.constData(), 64).toHex(), golden.toHex());

    const auto frames = framesOfType(fx.path(), QStringLiteral("TIME"));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].position, before);
    // The frame is 8 bytes longer than its 64-byte payload, and the file grows by exactly that
    // amount.
    EXPECT_EQ(frames[0].length, 72);
    EXPECT_EQ(frames[0].payload.toHex(), golden.toHex());
    EXPECT_EQ(fx.fileSize(), before + 72);
    EXPECT_FALSE(card->isNew);
}

TEST(TimeCard, CommitThenRollbackGivesEveryPropertyBack)
{
    DocFixture fx;
    auto doc = fx.createAndOpen();
    auto card = doc->NewTimeCard();
    fillKnownValues(*card);
    ASSERT_TRUE(card->DoCommit());

    // Scribble over every property, then reload.
    card->CreationDate.SetTotalSeconds(1);
    card->StartTime.SetTotalSeconds(2);
    card->EndTime.SetTotalSeconds(3);
    card->Rate = card->Bonus = -1;
    card->Job = card->Note = card->Unpaid = card->OTHours = card->OTMinutes = 7;
    card->OTMultiplier = 9;
    // isNew is scribbled too, to show that rollback restores it from the stored state.
    card->isNew = true;
    card->DoRollback();

    HRVTimeCard expected;
    fillKnownValues(expected);
    EXPECT_EQ(card->CreationDate.TotalSeconds(), expected.CreationDate.TotalSeconds());
    EXPECT_EQ(card->StartTime.TotalSeconds(), expected.StartTime.TotalSeconds());
    EXPECT_EQ(card->EndTime.TotalSeconds(), expected.EndTime.TotalSeconds());
    EXPECT_EQ(card->Rate, expected.Rate);
    EXPECT_EQ(card->Job, expected.Job);
    EXPECT_EQ(card->Bonus, expected.Bonus);
    EXPECT_EQ(card->Note, expected.Note);
    EXPECT_EQ(card->Unpaid, expected.Unpaid);
    EXPECT_EQ(card->OTHours, expected.OTHours);
    EXPECT_EQ(card->OTMinutes, expected.OTMinutes);
    EXPECT_EQ(card->OTMultiplier, expected.OTMultiplier);
    EXPECT_FALSE(card->isNew);
    EXPECT_FALSE(card->isChanged());

    // And the same from the file.
    auto again = fx.reopen(doc);
    auto read = again->GetTimeCard(1000);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->StartTime.TotalSeconds(), expected.StartTime.TotalSeconds());
    // 8 paid hours at 20 is 160. The 1.5 overtime hours add 1.5 × (1.5 − 1) × 20 = 15, and the
    // bonus of 5 brings the total to 180.
    EXPECT_EQ(read->totalPay(), 180.0);
    EXPECT_FALSE(read->isNew);
}

TEST(TimeCard, EverySingleChangeCounts)
{
    // Each entry alters a single field by a small step, so a comparison that misses any one stored
    // field fails under that field's name.
    const std::vector<std::pair<const char*, std::function<void(HRVTimeCard&)>>> changes = {
        {"CreationDate", [](HRVTimeCard& c) { c.CreationDate.SetTotalSeconds(c.CreationDate.TotalSeconds() + 1); }},
        {"StartTime", [](HRVTimeCard& c) { c.StartTime.SetMinute(1); }},
        {"EndTime", [](HRVTimeCard& c) { c.EndTime.SetDay(c.EndTime.Day() + 1); }},
        {"Rate", [](HRVTimeCard& c) { c.Rate = 20.5; }},
        {"Job", [](HRVTimeCard& c) { c.Job = -1; }},
        {"Bonus", [](HRVTimeCard& c) { c.Bonus = 5.01; }},
        {"Note", [](HRVTimeCard& c) { c.Note = 0; }},
        {"Unpaid", [](HRVTimeCard& c) { c.Unpaid = 1801; }},
        {"OTHours", [](HRVTimeCard& c) { c.OTHours = 2; }},
        {"OTMinutes", [](HRVTimeCard& c) { c.OTMinutes = 0; }},
        {"OTMultiplier", [](HRVTimeCard& c) { c.OTMultiplier = 1.25f; }},
        {"OTHours beyond its byte", [](HRVTimeCard& c) { c.OTHours = 257; }},
        {"Rate NaN", [](HRVTimeCard& c) { c.Rate = std::numeric_limits<double>::quiet_NaN(); }},
    };
    DocFixture fx;
    auto doc = fx.createAndOpen();
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        auto card = doc->NewTimeCard();
        fillKnownValues(*card);
        change(*card);
        // Before its first commit the payload lacks the ID: never changed.
        EXPECT_FALSE(card->isChanged());
        fillKnownValues(*card);
        ASSERT_TRUE(card->DoCommit());
        // A commit resets the baseline, so the same values no longer count as changed.
        EXPECT_FALSE(card->isChanged());
        change(*card);
        EXPECT_TRUE(card->isChanged());
        card->DoRollback();
        // Rollback reloads the committed values, so the card matches its stored payload again.
        EXPECT_FALSE(card->isChanged());
        if (std::string(name) == "OTHours beyond its byte") {
            // Stored in one byte, so it never matches again.
            card->OTHours = 257;
            ASSERT_TRUE(card->DoCommit());
            EXPECT_TRUE(card->isChanged());
        }
    }
}

TEST(TimeCard, HoursAndPay)
{
    struct Case {
        const char* name;
        double startHour, endHour;
        qint64 unpaid;
        double rate, bonus;
        qint64 otHours, otMinutes;
        float multiplier;
        double hours, pay;
    };
    // Expected figures follow hours = span − unpaid, and pay = hours × rate + overtime hours ×
    // (multiplier − 1) × rate + bonus, with no clamping of negatives. For example, overtime
    // minutes only gives 10 × 12 = 120, plus 0.75 × 1 × 12 = 9, for 129.
    const Case cases[] = {
        {"the worked example", 9, 17.5, 1800, 20, 5, 1, 30, 1.5f, 8.0, 180.0},
        {"no overtime time: the multiplier plays no part", 9, 17, 0, 20, 0, 0, 0, 3.0f, 8.0, 160.0},
        {"multiplier 0 takes the plain rate off the overtime", 9, 17, 0, 20, 0, 1, 0, 0.0f, 8.0, 140.0},
        {"end before start", 10, 9, 0, 20, 5, 0, 0, 0.0f, -1.0, -15.0},
        {"unpaid longer than the span", 9, 10, 7200, 10, 0, 0, 0, 0.0f, -1.0, -10.0},
        {"overtime minutes only", 8, 18, 0, 12, 0, 0, 45, 2.0f, 10.0, 129.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HRVTimeCard card;
        // The fractional hours come from startHour * 3600 alone; 17.5 adds 63000 seconds to the
        // day's start.
        card.StartTime.SetTotalSeconds(at(2024, 5, 2) + c.startHour * 3600);
        card.EndTime.SetTotalSeconds(at(2024, 5, 2) + c.endHour * 3600);
        card.Unpaid = c.unpaid;
        card.Rate = c.rate;
        card.Bonus = c.bonus;
        card.OTHours = c.otHours;
        card.OTMinutes = c.otMinutes;
        card.OTMultiplier = c.multiplier;
        EXPECT_DOUBLE_EQ(card.totalHours(), c.hours);
        EXPECT_DOUBLE_EQ(card.totalPay(), c.pay);
    }
}

TEST(TimeCard, StoredJobZeroReadsAsTheFirstJob)
{
    DocFixture fx;
    const double start = at(2024, 1, 1, 9);
    // The file is assembled from raw frames so that Job values of 0 and −1 reach the reader
    // exactly as stored.
    QByteArray bytes = headerFrame();
    bytes += frame(QStringLiteral("TIME"), timePayload(1000, 0, start, start + 3600));
    bytes += frame(QStringLiteral("TIME"), timePayload(1001, -1, start, start + 3600));
    auto doc = fx.openBytes(bytes);

    auto zero = doc->GetTimeCard(1000);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->Job, 1000);
    // What is stored (0) is not what was read back (1000).
    EXPECT_TRUE(zero->isChanged());

    auto all = doc->GetTimeCard(1001);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->Job, -1);
    EXPECT_FALSE(all->isChanged());
    // −1 is kept as read and matches no job, so no job object is found.
    EXPECT_EQ(all->jobObject(), nullptr);
}

TEST(TimeCard, JobObjectFollowsTheDocument)
{
    DocFixture fx;
    auto doc = fx.createAndOpen();
    // jobObject looks the ID up in the card's document on each call, so it follows later edits to
    // Job and the job's deletion.
    auto job = doc->NewJob();
    job->Label = QStringLiteral("Acme");
    ASSERT_TRUE(job->DoCommit());
    auto card = doc->NewTimeCard();
    card->Job = job->ID();
    EXPECT_EQ(card->jobObject(), job);

    card->Job = job->ID() + 1;
    EXPECT_EQ(card->jobObject(), nullptr);

    card->Job = job->ID();
    ASSERT_TRUE(job->Delete());
    EXPECT_EQ(card->jobObject(), nullptr);

    // A card made outside any document has nowhere to look, so its job is null.
    HRVTimeCard loose;
    EXPECT_EQ(loose.Document(), nullptr);
    EXPECT_EQ(loose.jobObject(), nullptr);
}

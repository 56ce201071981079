/*
 * Tests how HRVJob is encoded into its 512-byte payload and read back. fillKnownValues sets every
 * property to a known value, and payloadOf copies the job's Data buffer for byte comparison. The
 * tests cover NewJob defaults, golden bytes after a commit, rollback restoring each property from
 * Data, and isChanged catching every single change. They also cover the limits applied on storing:
 * a label slot at offset 4, a description slot at offset 36, overtime numbers as truncated int16
 * values at 320 and 324, and flags that are true only for the byte 1.
 */
#include "ModelFixtures.h"
#include "model/HRVJob.h"
#include "model/HRVJobList.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace modeltest;

namespace {

void fillKnownValues(HRVJob& job)
{
    job.Label = QStringLiteral("Acme Corp");
    job.Description = QStringLiteral("Roofing work");
    job.LastRate = 42.5;
    job.LastStart.SetTotalSeconds(at(2024, 3, 14, 9));
    job.LastEnd.SetTotalSeconds(at(2024, 3, 14, 17, 30));
    job.LastUnpaid = 900;
    job.CalculateOvertime = true;
    job.OvertimeMultiplier = 1.5f;
    job.OvertimeHourlyUnit = false;
    job.OvertimeExceed = 40;
    job.FirstDayOfWeek = 2;
    job.Disabled = true;
}

QByteArray payloadOf(const HRVJob& job)
{
    return QByteArray(job.Data.constData(), job.Data.Size());
}

} // namespace

TEST(Job, NewJobDefaults)
{
    DocFixture fx;
    auto doc = fx.createAndOpen();
    auto job = doc->NewJob();
    EXPECT_EQ(job->ID(), 1000);
    // Open ran before the job had an ID.
    EXPECT_EQ(job->Label, QStringLiteral("Untitled -1000"));
    EXPECT_EQ(job->LastStart.TotalSeconds(), DocFixture::fixedNow());
    EXPECT_EQ(job->LastEnd.TotalSeconds(), DocFixture::fixedNow());
    EXPECT_FALSE(job->Disabled);
    EXPECT_FALSE(job->CalculateOvertime);
    EXPECT_EQ(job->FirstDayOfWeek, 0);
    EXPECT_EQ(job->OvertimeMultiplier, 0.0f);
    EXPECT_TRUE(job->Description.isEmpty());
    EXPECT_EQ(job->Data.Size(), 512);
}

TEST(Job, PayloadMatchesGoldenBytes)
{
    DocFixture fx;
    auto doc = fx.createAndOpen();
    auto job = doc->NewJob();
    fillKnownValues(*job);
    ASSERT_TRUE(job->DoCommit());

    QByteArray golden(512, '\0');
    // Apart from the annotated slots, every byte of the 512 stays zero.
    golden.replace(0, 13, QByteArray::fromHex("e803000041636d6520436f7270"));
    golden.replace(36, 12, QByteArray("Roofing work"));
    golden.replace(288, 40, QByteArray::fromHex(
        "000000"              // end of the description slot
        "0000000000404540"    // LastRate 42.5
        "00000024af7cd941"    // LastStart
        "00000006cd7cd941"    // LastEnd
        "84030000"            // LastUnpaid 900
        "01" "9600" "00" "00" // overtime on, x1.50, weekly, reserved
        "2800" "02" "01"));   // 40 hours, Monday, disabled
    // Both the in-memory Data and the frame on disk must equal the golden payload; the frame
    // length 520 is the payload plus 8.
    EXPECT_EQ(payloadOf(*job).toHex(), golden.toHex());
    const auto frames = framesOfType(fx.path(), QStringLiteral("JOB_"));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].length, 520);
    EXPECT_EQ(frames[0].payload.toHex(), golden.toHex());
}

TEST(Job, CommitThenRollbackGivesEveryPropertyBack)
{
    DocFixture fx;
    auto doc = fx.createAndOpen();
    auto job = doc->NewJob();
    fillKnownValues(*job);
    ASSERT_TRUE(job->DoCommit());
    const qint64 id = job->ID();

    // Compares against a freshly filled job rather than fixed values, so the list of values lives
    // only in fillKnownValues.
    auto check = [](const HRVJob& j) {
        HRVJob expected;
        fillKnownValues(expected);
        EXPECT_EQ(j.Label, expected.Label);
        EXPECT_EQ(j.Description, expected.Description);
        EXPECT_EQ(j.LastRate, expected.LastRate);
        EXPECT_EQ(j.LastStart.TotalSeconds(), expected.LastStart.TotalSeconds());
        EXPECT_EQ(j.LastEnd.TotalSeconds(), expected.LastEnd.TotalSeconds());
        EXPECT_EQ(j.LastUnpaid, expected.LastUnpaid);
        EXPECT_EQ(j.CalculateOvertime, expected.CalculateOvertime);
        EXPECT_EQ(j.OvertimeMultiplier, expected.OvertimeMultiplier);
        EXPECT_EQ(j.OvertimeHourlyUnit, expected.OvertimeHourlyUnit);
        EXPECT_EQ(j.OvertimeExceed, expected.OvertimeExceed);
        EXPECT_EQ(j.FirstDayOfWeek, expected.FirstDayOfWeek);
        EXPECT_EQ(j.Disabled, expected.Disabled);
    };

    job->Label = QStringLiteral("Other");
    job->Description.clear();
    job->LastRate = 1;
    job->LastStart.SetTotalSeconds(0);
    job->LastEnd.SetTotalSeconds(0);
    job->LastUnpaid = 0;
    job->CalculateOvertime = job->OvertimeHourlyUnit = job->Disabled = false;
    job->OvertimeMultiplier = job->OvertimeExceed = 0;
    job->FirstDayOfWeek = 7;
    // Rollback reads every property back from Data, which holds the committed values, undoing all
    // the changes above at once.
    job->DoRollback();
    check(*job);
    EXPECT_FALSE(job->isChanged());

    auto again = fx.reopen(doc);
    // After reopening, the job read from the file gives the same values and starts unchanged.
    auto read = again->GetJobList()->jobByIDMatch(id);
    ASSERT_TRUE(read);
    check(*read);
    EXPECT_FALSE(read->isChanged());
}

TEST(Job, EverySingleChangeCounts)
{
    // The case-only entry shows that a label differing only in letter case still counts as a
    // change.
    const std::vector<std::pair<const char*, std::function<void(HRVJob&)>>> changes = {
        {"Label", [](HRVJob& j) { j.Label = QStringLiteral("Acme"); }},
        {"Label case only", [](HRVJob& j) { j.Label = QStringLiteral("ACME CORP"); }},
        {"Description", [](HRVJob& j) { j.Description += QLatin1Char('.'); }},
        {"LastRate", [](HRVJob& j) { j.LastRate = 42.25; }},
        {"LastStart", [](HRVJob& j) { j.LastStart.SetSecond(1); }},
        {"LastEnd", [](HRVJob& j) { j.LastEnd.SetHour(18); }},
        {"LastUnpaid", [](HRVJob& j) { j.LastUnpaid = 0; }},
        {"CalculateOvertime", [](HRVJob& j) { j.CalculateOvertime = false; }},
        {"OvertimeMultiplier", [](HRVJob& j) { j.OvertimeMultiplier = 2.0f; }},
        {"OvertimeHourlyUnit", [](HRVJob& j) { j.OvertimeHourlyUnit = true; }},
        {"OvertimeExceed", [](HRVJob& j) { j.OvertimeExceed = 8; }},
        {"FirstDayOfWeek", [](HRVJob& j) { j.FirstDayOfWeek = 1; }},
        {"Disabled", [](HRVJob& j) { j.Disabled = false; }},
    };
    DocFixture fx;
    auto doc = fx.createAndOpen();
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // A new committed job per change, so each case starts from the filled values with
        // isChanged false.
        auto job = doc->NewJob();
        fillKnownValues(*job);
        ASSERT_TRUE(job->DoCommit());
        EXPECT_FALSE(job->isChanged());
        change(*job);
        EXPECT_TRUE(job->isChanged());
        job->DoRollback();
        EXPECT_FALSE(job->isChanged());
    }
}

TEST(Job, EmptyLabelBecomesUntitledWithTheID)
{
    DocFixture fx;
    auto doc = fx.createAndOpen();
    doc->NewJob();
    doc->NewJob();
    auto job = doc->NewJob();
    ASSERT_EQ(job->ID(), 1002);
    // On commit, an empty label is replaced both in memory and in the slot by Untitled and the ID
    // 1002.
    job->Label.clear();
    ASSERT_TRUE(job->DoCommit());
    EXPECT_EQ(job->Label, QStringLiteral("Untitled 1002"));
    EXPECT_EQ(job->Data.readCString(4, 32), QStringLiteral("Untitled 1002"));
    // An empty description is stored as one space and reads back so.
    EXPECT_EQ(job->Data.readCString(36, 255), QStringLiteral(" "));
    job->DoRollback();
    EXPECT_EQ(job->Description, QStringLiteral(" "));
}

TEST(Job, LabelIsCutToItsSlotAtAWholeCharacter)
{
    struct Case {
        const char* name;
        QString label;
        QString stored;
    };
    const QString thirty(30, QLatin1Char('a'));
    // The slot keeps at most 31 bytes of UTF-8, cut before a whole character. 30 'a' plus é makes
    // 32 bytes, so é goes. 11 euro signs make 33 bytes, so 10 remain at 30 bytes. 28 'a' plus a
    // four-byte character make 32, so that character goes. A NUL ends the label.
    const Case cases[] = {
        {"40 single-byte characters", QString(40, QLatin1Char('x')), QString(31, QLatin1Char('x'))},
        {"31 fit exactly", QString(31, QLatin1Char('y')), QString(31, QLatin1Char('y'))},
        {"a two-byte character across the limit", thirty + QChar(0x00E9), thirty},
        {"three-byte characters", QString(11, QChar(0x20AC)), QString(10, QChar(0x20AC))},
        {"a four-byte character across the limit", thirty.left(28) + QString::fromUtf8("\xF0\x9F\x98\x80"),
         thirty.left(28)},
        {"a NUL inside", QStringLiteral("Acme") + QChar(0) + QStringLiteral("Corp"), QStringLiteral("Acme")},
    };
    DocFixture fx;
    auto doc = fx.createAndOpen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto job = doc->NewJob();
        job->Description = QStringLiteral("D");
        job->Label = c.label;
        ASSERT_TRUE(job->DoCommit());
        // The label in memory is what the file holds, so a look-up made
        // with it works the same before and after the file is reopened.
        EXPECT_EQ(job->Label, c.stored);
        EXPECT_EQ(job->Data.readCString(4, 32), c.stored);
        EXPECT_FALSE(job->isChanged());
        // StoredLabel applies the same cut without any commit.
        EXPECT_EQ(HRVJob::StoredLabel(c.label), c.stored);
        // The label never runs into the description slot.
        EXPECT_EQ(job->Data.readCString(36, 255), QStringLiteral("D"));
    }
}

TEST(Job, LongDescriptionIsCutButKeptInMemory)
{
    DocFixture fx;
    auto doc = fx.createAndOpen();
    auto job = doc->NewJob();
    // 253 'd' plus é is 255 bytes of UTF-8, which does not fit, so é is dropped whole and 253
    // bytes remain.
    job->Description = QString(253, QLatin1Char('d')) + QChar(0x00E9);
    ASSERT_TRUE(job->DoCommit());
    EXPECT_EQ(job->Data.readCString(36, 255), QString(253, QLatin1Char('d')));
    // What is stored differs from the property, so the job stays changed.
    EXPECT_TRUE(job->isChanged());
    job->DoRollback();
    // Only the rollback brings the cut text into the property; until then the é stays in memory.
    EXPECT_EQ(job->Description, QString(253, QLatin1Char('d')));
}

TEST(Job, OvertimeNumbersAreStoredTruncated)
{
    struct Case {
        const char* name;
        float multiplier, exceed;
        qint16 storedMultiplier, storedExceed;
        float readMultiplier, readExceed;
        bool changedAfterCommit;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The multiplier is stored in hundredths and the hours whole, both truncated. 1.15f lies just
    // below 1.15, so it becomes 114 and reads back 1.14. 40.5 hours become 40, -1.255 becomes -125
    // and -2.5 becomes -2. 1e6 is held at 32767, the int16 maximum, which reads back as 327.67 for
    // a multiplier. NaN becomes 0.
    const Case cases[] = {
        {"quarters round-trip", 1.5f, 40.0f, 150, 40, 1.5f, 40.0f, false},
        {"1.15 falls below 115", 1.15f, 8.0f, 114, 8, 1.14f, 8.0f, true},
        {"1.1 never matches its hundredths", 1.1f, 8.0f, 110, 8, 1.1f, 8.0f, true},
        {"a fraction of an hour is dropped", 2.0f, 40.5f, 200, 40, 2.0f, 40.0f, true},
        {"negative values truncate toward zero", -1.255f, -2.5f, -125, -2, -1.25f, -2.0f, true},
        {"too large values are held in the field", 1e6f, 1e6f, 32767, 32767, 327.67f, 32767.0f, true},
        {"NaN is stored as 0", nan, nan, 0, 0, 0.0f, 0.0f, true},
    };
    DocFixture fx;
    auto doc = fx.createAndOpen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto job = doc->NewJob();
        job->Label = QStringLiteral("J");
        job->Description = QStringLiteral("D");
        job->OvertimeMultiplier = c.multiplier;
        job->OvertimeExceed = c.exceed;
        ASSERT_TRUE(job->DoCommit());
        EXPECT_EQ(job->Data.readInt16(320), c.storedMultiplier);
        EXPECT_EQ(job->Data.readInt16(324), c.storedExceed);
        // When storing loses something, the job stays changed after the commit; 1.1 is expected to
        // stay changed even though it reads back as 1.1.
        EXPECT_EQ(job->isChanged(), c.changedAfterCommit);
        job->DoRollback();
        EXPECT_FLOAT_EQ(job->OvertimeMultiplier, c.readMultiplier);
        EXPECT_FLOAT_EQ(job->OvertimeExceed, c.readExceed);
    }
}

TEST(Job, OnlyAOneByteIsATrueFlag)
{
    DocFixture fx;
    QByteArray p = jobPayload(1000, "Acme");
    // The value 2 in either flag byte reads as false.
    p[319] = 2;  // CalculateOvertime
    p[327] = 2;  // Disabled
    auto doc = fx.openBytes(headerFrame() + frame(QStringLiteral("JOB_"), p));
    auto job = doc->GetJobList()->jobByIDMatch(1000);
    ASSERT_TRUE(job);
    EXPECT_FALSE(job->Disabled);
    EXPECT_FALSE(job->CalculateOvertime);
    EXPECT_EQ(job->Description, QStringLiteral(" "));
    // Flags read as false do not match the stored 2, so the job counts as changed straight after
    // opening.
    EXPECT_TRUE(job->isChanged());
    ASSERT_TRUE(job->DoCommit());
    // The commit writes 0 for Disabled, after which stored bytes and properties agree.
    EXPECT_EQ(job->Data.readUInt8(327), 0);
    EXPECT_FALSE(job->isChanged());
}

TEST(Job, EmptyStoredLabelReadsAsUntitled)
{
    DocFixture fx;
    auto doc = fx.openBytes(headerFrame() + frame(QStringLiteral("JOB_"), jobPayload(1004, "")));
    auto job = doc->GetJobList()->jobByIDMatch(1004);
    ASSERT_TRUE(job);
    // An empty stored label reads as Untitled with the job's own ID, the same as one emptied
    // before a commit.
    EXPECT_EQ(job->Label, QStringLiteral("Untitled 1004"));
}

/*
 * Tests that a stored sample data file reads back with every field it was written with, and that
 * opening and closing it writes nothing. writeSample builds the sample through the document's
 * ordinary calls under a fixed clock, and checkSample verifies it field by field. Each test first
 * copies the sample from the test data folder to a fixture's path, so the stored file is never
 * modified. The second test commits some edits and leaves others uncommitted, then checks how much
 * the file grew and what a fresh document reads from it.
 */
#include "ModelFixtures.h"
#include "model/HRVExpandedSettingsBlock.h"
#include "model/HRVJob.h"
#include "model/HRVJobList.h"
#include "model/HRVJobMatchList.h"
#include "model/HRVNoteBlock.h"
#include "model/HRVNoteList.h"
#include "model/HRVTimeCard.h"
#include "model/HRVTimerBlock.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace modeltest;

namespace {

const char* kSample = "model-sample.hrvdb";

// What the sample file holds, made the way the program makes it: a new
// file, jobs, notes, entries, a deleted entry, a running timer, the view.
void writeSample(const QString& path)
{
    // Pinning the clock gives every stamped date the same moment, which checkSample compares
    // Acme's LastStart and the first entry's CreationDate against.
    hrvtest::FixedClock clock(at(2024, 3, 14, 14, 37, 22));
    QFile::remove(path);
    {
        // One document only creates the file and is discarded at the end of this block; a second,
        // separate document opens it for writing records.
        auto maker = std::make_shared<HRVDocument>();
        ASSERT_TRUE(maker->Create(fw::FolderItem(path)));
    }
    auto doc = std::make_shared<HRVDocument>();
    ASSERT_TRUE(doc->Open(fw::FolderItem(path)));

    auto acme = doc->NewJob();
    acme->Label = QStringLiteral("Acme");
    acme->Description = QStringLiteral("Roofs");
    acme->LastRate = 20;
    acme->CalculateOvertime = true;
    acme->OvertimeExceed = 40;
    acme->OvertimeMultiplier = 1.5f;
    acme->FirstDayOfWeek = 2;
    ASSERT_TRUE(acme->DoCommit());
    auto caf = doc->NewJob();
    // This label is longer than 31 UTF-8 bytes, so checkSample expects it stored shortened yet
    // still found by jobByLabelMatch with the full text.
    caf->Label = QStringLiteral("Caf\u00e9 \u00e0 la carte, late night \u00e9t\u00e9 crew");
    caf->LastRate = 12.5;
    caf->CalculateOvertime = true;
    caf->OvertimeHourlyUnit = true;
    ASSERT_TRUE(caf->DoCommit());
    auto old = doc->NewJob();
    old->Label = QStringLiteral("Old");
    old->Disabled = true;
    ASSERT_TRUE(old->DoCommit());

    auto note = doc->NewNote();
    note->Text = QStringLiteral("Ladder from the depot");
    ASSERT_TRUE(note->DoCommit());

    // The card is returned uncommitted so callers can set more fields before DoCommit.
    auto add = [&](qint64 job, double start, double end, double rate) {
        auto card = doc->NewTimeCard();
        card->Job = job;
        card->StartTime.SetTotalSeconds(start);
        card->EndTime.SetTotalSeconds(end);
        card->Rate = rate;
        return card;
    };
    // 9:00 to 17:30 is 8.5 hours; less the 1800 unpaid seconds set below, that is the 8 hours
    // checkSample expects from totalHours.
    auto first = add(acme->ID(), at(2024, 3, 11, 9), at(2024, 3, 11, 17, 30), 20);
    first->Unpaid = 1800;
    first->Bonus = 5;
    first->OTHours = 1;
    first->OTMinutes = 30;
    first->OTMultiplier = 1.5f;
    first->Note = note->ID();
    ASSERT_TRUE(first->DoCommit());
    // 22:00 to 6:00 the next day is 8 hours, at 12.5 an hour the 100 in checkSample's total pay.
    ASSERT_TRUE(add(caf->ID(), at(2024, 3, 12, 22), at(2024, 3, 13, 6), 12.5)->DoCommit());
    auto gone = add(acme->ID(), at(2024, 3, 12, 9), at(2024, 3, 12, 10), 20);
    ASSERT_TRUE(gone->DoCommit());
    // Committed and then deleted, so ID 1002 is free again; the second test expects the next new
    // entry to take it.
    ASSERT_TRUE(gone->Delete());
    // This entry belongs to the disabled job, so MatchForList leaves it out of the totals.
    ASSERT_TRUE(add(old->ID(), at(2024, 3, 13, 9), at(2024, 3, 13, 12), 30)->DoCommit());
    // The end lies an hour before the start: -1 hour and -20 pay in checkSample's totals.
    ASSERT_TRUE(add(acme->ID(), at(2024, 3, 13, 10), at(2024, 3, 13, 9), 20)->DoCommit());

    // The timer takes the next ID, 1005, which GetTimeCard does not return as an entry.
    auto timer = doc->NewTCTimer();
    ASSERT_TRUE(timer);
    timer->StartTime.SetTotalSeconds(at(2024, 3, 14, 8));
    timer->EndTime.SetTotalSeconds(at(2024, 3, 14, 8, 1));
    timer->Job = acme->ID();
    ASSERT_TRUE(timer->DoCommit());

    ASSERT_TRUE(doc->setSelectedTab(2));
    doc->ExpandedSettings->LastSelDate = fw::Date(2024, 3, 11);
    doc->ExpandedSettings->LastDateRunLength = 7;
    doc->ExpandedSettings->LastJobSelected = -1;
    ASSERT_TRUE(doc->ExpandedSettings->DoCommit());
    doc->Close();
}

// Everything the sample holds, checked field by field.
void checkSample(HRVDocument& doc)
{
    EXPECT_EQ(doc.SelectedTab(), 2);
    ASSERT_TRUE(doc.ExpandedSettings);
    EXPECT_EQ(doc.ExpandedSettings->LastSelDate.TotalSeconds(), at(2024, 3, 11));
    EXPECT_EQ(doc.ExpandedSettings->LastDateRunLength, 7);
    EXPECT_EQ(doc.ExpandedSettings->LastJobSelected, -1);

    auto jobs = doc.GetJobList();
    // Jobs come back in the order writeSample made them, Acme first with ID 1000.
    ASSERT_EQ(jobs->Item.size(), 3u);
    auto acme = jobs->Item[0];
    EXPECT_EQ(acme->ID(), 1000);
    EXPECT_EQ(acme->Label, QStringLiteral("Acme"));
    EXPECT_EQ(acme->Description, QStringLiteral("Roofs"));
    EXPECT_EQ(acme->LastRate, 20);
    EXPECT_TRUE(acme->CalculateOvertime);
    EXPECT_FALSE(acme->OvertimeHourlyUnit);
    EXPECT_EQ(acme->OvertimeExceed, 40.0f);
    EXPECT_EQ(acme->OvertimeMultiplier, 1.5f);
    EXPECT_EQ(acme->FirstDayOfWeek, 2);
    EXPECT_EQ(acme->LastStart.TotalSeconds(), at(2024, 3, 14, 14, 37, 22));
    auto caf = jobs->Item[1];
    // 31 bytes of UTF-8, cut before the character that would not fit.
    EXPECT_EQ(caf->Label, QStringLiteral("Caf\u00e9 \u00e0 la carte, late night "));
    // A job given no description reads back as a single space.
    EXPECT_EQ(caf->Description, QStringLiteral(" "));
    EXPECT_TRUE(caf->OvertimeHourlyUnit);
    EXPECT_EQ(jobs->jobByLabelMatch(QStringLiteral("Caf\u00e9 \u00e0 la carte, late night \u00e9t\u00e9 crew")), caf);
    EXPECT_TRUE(jobs->Item[2]->Disabled);
    for (const auto& job : jobs->Item)
        EXPECT_FALSE(job->isChanged()) << job->Label.toStdString();

    // Entries are numbered from 1000 separately from jobs, so the first entry and Acme share that
    // ID.
    auto first = doc.GetTimeCard(1000);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Job, 1000);
    EXPECT_EQ(first->CreationDate.TotalSeconds(), at(2024, 3, 14, 14, 37, 22));
    EXPECT_DOUBLE_EQ(first->totalHours(), 8.0);
    EXPECT_DOUBLE_EQ(first->totalPay(), 180.0);
    auto notes = doc.GetNoteList();
    ASSERT_TRUE(notes->noteByIDMatch(first->Note));
    EXPECT_EQ(notes->noteByIDMatch(first->Note)->Text, QStringLiteral("Ladder from the depot"));
    EXPECT_EQ(doc.GetTimeCard(1002), nullptr);  // deleted

    HRVJobMatchList all;
    all.Job = -1;
    doc.MatchForList(all);
    // 1000 (8 h), 1001 (8 h across midnight), 1004 (-1 h); 1003 is of the
    // disabled job, 1002 was deleted, 1005 is the running timer.
    EXPECT_EQ(all.Count(), 3);
    EXPECT_DOUBLE_EQ(all.TotalHours(), 15.0);
    EXPECT_DOUBLE_EQ(all.TotalPay(), 180.0 + 100.0 - 20.0);

    auto timer = doc.GetTCTimer();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->ID(), 1005);
    EXPECT_EQ(timer->StartTime.TotalSeconds(), at(2024, 3, 14, 8));
    // A timer loaded from the file is not new, unlike one made by NewTCTimer.
    EXPECT_FALSE(timer->isNew);
    EXPECT_EQ(doc.GetTimeCard(1005), nullptr);
}

} // namespace

// Rewrites the sample in tests/data; run by hand when its contents change.
TEST(RoundTrip, DISABLED_WriteSample)
{
    // Writes into the test data folder itself, which is why the test is disabled by default.
    writeSample(hrvtest::dataFile(QString::fromLatin1(kSample)));
}

TEST(RoundTrip, SampleFileReadsBackWhole)
{
    DocFixture fx;
    const QByteArray original = readFile(hrvtest::dataFile(QString::fromLatin1(kSample)));
    ASSERT_FALSE(original.isEmpty());
    // The test works on a copy so the stored sample stays unchanged.
    writeFile(fx.path(), original);

    auto doc = std::make_shared<HRVDocument>();
    ASSERT_TRUE(doc->Open(fx.file()));
    checkSample(*doc);
    doc->Close();
    // Opening and closing writes nothing.
    EXPECT_EQ(readFile(fx.path()), original);
    // An undamaged file makes the document show no message.
    EXPECT_TRUE(fx.messages.texts.isEmpty());
}

TEST(RoundTrip, FileGrowsOnlyByWhatWasCommitted)
{
    DocFixture fx;
    const QByteArray original = readFile(hrvtest::dataFile(QString::fromLatin1(kSample)));
    writeFile(fx.path(), original);
    auto doc = std::make_shared<HRVDocument>();
    ASSERT_TRUE(doc->Open(fx.file()));

    // Edited in place.
    auto first = doc->GetTimeCard(1000);
    // Editing an existing record rewrites it where it stands, adding no bytes.
    first->Bonus = 7;
    ASSERT_TRUE(first->DoCommit());
    // Appended: a job and an entry for it, which takes the deleted entry's ID.
    auto job = doc->NewJob();
    job->Label = QStringLiteral("Bolt");
    ASSERT_TRUE(job->DoCommit());
    auto card = doc->NewTimeCard();
    EXPECT_EQ(card->ID(), 1002);
    card->Job = job->ID();
    card->StartTime.SetTotalSeconds(at(2024, 3, 15, 9));
    card->EndTime.SetTotalSeconds(at(2024, 3, 15, 11));
    card->Rate = 30;
    ASSERT_TRUE(card->DoCommit());
    // Changed but never committed: not kept.
    doc->GetTimeCard(1001)->Rate = 99;
    doc->ExpandedSettings->LastDateRunLength = 31;

    doc->Close();
    // 520 bytes for the new job's frame and 72 for the new entry's; the Bonus edit and the
    // uncommitted rate and settings add nothing.
    EXPECT_EQ(fx.fileSize(), original.size() + 520 + 72);

    auto again = std::make_shared<HRVDocument>();
    ASSERT_TRUE(again->Open(fx.file()));
    EXPECT_EQ(again->GetTimeCard(1000)->Bonus, 7);
    // The uncommitted rate of 99 was never written, so the stored 12.5 remains.
    EXPECT_EQ(again->GetTimeCard(1001)->Rate, 12.5);
    EXPECT_EQ(again->ExpandedSettings->LastDateRunLength, 7);
    auto added = again->GetTimeCard(1002);
    ASSERT_TRUE(added);
    ASSERT_TRUE(added->jobObject());
    EXPECT_EQ(added->jobObject()->Label, QStringLiteral("Bolt"));
    // 9:00 to 11:00 at 30 an hour gives 60.
    EXPECT_DOUBLE_EQ(added->totalPay(), 60.0);
    // The three sample jobs plus Bolt.
    EXPECT_EQ(again->GetJobList()->Item.size(), 4u);
}

/*
 * Tests HRVDocument against real files: creating, opening, reopening, converting an older version
 * and closing, plus the view-settings ExSt block that an opening settles. settingsPayload builds a
 * 512-byte ExSt payload with a date at 0, a run length at 8 and a job at 12. entries builds one
 * TIME frame per ID, all for job 1000 on the same day. Each test writes or creates through a
 * DocFixture and acts on the document. It then checks the file frame by frame with framesOf,
 * framesOfType and fileSize, and checks the messages the fixture collected.
 */
#include "ModelFixtures.h"
#include "fw/core/BinaryStream.h"
#include "model/HRVExpandedSettingsBlock.h"
#include "model/HRVJob.h"
#include "model/HRVJobList.h"
#include "model/HRVNoteList.h"
#include "model/HRVTimeCard.h"
#include "model/HRVTimerBlock.h"
#include "store/HRVHeader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

using namespace modeltest;

namespace {

QByteArray settingsPayload(double date, qint32 days, qint32 job)
{
    QByteArray p = payload(512);
    putDouble(p, 0, date);
    putInt32(p, 8, days);
    putInt32(p, 12, job);
    return p;
}

QByteArray entries(int first, int last)
{
    QByteArray bytes;
    for (int id = first; id <= last; ++id)
        bytes += frame(QStringLiteral("TIME"), timePayload(id, 1000, at(2024, 1, 2, 9), at(2024, 1, 2, 17)));
    return bytes;
}

} // namespace

TEST(Document, NewFileGetsItsViewSettingsOnceWhenOpened)
{
    DocFixture fx;
    {
        auto maker = std::make_shared<HRVDocument>();
        ASSERT_TRUE(maker->Create(fx.file()));
    }
    // Create writes 264 bytes and no view settings. The first Open appends one 520-byte ExSt frame
    // at offset 264, giving 264 + 520 = 784.
    EXPECT_EQ(fx.fileSize(), 264);
    auto doc = std::make_shared<HRVDocument>();
    ASSERT_TRUE(doc->Open(fx.file()));
    EXPECT_EQ(fx.fileSize(), 784);
    EXPECT_TRUE(doc->blockTrash.empty());
    EXPECT_EQ(doc->SelectedTab(), 1);

    auto again = fx.reopen(doc);
    // The second opening finds the block and adds nothing, so the size stays 784.
    EXPECT_EQ(fx.fileSize(), 784);
    ASSERT_TRUE(again->ExpandedSettings);
    EXPECT_EQ(again->ExpandedSettings->Pointer, 264);
    EXPECT_TRUE(fx.messages.texts.isEmpty());
}

TEST(Document, SurplusViewSettingsBecomeFreeFrames)
{
    DocFixture fx;
    const QByteArray first = settingsPayload(at(2024, 2, 1), 7, 1001);
    const QByteArray second = settingsPayload(at(2024, 2, 2), 2, 1002);
    const QByteArray third = settingsPayload(at(2024, 2, 3), 3, 1003);
    // Three ExSt frames, two of them after a TIME frame; only the first, with job 1001 and run
    // length 7, may be kept.
    const QByteArray bytes = headerFrame() + frame(QStringLiteral("ExSt"), first) + entries(1000, 1000)
        + frame(QStringLiteral("ExSt"), second) + frame(QStringLiteral("ExSt"), third);
    auto doc = fx.openBytes(bytes);

    ASSERT_TRUE(doc->ExpandedSettings);
    EXPECT_EQ(doc->ExpandedSettings->Pointer, 264);
    EXPECT_EQ(doc->ExpandedSettings->LastJobSelected, 1001);
    EXPECT_EQ(doc->ExpandedSettings->LastDateRunLength, 7);
    EXPECT_TRUE(doc->blockTrash.empty());
    // Surplus blocks become FREE frames in place rather than being removed, so the file keeps its
    // size and nothing goes to blockTrash.
    EXPECT_EQ(fx.fileSize(), bytes.size());

    // Expected layout: header, the kept ExSt, the TIME entry, then both surplus frames retyped
    // FREE with their payloads untouched.
    const auto frames = framesOf(fx.path());
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[1].type, QStringLiteral("ExSt"));
    EXPECT_EQ(frames[2].type, QStringLiteral("TIME"));
    EXPECT_EQ(frames[3].type, QStringLiteral("FREE"));
    EXPECT_EQ(frames[3].payload, second);
    EXPECT_EQ(frames[4].type, QStringLiteral("FREE"));
    EXPECT_EQ(frames[4].payload, third);

    // Committing the settings rewrites the first frame.
    doc->ExpandedSettings->LastJobSelected = -1;
    ASSERT_TRUE(doc->ExpandedSettings->DoCommit());
    // Offset 12 of the kept frame's payload is where settingsPayload put 1001. The commit
    // overwrites it with -1 in the same frame.
    EXPECT_EQ(int32At(framesOf(fx.path())[1].payload, 12), -1);

    auto again = fx.reopen(doc);
    EXPECT_EQ(framesOfType(fx.path(), QStringLiteral("ExSt")).size(), 1u);
    EXPECT_EQ(again->ExpandedSettings->LastJobSelected, -1);
    // Settling an open document again changes nothing.
    EXPECT_TRUE(again->SettleViewSettings());
    EXPECT_EQ(fx.fileSize(), bytes.size());
}

TEST(Document, OtherVersionFailsWithoutTouchingTheFile)
{
    struct Case {
        qint32 stored;
        bool convertible;
    };
    // Of the stored versions tried, only 100 is accepted for conversion. Neighbours 99 and 101,
    // later ones and 0 are all refused.
    const Case cases[] = {{100, true}, {101, false}, {99, false}, {110, false}, {120, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        DocFixture fx;
        const QByteArray bytes = headerFrame(c.stored) + entries(1000, 1001);
        writeFile(fx.path(), bytes);
        auto doc = std::make_shared<HRVDocument>();
        // Open fails for each version. It sets BadVersion, builds neither settings nor entries,
        // leaves every byte as written and shows no message.
        EXPECT_FALSE(doc->Open(fx.file()));
        EXPECT_TRUE(doc->BadVersion);
        EXPECT_FALSE(doc->ExpandedSettings);
        EXPECT_EQ(doc->GetTimeCard(1000), nullptr);
        EXPECT_EQ(readFile(fx.path()), bytes);
        EXPECT_EQ(doc->ConvertVersionCheck(), c.convertible);
        EXPECT_TRUE(fx.messages.texts.isEmpty());
    }
}

TEST(Document, ConvertedFileHasExactlyOneViewSettingsBlock)
{
    struct Case {
        const char* name;
        int settingsBlocks;
    };
    for (const Case c : {Case{"none", 0}, Case{"one", 1}, Case{"three", 3}}) {
        SCOPED_TRACE(c.name);
        DocFixture fx;
        QByteArray bytes = headerFrame(100) + entries(1000, 1002);
        for (int i = 0; i < c.settingsBlocks; ++i)
            bytes += frame(QStringLiteral("ExSt"), settingsPayload(at(2024, 2, 1 + i), 1, 1000 + i));
        writeFile(fx.path(), bytes);
        auto doc = std::make_shared<HRVDocument>();
        ASSERT_FALSE(doc->Open(fx.file()));
        // Open fails on version 100, which ConvertVersionCheck accepts, so the conversion runs on
        // the same document object.
        ASSERT_TRUE(doc->ConvertVersionCheck());
        ASSERT_TRUE(doc->ConvertDocumentToCurrentVersion());

        ASSERT_TRUE(doc->ExpandedSettings);
        EXPECT_TRUE(doc->blockTrash.empty());
        ASSERT_TRUE(doc->GetTimeCard(1002));
        EXPECT_EQ(framesOfType(fx.path(), QStringLiteral("ExSt")).size(), 1u);
        EXPECT_EQ(int32At(framesOf(fx.path())[0].payload, 0), 130);
        if (c.settingsBlocks > 0) {
            // The kept block is the first one written, whose job is 1000 + 0.
            EXPECT_EQ(doc->ExpandedSettings->LastJobSelected, 1000);
        }
        // With no ExSt frame, the conversion adds one 520-byte frame. With one or three, the count
        // ends at one and the file does not grow.
        const qint64 grown = c.settingsBlocks == 0 ? 520 : 0;
        EXPECT_EQ(fx.fileSize(), bytes.size() + grown);
        // The shell may settle again after converting; nothing more happens.
        EXPECT_TRUE(doc->SettleViewSettings());
        EXPECT_EQ(fx.fileSize(), bytes.size() + grown);
    }
}

TEST(Document, FactoriesHandOutIDsWithoutWriting)
{
    DocFixture fx;
    auto doc = fx.createAndOpen();
    const qint64 size = fx.fileSize();
    // NewTimeCard only hands out IDs, 1000 then 1001. Neither card can be found by GetTimeCard or
    // is written until committed.
    auto a = doc->NewTimeCard();
    auto b = doc->NewTimeCard();
    EXPECT_EQ(a->ID(), 1000);
    EXPECT_EQ(b->ID(), 1001);
    EXPECT_EQ(doc->GetTimeCard(1000), nullptr);
    EXPECT_EQ(doc->GetTimeCard(1001), nullptr);
    // Jobs and notes count on their own.
    EXPECT_EQ(doc->NewJob()->ID(), 1000);
    EXPECT_EQ(doc->NewNote()->ID(), 1000);
    EXPECT_EQ(fx.fileSize(), size);

    // Committing only the second card files it under 1001 and grows the file by 72 bytes; 1000
    // stays unused.
    ASSERT_TRUE(b->DoCommit());
    EXPECT_EQ(doc->GetTimeCard(1001), b);
    EXPECT_EQ(fx.fileSize(), size + 72);
}

TEST(Document, LookupsOnAnEmptyDocumentAnswerNothing)
{
    DocFixture fx;
    auto doc = fx.createAndOpen();
    EXPECT_EQ(doc->GetTimeCard(1000), nullptr);
    EXPECT_EQ(doc->GetTimeCard(-1), nullptr);
    EXPECT_EQ(doc->GetTCTimer(), nullptr);
    EXPECT_FALSE(doc->BlockTypes().contains(QStringLiteral("TMR_")));
    EXPECT_FALSE(doc->BlockTypes().contains(QStringLiteral("TIME")));

    auto jobs = doc->GetJobList();
    ASSERT_TRUE(jobs);
    EXPECT_TRUE(jobs->Item.empty());
    EXPECT_EQ(jobs->Document, doc.get());
    // Asking for the job list makes the JOB_ table exist even while it is empty; TMR_ and TIME
    // still do not.
    EXPECT_TRUE(doc->BlockTypes().contains(QStringLiteral("JOB_")));

    auto job = doc->NewJob();
    ASSERT_TRUE(job->DoCommit());
    auto later = doc->GetJobList();
    // GetJobList builds a new list on each call. The list taken before the commit stays empty,
    // while the new one holds the committed job itself.
    EXPECT_NE(later, jobs);
    EXPECT_TRUE(jobs->Item.empty());
    ASSERT_EQ(later->Item.size(), 1u);
    EXPECT_EQ(later->Item[0], job);
    EXPECT_TRUE(doc->GetNoteList()->Item.empty());
}

TEST(Document, SelectedTabIsWrittenAtOnce)
{
    DocFixture fx;
    auto doc = fx.createAndOpen();
    ASSERT_TRUE(doc->setSelectedTab(3));
    // The tab is an int32 at offset 5 of the header payload. setSelectedTab writes it at once,
    // with no commit.
    EXPECT_EQ(int32At(framesOf(fx.path())[0].payload, 5), 3);
    EXPECT_EQ(doc->SelectedTab(), 3);
    auto again = fx.reopen(doc);
    EXPECT_EQ(again->SelectedTab(), 3);
}

TEST(Document, UnknownFramesAreReportedOnceAndKept)
{
    DocFixture fx;
    const QByteArray odd = frame(QStringLiteral("WHAT"), QByteArray("abc"));
    // The same unknown frame appears twice, once before an entry and once after it.
    const QByteArray bytes = headerFrame() + odd + entries(1000, 1000) + odd;
    writeFile(fx.path(), bytes);
    auto doc = std::make_shared<HRVDocument>();
    ASSERT_TRUE(doc->Open(fx.file()));
    // Both unknown frames produce a single message between them, and the entry between them still
    // loads.
    ASSERT_EQ(fx.messages.texts.size(), 1);
    EXPECT_TRUE(fx.messages.texts[0].startsWith(QStringLiteral("Unknown data was found in the document ")));
    EXPECT_TRUE(doc->GetTimeCard(1000));
    // The file is compared only up to its original length, since the opening may append view
    // settings. Every original byte, the unknown frames included, stays.
    EXPECT_EQ(readFile(fx.path()).left(bytes.size()), bytes);
}

TEST(Document, ShortRecordIsTreatedAsDamage)
{
    DocFixture fx;
    const QByteArray good = headerFrame() + entries(1000, 1001);
    // The TIME payload is cut to 40 bytes, so record 1002 is short and is not built, while the
    // frames around it still load.
    QByteArray shortEntry = timePayload(1002, 1000, 0, 0).left(40);
    writeFile(fx.path(), good + frame(QStringLiteral("TIME"), shortEntry) + entries(1003, 1003));
    auto doc = std::make_shared<HRVDocument>();
    ASSERT_TRUE(doc->Open(fx.file()));
    EXPECT_TRUE(doc->GetTimeCard(1001));
    EXPECT_EQ(doc->GetTimeCard(1002), nullptr);
    EXPECT_FALSE(fx.messages.texts.isEmpty());
    // Nothing was made of the short frame: every record read is whole.
    ASSERT_TRUE(doc->ExpandedSettings);
}

TEST(Document, SurplusViewSettingsLeaveTheKeptOneFiledAndEveryOneClosed)
{
    const QByteArray bytes = headerFrame() + frame(QStringLiteral("ExSt"), settingsPayload(at(2024, 2, 1), 7, 1001))
        + entries(1000, 1000) + frame(QStringLiteral("ExSt"), settingsPayload(at(2024, 2, 2), 2, 1002))
        + frame(QStringLiteral("ExSt"), settingsPayload(at(2024, 2, 3), 3, 1003));
    {
        DocFixture fx;
        auto doc = fx.openBytes(bytes);
        // With two surplus blocks filed away, the ExSt table holds only the kept block, found by
        // its ID. Close then closes it and clears its Document pointer.
        auto kept = doc->ExpandedSettings;
        auto table = doc->BlockTable(QStringLiteral("ExSt"));
        ASSERT_TRUE(table);
        EXPECT_EQ(table->count(), 1);
        EXPECT_EQ(table->find(kept->ID()), kept);
        doc->Close();
        EXPECT_TRUE(kept->isClosed());
        EXPECT_EQ(kept->Document(), nullptr);
    }
    {
        SCOPED_TRACE("a surplus block whose deletion fails");
        DocFixture fx;
        writeFile(fx.path(), bytes);
        fw::IOFaults::Reset();
        // The first write fails, so one surplus block cannot be turned into a FREE frame. That
        // block stays in blockTrash, still attached, while the opening itself succeeds.
        fw::IOFaults::FailWrite(1);
        auto doc = std::make_shared<HRVDocument>();
        ASSERT_TRUE(doc->Open(fx.file()));
        fw::IOFaults::Reset();
        ASSERT_EQ(doc->blockTrash.size(), 1u);
        auto left = doc->blockTrash.front();
        EXPECT_EQ(left->Document(), doc.get());
        EXPECT_EQ(doc->BlockTable(QStringLiteral("ExSt"))->find(doc->ExpandedSettings->ID()), doc->ExpandedSettings);
        auto kept = doc->ExpandedSettings;
        // Dropping the last owner of the document closes the trashed block and detaches it and the
        // kept block.
        doc.reset();
        EXPECT_TRUE(left->isClosed());
        EXPECT_EQ(left->Document(), nullptr);
        EXPECT_EQ(kept->Document(), nullptr);
        // The next opening settles what is left.
        auto again = fx.reopen();
        EXPECT_TRUE(again->blockTrash.empty());
        EXPECT_EQ(framesOfType(fx.path(), QStringLiteral("ExSt")).size(), 1u);
    }
}

// A file that cannot be saved (open for reading only, in a folder where
// its journal cannot be made, or stopped after a write that could not be
// undone) gets its view settings put right in
// memory only: what the program would write on its own, at the opening, at
// a change of view and at the close, is neither written nor reported. Only
// what the opening itself found (damage) is told.
TEST(Document, AFileThatCannotBeSavedIsOpenedViewedAndClosedWithoutAWord)
{
    // The same 40-byte short TIME record as in ShortRecordIsTreatedAsDamage serves as damage for
    // the states expected to show one message.
    const QByteArray damage = frame(QStringLiteral("TIME"), timePayload(1002, 1000, 0, 0).left(40));
    struct State {
        const char* name;
        // Opens the bytes in fx so that commits are refused; answers the
        // document and the file as it must stay from then on.
        std::function<HRVDocumentPtr(DocFixture&, const QByteArray&, QByteArray&)> open;
        // Messages the opening shows.
        int told;
    };
    // Faults are cleared as soon as Open returns, so any later refusal to write must come from
    // what the document learned while opening.
    auto opened = [](DocFixture& fx) {
        auto doc = std::make_shared<HRVDocument>();
        EXPECT_TRUE(doc->Open(fx.file()));
        fw::IOFaults::Reset();
        return doc;
    };
    const State states[] = {
        {"a file that cannot be opened for writing",
         [&](DocFixture& fx, const QByteArray& bytes, QByteArray& unchanged) {
             writeFile(fx.path(), unchanged = bytes);
             fw::IOFaults::FailWriteOpens(EACCES);
             return opened(fx);
         },
         0},
        {"a folder where its journal cannot be made",
         [&](DocFixture& fx, const QByteArray& bytes, QByteArray& unchanged) {
             writeFile(fx.path(), unchanged = bytes);
             // For the whole session, as the folder stays as it is.
             fw::IOFaults::FailWriteOpens(EACCES, true);
             // No reset here, as this fault is meant to last for the whole session.
             auto doc = std::make_shared<HRVDocument>();
             EXPECT_TRUE(doc->Open(fx.file()));
             return doc;
         },
         0},
        {"damage on a read-only medium",
         [&](DocFixture& fx, const QByteArray& bytes, QByteArray& unchanged) {
             writeFile(fx.path(), unchanged = bytes + damage + entries(1003, 1003));
             fw::IOFaults::FailWriteOpens(EROFS);
             return opened(fx);
         },
         1},
        {"damage whose repair could not be undone",
         [&](DocFixture& fx, const QByteArray& bytes, QByteArray& unchanged) {
             writeFile(fx.path(), unchanged = bytes + damage + entries(1003, 1003));
             // The copy's sync (1), the repair's record (2) and frame (3),
             // the undo's sync and its retry.
             fw::IOFaults::FailSync(3, EIO, 3);
             return opened(fx);
         },
         1},
        {"stopped after the opening",
         [&](DocFixture& fx, const QByteArray& bytes, QByteArray& unchanged) {
             writeFile(fx.path(), bytes);
             auto doc = opened(fx);
             auto entry = doc->GetTimeCard(1000);
             entry->Unpaid = 60;
             fw::IOFaults::FailSync(2, EIO, 3); // the frame's sync, the undo's two
             EXPECT_FALSE(entry->DoCommit());
             fw::IOFaults::Reset();
             EXPECT_EQ(fx.messages.texts.size(), 1);
             fx.messages.texts.clear();
             // What must stay is the file after the failed commit, not the bytes first written.
             unchanged = readFile(fx.path());
             return doc;
         },
         0},
    };
    struct Settings {
        const char* name;
        int blocks;
    };
    for (const State& state : states) {
        for (const Settings settings : {Settings{"no view settings", 0}, Settings{"three", 3}}) {
            SCOPED_TRACE(std::string(state.name) + ", " + settings.name);
            // Clears the faults at the end of each iteration, even when an ASSERT leaves early, so
            // one case's faults never leak into the next.
            struct ResetFaults {
                ~ResetFaults() { fw::IOFaults::Reset(); }
            } resetFaults;
            DocFixture fx;
            QByteArray bytes = headerFrame() + entries(1000, 1001);
            for (int i = 0; i < settings.blocks; ++i)
                bytes += frame(QStringLiteral("ExSt"), settingsPayload(at(2024, 2, 1 + i), 1, 1000 + i));
            QByteArray unchanged;
            auto doc = state.open(fx, bytes, unchanged);
            EXPECT_EQ(fx.messages.texts.size(), state.told) << fx.messages.texts.join('|').toStdString();
            ASSERT_TRUE(doc->ExpandedSettings);
            EXPECT_TRUE(doc->GetTimeCard(1001));
            fx.messages.texts.clear();

            // Changing the tab and closing would otherwise write. Here the file must still match
            // unchanged byte for byte, with no message.
            doc->setSelectedTab(3);
            EXPECT_EQ(doc->SelectedTab(), 3); // kept for the session
            doc->Close();
            EXPECT_TRUE(fx.messages.texts.isEmpty()) << fx.messages.texts.join('|').toStdString();
            EXPECT_EQ(readFile(fx.path()), unchanged);
        }
    }
}

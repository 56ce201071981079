#include "ModelFixtures.h"
#include "model/HRVJob.h"
#include "model/HRVJobList.h"
#include "model/HRVTimeCard.h"
#include "model/HRVTimerBlock.h"

#include <gtest/gtest.h>

using namespace modeltest;

namespace {

QByteArray entries(int first, int last)
{
    QByteArray bytes;
    for (int id = first; id <= last; ++id)
        bytes += frame(QStringLiteral("TIME"), timePayload(id, 1000, at(2024, 1, 2, 9), at(2024, 1, 2, 17)));
    return bytes;
}

// The main window's stop: an entry takes the timer's place and is committed.
HRVTimeCardPtr stop(HRVDocument& doc, const HRVTimerBlockPtr& timer)
{
    auto card = HRVBlock::New<HRVTimeCard>();
    doc.ConvertBlock(timer, card);
    EXPECT_TRUE(card->DoCommit());
    return card;
}

} // namespace

TEST(Timer, NewTimerTakesTheNextEntryIDAndItsFrame)
{
    DocFixture fx;
    auto doc = fx.openBytes(headerFrame() + entries(1000, 1004));
    const qint64 size = fx.fileSize();
    auto timer = doc->NewTCTimer();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->ID(), 1005);
    EXPECT_TRUE(timer->isNew);
    EXPECT_EQ(timer->Pointer, size);
    EXPECT_EQ(timer->type(), QStringLiteral("TMR_"));
    EXPECT_EQ(fx.fileSize(), size + 72);
    EXPECT_EQ(doc->GetTCTimer(), timer);
    EXPECT_EQ(doc->GetTimeCard(1005), nullptr);

    // Until the timer is committed its frame is an ordinary entry.
    const auto frames = framesOf(fx.path());
    EXPECT_EQ(frames.back().type, QStringLiteral("TIME"));
    EXPECT_EQ(int32At(frames.back().payload, 0), 1005);

    timer->StartTime.SetTotalSeconds(DocFixture::fixedNow());
    timer->EndTime.SetTotalSeconds(DocFixture::fixedNow() + 60);
    timer->Job = -1;
    ASSERT_TRUE(timer->DoCommit());
    EXPECT_FALSE(timer->isNew);
    EXPECT_EQ(framesOf(fx.path()).back().type, QStringLiteral("TMR_"));
    EXPECT_EQ(fx.fileSize(), size + 72);
}

TEST(Timer, RunsOnAcrossReopeningAndStopsIntoItsFrame)
{
    DocFixture fx;
    auto doc = fx.createAndOpen();
    auto timer = doc->NewTCTimer();
    ASSERT_TRUE(timer);
    timer->StartTime.SetTotalSeconds(at(2024, 3, 14, 8));
    timer->Job = 1003;
    ASSERT_TRUE(timer->DoCommit());
    const qint64 id = timer->ID();
    const qint64 position = timer->Pointer;
    const qint64 size = fx.fileSize();

    doc = fx.reopen(doc);
    timer = doc->GetTCTimer();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->ID(), id);
    EXPECT_EQ(timer->StartTime.TotalSeconds(), at(2024, 3, 14, 8));
    EXPECT_EQ(timer->Job, 1003);
    EXPECT_FALSE(timer->isNew);
    // The hours of a running timer are those of its span.
    timer->EndTime.SetTotalSeconds(at(2024, 3, 14, 10, 30));
    EXPECT_DOUBLE_EQ(timer->totalHours(), 2.5);
    // The editor records the stopped timer before it becomes an entry.
    ASSERT_TRUE(timer->DoCommit());

    auto card = stop(*doc, timer);
    EXPECT_EQ(card->ID(), id);
    EXPECT_EQ(card->Pointer, position);
    EXPECT_EQ(doc->GetTCTimer(), nullptr);
    EXPECT_EQ(doc->GetTimeCard(id), card);
    EXPECT_EQ(fx.fileSize(), size);
    const auto frames = framesOf(fx.path());
    EXPECT_EQ(frames.back().type, QStringLiteral("TIME"));
    EXPECT_EQ(doubleAt(frames.back().payload, 20), at(2024, 3, 14, 10, 30));
}

TEST(Timer, RefusedAtTheStartLeavesAFreeFrame)
{
    DocFixture fx;
    auto doc = fx.createAndOpen();
    const qint64 size = fx.fileSize();
    auto timer = doc->NewTCTimer();
    ASSERT_TRUE(doc->DeleteBlock(timer));
    EXPECT_EQ(fx.fileSize(), size + 72);
    EXPECT_EQ(framesOf(fx.path()).back().type, QStringLiteral("FREE"));
    EXPECT_EQ(doc->GetTCTimer(), nullptr);
    EXPECT_EQ(doc->GetTimeCard(1000), nullptr);
}

// A stored timer's ID is never handed to a new entry, so stopping the
// timer cannot replace one.
TEST(Timer, NewEntryNeverTakesAStoredTimersID)
{
    DocFixture fx;
    const QByteArray timer = frame(QStringLiteral("TMR_"), timePayload(1000, 1000, at(2024, 3, 14, 8), 0));
    auto doc = fx.openBytes(headerFrame() + timer + entries(1001, 1001));
    auto card = doc->NewTimeCard();
    EXPECT_EQ(card->ID(), 1002);
    ASSERT_TRUE(card->DoCommit());

    auto running = doc->GetTCTimer();
    ASSERT_TRUE(running);
    ASSERT_EQ(running->ID(), 1000);
    stop(*doc, running);

    doc = fx.reopen(doc);
    for (qint64 id : {1000, 1001, 1002})
        EXPECT_TRUE(doc->GetTimeCard(id)) << id;
    // And a new timer does not take an entry's ID either.
    auto next = doc->NewTCTimer();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->ID(), 1003);
}

TEST(Timer, ClashWrittenByAnOlderVersionIsPutRightOnOpening)
{
    DocFixture fx;
    const QByteArray timer = frame(QStringLiteral("TMR_"), timePayload(1000, 1000, at(2024, 3, 14, 8), 0));
    const QByteArray entry = entries(1000, 1000);
    auto doc = fx.openBytes(headerFrame() + entry + timer);
    auto running = doc->GetTCTimer();
    ASSERT_TRUE(running);
    EXPECT_EQ(running->ID(), 1001);
    EXPECT_EQ(running->StartTime.TotalSeconds(), at(2024, 3, 14, 8));
    ASSERT_TRUE(doc->GetTimeCard(1000));
    EXPECT_EQ(int32At(framesOfType(fx.path(), QStringLiteral("TMR_"))[0].payload, 0), 1001);

    stop(*doc, running);
    doc = fx.reopen(doc);
    EXPECT_TRUE(doc->GetTimeCard(1000));
    EXPECT_TRUE(doc->GetTimeCard(1001));
    EXPECT_EQ(doc->GetTCTimer(), nullptr);
}

// A job deleted while the timer runs for it leaves the timer with its ID;
// no new job takes that ID, in the same session or after the file is
// reopened, so the timer's time never moves to an unrelated job.
TEST(Timer, ANewJobNeverTakesTheIDOfTheRunningTimersJob)
{
    DocFixture fx;
    auto doc = fx.createAndOpen();
    fx.doc = doc;
    fx.addJob("Acme");
    const qint64 betaID = fx.addJob("Beta")->ID();
    auto timer = doc->NewTCTimer();
    ASSERT_TRUE(timer);
    timer->Job = betaID;
    ASSERT_TRUE(timer->DoCommit());
    doc = fx.reopen(doc); // the job ID counter starts again at 1000
    fx.doc = doc;

    // Within one session: deleted, then a new job made at once.
    ASSERT_TRUE(doc->GetJobList()->jobByIDMatch(betaID)->Delete());
    auto gamma = doc->NewJob();
    EXPECT_NE(gamma->ID(), betaID);
    gamma->Label = "Gamma";
    ASSERT_TRUE(gamma->DoCommit());

    // After reopening.
    doc = fx.reopen(doc);
    fx.doc = doc;
    auto delta = doc->NewJob();
    EXPECT_NE(delta->ID(), betaID);
    ASSERT_TRUE(doc->GetTCTimer());
    EXPECT_EQ(doc->GetTCTimer()->Job, betaID);
    EXPECT_EQ(doc->GetJobList()->jobByIDMatch(betaID), nullptr);
}

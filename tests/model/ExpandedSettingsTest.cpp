/*
 * Tests HRVExpandedSettingsBlock, the view-settings block an opening adds when a file has none. It
 * covers the defaults written by the first Open and values surviving a commit and a reopening. It
 * also covers rollback restoring the date, change detection on each field, and bytes outside the
 * fields being kept across a commit. The layout checked is a 512-byte payload in a 520-byte ExSt
 * frame, with the job as an int32 at offset 12.
 */
#include "ModelFixtures.h"
#include "model/HRVExpandedSettingsBlock.h"

#include <gtest/gtest.h>

#include <functional>

using namespace modeltest;

TEST(ExpandedSettings, MadeByOpenWithTheDefaults)
{
    DocFixture fx;
    auto doc = fx.createAndOpen();
    ASSERT_TRUE(doc->ExpandedSettings);
    const auto& s = *doc->ExpandedSettings;
    // The date defaults to the fixture's fixed clock, so the golden bytes do not depend on when
    // the test runs.
    EXPECT_EQ(s.LastSelDate.TotalSeconds(), DocFixture::fixedNow());
    EXPECT_EQ(s.LastDateRunLength, 1);
    EXPECT_EQ(s.LastJobSelected, 0);
    EXPECT_EQ(s.ID(), 1000);

    QByteArray golden(512, '\0');
    golden.replace(0, 16, QByteArray::fromHex("000080e8c27cd941" "01000000" "00000000"));
    const auto frames = framesOfType(fx.path(), QStringLiteral("ExSt"));
    ASSERT_EQ(frames.size(), 1u);
    // The block lands right after the 264-byte created file, taking it to 264 + 520 = 784.
    EXPECT_EQ(frames[0].position, 264);
    EXPECT_EQ(frames[0].length, 520);
    EXPECT_EQ(frames[0].payload.toHex(), golden.toHex());
    EXPECT_EQ(fx.fileSize(), 784);
}

TEST(ExpandedSettings, ValuesComeBackAfterReopening)
{
    DocFixture fx;
    auto doc = fx.createAndOpen();
    auto& s = *doc->ExpandedSettings;
    s.LastSelDate = fw::Date(2023, 12, 31, 8, 15, 0);
    s.LastDateRunLength = 7;
    s.LastJobSelected = -1;
    ASSERT_TRUE(s.DoCommit());
    EXPECT_EQ(s.Data.readInt32(12), -1);

    auto again = fx.reopen(doc);
    ASSERT_TRUE(again->ExpandedSettings);
    EXPECT_EQ(again->ExpandedSettings->LastSelDate.TotalSeconds(), fw::Date(2023, 12, 31, 8, 15, 0).TotalSeconds());
    EXPECT_EQ(again->ExpandedSettings->LastDateRunLength, 7);
    EXPECT_EQ(again->ExpandedSettings->LastJobSelected, -1);
    // Its payload keeps no ID.
    EXPECT_EQ(again->ExpandedSettings->ID(), HRVBlock::kUnset);
    // The commit rewrote the frame in place, so the size is unchanged.
    EXPECT_EQ(fx.fileSize(), 784);
}

TEST(ExpandedSettings, RollbackChangesTheDateInPlace)
{
    DocFixture fx;
    auto doc = fx.createAndOpen();
    auto& s = *doc->ExpandedSettings;
    // The reference is taken before the rollback and sees the stored time again, so the rollback
    // writes into the existing date member.
    fw::Date& held = s.LastSelDate;
    held.SetDay(1);
    s.DoRollback();
    EXPECT_EQ(held.TotalSeconds(), DocFixture::fixedNow());
}

TEST(ExpandedSettings, EverySingleChangeCounts)
{
    const std::vector<std::pair<const char*, std::function<void(HRVExpandedSettingsBlock&)>>> changes = {
        {"LastSelDate by one second",
         [](HRVExpandedSettingsBlock& s) { s.LastSelDate.SetTotalSeconds(s.LastSelDate.TotalSeconds() + 1); }},
        {"LastDateRunLength", [](HRVExpandedSettingsBlock& s) { s.LastDateRunLength = 7; }},
        {"LastJobSelected", [](HRVExpandedSettingsBlock& s) { s.LastJobSelected = -1; }},
    };
    DocFixture fx;
    auto doc = fx.createAndOpen();
    auto& s = *doc->ExpandedSettings;
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(s.isChanged());
        change(s);
        EXPECT_TRUE(s.isChanged());
        s.DoRollback();
        EXPECT_FALSE(s.isChanged());
    }
}

TEST(ExpandedSettings, ReservedBytesSurviveCommits)
{
    DocFixture fx;
    QByteArray p = payload(512);
    // Bytes 16 and 511 lie outside the three fields and must come through a commit untouched.
    p[16] = 0x11;
    p[511] = 0x22;
    auto doc = fx.openBytes(headerFrame() + frame(QStringLiteral("ExSt"), p));
    ASSERT_TRUE(doc->ExpandedSettings);
    doc->ExpandedSettings->LastJobSelected = 1003;
    ASSERT_TRUE(doc->ExpandedSettings->DoCommit());
    const auto frames = framesOfType(fx.path(), QStringLiteral("ExSt"));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(byteAt(frames[0].payload, 16), 0x11);
    EXPECT_EQ(byteAt(frames[0].payload, 511), 0x22);
    EXPECT_EQ(int32At(frames[0].payload, 12), 1003);
    // No ID anywhere: the first four bytes are the date's.
    EXPECT_EQ(int32At(frames[0].payload, 0), 0);
}

/*
 * Checks how a note's text is written to its NOTE frame: the exact payload, how text is fitted to
 * its 255-byte slot, and what a shorter rewrite leaves behind.
 */
#include "ModelFixtures.h"
#include "model/HRVNoteBlock.h"
#include "model/HRVNoteList.h"

#include <gtest/gtest.h>

using namespace modeltest;

TEST(Note, PayloadMatchesGoldenBytes)
{
    DocFixture fx;
    auto doc = fx.createAndOpen();
    auto note = doc->NewNote();
    EXPECT_EQ(note->ID(), 1000);
    EXPECT_TRUE(note->Text.isEmpty());
    note->Text = QStringLiteral("Caf\u00e9 visit");
    ASSERT_TRUE(note->DoCommit());

    // The 280-byte payload holds ID 1000, little-endian, at offset 0, and the 11 UTF-8 bytes of
    // the text at offset 24, with é taking two; the rest is zero.
    QByteArray golden(280, '\0');
    golden.replace(0, 4, QByteArray::fromHex("e8030000"));
    golden.replace(24, 11, QByteArray::fromHex("436166c3a9207669736974"));
    const auto frames = framesOfType(fx.path(), QStringLiteral("NOTE"));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].length, 288);
    EXPECT_EQ(frames[0].payload.toHex(), golden.toHex());
}

TEST(Note, TextIsStoredInItsSlot)
{
    struct Case {
        const char* name;
        QString text;
        QString readBack;
        bool changedAfterCommit;
    };
    // 254 single bytes plus a two-byte é need 256, one too many, so the whole é is dropped rather
    // than split.
    const QString s254(254, QLatin1Char('n'));
    const Case cases[] = {
        {"empty is stored as one space", QString(), QStringLiteral(" "), true},
        {"300 single-byte characters keep 255", QString(300, QLatin1Char('n')), QString(255, QLatin1Char('n')), true},
        {"a two-byte character across the limit", s254 + QChar(0x00E9), s254, true},
        {"255 bytes fit", QString(255, QLatin1Char('m')), QString(255, QLatin1Char('m')), false},
        {"plain text", QStringLiteral("Meeting"), QStringLiteral("Meeting"), false},
    };
    DocFixture fx;
    auto doc = fx.createAndOpen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto note = doc->NewNote();
        note->Text = c.text;
        ASSERT_TRUE(note->DoCommit());
        // Commit leaves the text as given.
        EXPECT_EQ(note->Text, c.text);
        // isChanged is true after a commit when the stored text differs from the text that was
        // given.
        EXPECT_EQ(note->isChanged(), c.changedAfterCommit);
        // Rollback reloads Text from the stored bytes, which shows what was kept.
        note->DoRollback();
        EXPECT_EQ(note->Text, c.readBack);
        EXPECT_FALSE(note->isChanged());
        if (c.readBack.size() == 255) {
            // The slot runs from 24 to 279, so a 255-byte text ends on the zero at 279.
            EXPECT_EQ(note->Data.readUInt8(279), 0);
        }
        note->Text += QLatin1Char('!');
        EXPECT_TRUE(note->isChanged());
    }
}

TEST(Note, ShorterTextLeavesTheOldTailBehindItsNul)
{
    DocFixture fx;
    auto doc = fx.createAndOpen();
    auto note = doc->NewNote();
    note->Text = QStringLiteral("abcdef");
    ASSERT_TRUE(note->DoCommit());
    note->Text = QStringLiteral("xy");
    ASSERT_TRUE(note->DoCommit());
    // "xy" and its NUL overwrite the first three bytes, leaving "def" and the old NUL behind them.
    EXPECT_EQ(note->Data.readBytes(24, 7), QByteArray("xy\0def\0", 7));
    auto again = fx.reopen(doc);
    auto read = again->GetNoteList()->noteByIDMatch(1000);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Text, QStringLiteral("xy"));
}

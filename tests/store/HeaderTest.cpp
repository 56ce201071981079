/*
 * Checks the HRVHeader block's payload. A new header has a fixed layout, and its version is stored
 * as whole hundredths. A commit rewrites only the SelectedTab and ShowAll bytes. isChanged
 * compares the fields against the stored values.
 */
#include "StoreFixtures.h"

#include <gtest/gtest.h>

using namespace storetest;

TEST(Header, NewHeaderPayload)
{
    auto h = HRVBlock::New<HRVHeader>();
    QByteArray expected(256, '\0');
    // Version 130 goes at offset 0, ShowAll (0) at 4 and SelectedTab 1 at 5, each little-endian.
    expected.replace(0, 9, QByteArray::fromHex("82000000" "00" "01000000"));
    EXPECT_EQ(h->Data.readBytes(0, 256), expected);
    EXPECT_EQ(h->type(), "Hrvl");
    EXPECT_EQ(h->SelectedTab, 1);
    EXPECT_FALSE(h->ShowAll);
    EXPECT_EQ(h->ID(), -1000);
    EXPECT_EQ(h->BlockIDLocation, -1000);
    EXPECT_DOUBLE_EQ(h->Version(), 1.3);
    EXPECT_TRUE(h->Version() == 1.3);
}

TEST(Header, SetVersionTruncatesHundredths)
{
    struct Case {
        double version;
        qint32 stored;
        double readBack;
    };
    // Hundredths are truncated, not rounded: 1.15 is slightly below 1.15 as a double, so it stores
    // 114; -0.5 stores -50.
    const std::vector<Case> cases = {
        {1.3, 130, 1.3}, {1.0, 100, 1.0}, {1.15, 114, 1.14}, {1.999, 199, 1.99}, {-0.5, -50, -0.5}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        auto h = HRVBlock::New<HRVHeader>();
        h->setVersion(c.version);
        EXPECT_EQ(h->Data.readInt32(0), c.stored);
        EXPECT_TRUE(h->Version() == c.readBack);
    }
}

TEST(Header, CommitKeepsVersionAndReservedBytes)
{
    hrvtest::TempFolder dir;
    const QString path = dir.file("d");
    QByteArray bytes = headerFrame();
    // The bytes after the frame's 8 and the header's 9 get distinct values, so any rewrite of them
    // would show.
    for (int i = 8 + 9; i < 264; ++i)
        bytes[i] = char(i);
    writeFile(path, bytes);
    auto doc = openDocument(path);
    auto h = doc->header();
    h->SelectedTab = 2;
    h->ShowAll = true;
    ASSERT_TRUE(h->DoCommit());
    h->SelectedTab = -7;
    ASSERT_TRUE(h->DoCommit());

    QByteArray expected = bytes;
    // Only offsets 4 to 8 change after both commits: ShowAll 1 and SelectedTab -7.
    expected.replace(8 + 4, 5, QByteArray::fromHex("01" "f9ffffff"));
    EXPECT_EQ(readFile(path), expected);
    doc->Close();
    auto again = openDocument(path);
    EXPECT_EQ(again->header()->SelectedTab, -7);
    EXPECT_TRUE(again->header()->ShowAll);
}

TEST(Header, ChangedFollowsTheStoredValues)
{
    auto h = HRVBlock::New<HRVHeader>();
    EXPECT_FALSE(h->isChanged());
    h->SelectedTab = 3;
    EXPECT_TRUE(h->isChanged());
    // Setting the stored value back clears the change.
    h->SelectedTab = 1;
    EXPECT_FALSE(h->isChanged());
    h->ShowAll = true;
    EXPECT_TRUE(h->isChanged());
}

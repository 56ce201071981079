/*
 * Checks the life of an HRVBlock from HRVBlock::New through init, commit, rollback, delete and
 * close. It uses the TestRecord fixture, which counts opens, commits and rollbacks. A value of
 * -1000 marks what is not yet assigned: Pointer, ID and, for a block without a type, the ID
 * location. A block takes its ID at init from the document's counter for its type and writes it
 * into the first four bytes of its payload on commit. Only after that can it report changes.
 * Commit failures are raised as "Fatal Error:" messages and leave the file as it was.
 */
#include "StoreFixtures.h"

#include <gtest/gtest.h>

using namespace storetest;

namespace {

// This block type adds nothing, so it shows the defaults HRVBlock gives without a type code or
// payload.
class Untyped : public HRVBlock {};

// A block whose Open fixes its ID, like the preferences block.
class FixedID : public TestRecord {
protected:
    void Open() override
    {
        TestRecord::Open();
        // Setting mBlockID after the base Open makes init keep this ID instead of taking one from
        // the table counter.
        mBlockID = 1000;
    }
};

} // namespace

TEST(BlockLifecycle, NewBlockHasOpenRunAndNothingAssigned)
{
    auto rec = HRVBlock::New<TestRecord>();
    // New runs Open exactly once.
    EXPECT_EQ(rec->opens, 1);
    EXPECT_EQ(rec->Pointer, -1000);
    EXPECT_EQ(rec->ID(), -1000);
    // TestRecord keeps its ID at payload offset 0 and has a 64-byte payload.
    EXPECT_EQ(rec->BlockIDLocation, 0);
    EXPECT_EQ(rec->Data.Size(), 64);
    EXPECT_FALSE(rec->Document());

    auto plain = HRVBlock::New<Untyped>();
    EXPECT_EQ(plain->type(), QString());
    EXPECT_EQ(plain->BlockIDLocation, -1000);
    EXPECT_TRUE(plain->Data.isNull());
}

TEST(BlockLifecycle, NewBlockNeverCountsAsChangedUntilItsIDIsInThePayload)
{
    hrvtest::TempFolder dir;
    TestDocument doc;
    ASSERT_TRUE(doc.Create(fw::FolderItem(dir.file("d"))));
    auto rec = doc.NewRecord();
    rec->Value = 5;
    EXPECT_FALSE(rec->isChanged()); // the handler says yes, the missing ID says no
    ASSERT_TRUE(rec->DoCommit());
    EXPECT_FALSE(rec->isChanged());
    rec->Value = 6;
    EXPECT_TRUE(rec->isChanged());
    // Rollback reads the committed payload back, so Value returns to 5.
    rec->DoRollback();
    EXPECT_EQ(rec->Value, 5);
    EXPECT_FALSE(rec->isChanged());

    // A block without an ID location answers as its handler does.
    auto header = doc.header();
    // The header starts unchanged and becomes changed once ShowAll is set.
    EXPECT_FALSE(header->isChanged());
    header->ShowAll = true;
    EXPECT_TRUE(header->isChanged());
}

TEST(BlockLifecycle, InitTakesTheNextIDUnlessOpenFixedOne)
{
    hrvtest::TempFolder dir;
    TestDocument doc;
    ASSERT_TRUE(doc.Create(fw::FolderItem(dir.file("d"))));

    auto fixed = HRVBlock::New<FixedID>();
    fixed->setDocument(&doc);
    fixed->init();
    EXPECT_EQ(fixed->ID(), 1000);
    // Keeping the fixed ID means no TIME table, and so no counter, is created.
    EXPECT_FALSE(doc.BlockTable("TIME")); // no counter was touched

    hrvtest::RecordedMessages messages;
    auto orphan = HRVBlock::New<TestRecord>();
    // Without a document, init leaves the ID at -1000 and says why.
    orphan->init();
    EXPECT_EQ(orphan->ID(), -1000);
    EXPECT_EQ(messages.texts, QStringList{"HRVBlock:Init() was called before the .Document was set!"});
}

TEST(BlockLifecycle, IDIsStoredAsSigned32BitsAndReadBackSignExtended)
{
    hrvtest::TempFolder dir;
    TestDocument doc;
    ASSERT_TRUE(doc.Create(fw::FolderItem(dir.file("d"))));
    auto rec = doc.NewRecord();
    rec->setRawID(-5);
    ASSERT_TRUE(rec->DoCommit());
    // -5 is stored as the four little-endian bytes of its two's complement.
    EXPECT_EQ(rec->Data.readBytes(0, 4), QByteArray::fromHex("fbffffff"));
    rec->setRawID(77);
    // Rollback undoes setRawID(77) by reading -5 back from the payload.
    rec->DoRollback();
    EXPECT_EQ(rec->ID(), -5);
    doc.Close();
    EXPECT_EQ(openDocument(dir.file("d"))->count("TIME"), 1);
    // After reopening, the ID is still -5 and not a large positive number.
    EXPECT_TRUE(openDocument(dir.file("d"))->Record("TIME", -5));
}

TEST(BlockLifecycle, ReadBlockWithoutIDInPayloadHasIDMinus1000)
{
    hrvtest::TempFolder dir;
    const QString path = dir.file("d");
    // A FREE frame has no ID in its payload, so it is filed under -1000, as the header is.
    writeFile(path, headerFrame() + frame("FREE", QByteArray(12, 'x')));
    auto doc = openDocument(path);
    auto freeBlock = doc->FindBlock("FREE", -1000);
    ASSERT_TRUE(freeBlock);
    EXPECT_EQ(freeBlock->Pointer, 264);
    EXPECT_EQ(freeBlock->type(), "FREE");
    EXPECT_EQ(doc->Header->ID(), -1000);
}

TEST(BlockLifecycle, CommitFailuresAreToldAndWriteNothing)
{
    hrvtest::TempFolder dir;
    const QString path = dir.file("d");
    TestDocument doc;
    ASSERT_TRUE(doc.Create(fw::FolderItem(path)));
    auto written = doc.NewRecord();
    ASSERT_TRUE(written->DoCommit());
    auto unwritten = doc.NewRecord();
    auto closed = doc.NewRecord();
    closed->DoClose();
    const QByteArray before = readFile(path);

    {
        hrvtest::RecordedMessages messages;
        // Delete closes the block, so a later commit fails the same way as for the block closed by
        // DoClose.
        ASSERT_TRUE(written->Delete());
        EXPECT_FALSE(written->DoCommit());
        EXPECT_FALSE(closed->DoCommit());
        EXPECT_EQ(messages.texts, QStringList({"Fatal Error: Attempting to Commit() a closed block!",
                                               "Fatal Error: Attempting to Commit() a closed block!"}));
    }
    {
        hrvtest::RecordedMessages messages;
        // Without a document the commit fails only after the payload has taken the values.
        unwritten->setDocument(nullptr);
        unwritten->Value = 9;
        EXPECT_FALSE(unwritten->DoCommit());
        EXPECT_EQ(messages.texts, QStringList{"Fatal Error: Called Commit while .Document is nil."});
        // The payload took the values; the file did not.
        EXPECT_EQ(unwritten->Data.readInt32(0), unwritten->ID());
        EXPECT_EQ(unwritten->Data.readInt32(4), 9);
    }
    QByteArray expected = before;
    // Deleting the written record rewrote its type code in the file to FREE, and nothing else
    // changed.
    expected.replace(264 + 4, 4, "FREE");
    EXPECT_EQ(readFile(path), expected);
}

TEST(BlockLifecycle, DeleteWithoutDocumentDoesNothing)
{
    auto rec = HRVBlock::New<TestRecord>();
    hrvtest::RecordedMessages messages;
    // Without a document, Delete returns false and leaves the deleted and closed marks unset.
    EXPECT_FALSE(rec->Delete());
    EXPECT_FALSE(rec->isDeleted());
    EXPECT_FALSE(rec->isClosed());
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(BlockLifecycle, CloseDropsDocumentAndPayloadButKeepsIDAndDeletedMark)
{
    hrvtest::TempFolder dir;
    TestDocument doc;
    ASSERT_TRUE(doc.Create(fw::FolderItem(dir.file("d"))));
    auto rec = doc.NewRecord();
    ASSERT_TRUE(rec->DoCommit());
    const qint64 id = rec->ID();
    ASSERT_TRUE(rec->Delete());
    EXPECT_EQ(rec->ID(), id);
    EXPECT_TRUE(rec->isDeleted());
    // Delete also drops the payload, the pointer and the document.
    EXPECT_TRUE(rec->Data.isNull());
    EXPECT_EQ(rec->Pointer, -1000);
    EXPECT_FALSE(rec->Document());
}

TEST(BlockLifecycle, BlocksNotMadeThroughNewCannotBeFiled)
{
    hrvtest::TempFolder dir;
    TestDocument doc;
    ASSERT_TRUE(doc.Create(fw::FolderItem(dir.file("d"))));
    // A block on the stack was not made through New, so commit refuses it even with a payload and
    // document set. The file stays at the 264-byte header.
    TestRecord onStack;
    onStack.Data = fw::MemoryBlock(64);
    onStack.setDocument(&doc);
    hrvtest::RecordedMessages messages;
    EXPECT_FALSE(onStack.DoCommit());
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith("Fatal Error: "));
    EXPECT_EQ(fw::FolderItem(dir.file("d")).Length(), 264);
}

// The events that read or write the payload are not raised without one.
TEST(BlockLifecycle, WithoutAPayloadNoPayloadEventIsRaised)
{
    hrvtest::TempFolder dir;
    const QString path = dir.file("d");
    writeFile(path, headerFrame());
    auto doc = openDocument(path);
    auto r = doc->NewRecord();
    // The payload is emptied while forceChanged is set. isChanged still answers false, and neither
    // rollback nor commit raises its event.
    r->Data = fw::MemoryBlock();
    r->forceChanged = true;
    hrvtest::RecordedMessages messages;
    EXPECT_FALSE(r->isChanged());
    r->DoRollback();
    EXPECT_FALSE(r->DoCommit());
    EXPECT_EQ(r->commits, 0);
    EXPECT_EQ(r->rollbacks, 0);
    EXPECT_EQ(readFile(path), headerFrame());
}

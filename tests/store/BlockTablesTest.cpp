/*
 * Tests a document's per-type block tables, opened from files holding a header frame and TIME
 * record frames. `fileWithTimes` builds each file. `openDocument` loads it into tables keyed by
 * type code. The tests cover how `NewRecord` picks IDs, how deletion turns a written frame into a
 * FREE frame in place, how `ConvertBlock` and `FindOrCreateBlock` behave, and how `Close` and
 * destruction close and detach blocks. `ListSpy` records the table that `MatchForList` passes, and
 * its entries.
 */
#include "StoreFixtures.h"

#include <gtest/gtest.h>

using namespace storetest;

namespace {

// A file with the header and TIME records of the given IDs.
QString fileWithTimes(const hrvtest::TempFolder& dir, const QList<qint32>& ids)
{
    // The header frame comes first, so the first record starts at offset 264. Each further TIME
    // frame starts 72 bytes after the one before; the file-size check after commit, 264 + 2 * 72
    // for two records, bears this out.
    QByteArray bytes = headerFrame();
    for (qint32 id : ids)
        bytes += recordFrame("TIME", id, id - 1000, "t");
    const QString path = dir.file(QStringLiteral("times"));
    writeFile(path, bytes);
    return path;
}

class ListSpy : public FillableList {
public:
    void initWithDictionaryList(BlockMap& table) override
    {
        // The address is kept so a test can tell that the document's own table was passed, not
        // another one.
        tableSeen = &table;
        // Entries are recorded in the table's own iteration order, which the last test expects to
        // match file order.
        for (const auto& e : table)
            ids << e.id;
    }
    BlockMap* tableSeen = nullptr;
    QList<qint64> ids;
};

} // namespace

TEST(BlockTables, IDsComeFrom1000UpSkippingThoseInUse)
{
    struct Case {
        const char* name;
        QList<qint32> inFile;
        QList<qint64> handedOut;
    };
    // For the gap case, the counter starts at 1000, steps past 1000 and 1001, hands out 1002 to
    // 1004, then steps past 1005 to give 1006.
    const std::vector<Case> cases = {
        {"empty file", {}, {1000, 1001, 1002}},
        {"gap", {1000, 1001, 1005}, {1002, 1003, 1004, 1006}},
        {"high IDs only", {1003}, {1000, 1001, 1002, 1004}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hrvtest::TempFolder dir;
        auto doc = openDocument(fileWithTimes(dir, c.inFile));
        QList<qint64> got;
        for (qsizetype i = 0; i < c.handedOut.size(); ++i)
            got << doc->NewRecord()->ID(); // none committed
        EXPECT_EQ(got, c.handedOut);
    }
}

TEST(BlockTables, CountersArePerTypeCode)
{
    hrvtest::TempFolder dir;
    auto doc = openDocument(fileWithTimes(dir, {1000}));
    // JOB_ has no records, so it starts at 1000 while TIME skips its stored 1000. The two counters
    // advance separately, and an uncommitted JOB_ 1000 is not filed.
    EXPECT_EQ(doc->NewRecord("JOB_")->ID(), 1000);
    EXPECT_EQ(doc->NewRecord("TIME")->ID(), 1001);
    EXPECT_EQ(doc->NewRecord("JOB_")->ID(), 1001);
    EXPECT_EQ(doc->BlockTable("JOB_")->nextID(), 1002);
    EXPECT_FALSE(doc->BlockTable("JOB_")->find(1000));
}

TEST(BlockTables, DeletedIDReturnsOnlyWhileTheCounterHasNotPassedIt)
{
    hrvtest::TempFolder dir;
    {
        auto doc = openDocument(fileWithTimes(dir, {1000, 1001, 1002, 1003}));
        // Deleting 1003 before any ID is handed out lets the counter reach 1003, as it is no
        // longer in use.
        ASSERT_TRUE(doc->DeleteBlock(QStringLiteral("TIME"), 1003));
        EXPECT_EQ(doc->NewRecord()->ID(), 1003);
    }
    {
        hrvtest::TempFolder dir2;
        auto doc = openDocument(fileWithTimes(dir2, {1000, 1001, 1002, 1003}));
        EXPECT_EQ(doc->NewRecord()->ID(), 1004);
        // Here the counter has already passed 1003, so the freed ID is not reused and the next one
        // is 1005.
        ASSERT_TRUE(doc->DeleteBlock(QStringLiteral("TIME"), 1003));
        EXPECT_EQ(doc->NewRecord()->ID(), 1005);
    }
}

TEST(BlockTables, DeletingAWrittenBlockMakesAFreeFrameOfTheSameBytes)
{
    hrvtest::TempFolder dir;
    const QString path = fileWithTimes(dir, {1000, 1001, 1002});
    const QByteArray before = readFile(path);
    auto doc = openDocument(path);
    auto victim = doc->Record("TIME", 1001);
    ASSERT_TRUE(victim->Delete());
    EXPECT_TRUE(victim->isDeleted());
    EXPECT_TRUE(victim->isClosed());
    // The deleted block looks unwritten: its Pointer is -1000, like a fresh block's, and it is
    // detached. The frame it left is filed as FREE under ID -1000 at offset 336.
    EXPECT_EQ(victim->Pointer, -1000);
    EXPECT_FALSE(victim->Document());
    EXPECT_FALSE(doc->Record("TIME", 1001));

    QByteArray expected = before;
    // Only the four code bytes of the second frame change; its length and payload stay as they
    // were.
    expected.replace(264 + 72 + 4, 4, "FREE");
    EXPECT_EQ(readFile(path), expected);
    ASSERT_TRUE(doc->FindBlock("FREE", -1000));
    EXPECT_EQ(doc->FindBlock("FREE", -1000)->Pointer, 264 + 72);
    doc->Close();

    auto reopened = openDocument(path);
    EXPECT_FALSE(reopened->Record("TIME", 1001));
    EXPECT_EQ(reopened->count("TIME"), 2);
    EXPECT_EQ(reopened->count("FREE"), 1);
}

TEST(BlockTables, DeletingAnUnwrittenBlockLeavesTheFileAlone)
{
    hrvtest::TempFolder dir;
    const QString path = fileWithTimes(dir, {1000});
    const QByteArray before = readFile(path);
    auto doc = openDocument(path);
    auto fresh = doc->NewRecord();
    ASSERT_TRUE(fresh->Delete());
    EXPECT_TRUE(fresh->isDeleted());
    EXPECT_EQ(readFile(path), before);
    // Nothing was on disk, so no FREE table is made.
    EXPECT_FALSE(doc->BlockTable("FREE"));
}

TEST(BlockTables, DeleteByTypeAndIDReportsWhatItCannotFind)
{
    hrvtest::TempFolder dir;
    auto doc = openDocument(fileWithTimes(dir, {1000}));
    struct Case {
        const char* type;
        qint64 id;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"NOTE", 1000, "Fatal Error: DeleteBlock() can't continue because the block list for that type isn't found!"},
        {"TIME", 1234,
         "Fatal Error: DeleteBlock() can't continue because the requested block doesn't exist in the list!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        hrvtest::RecordedMessages messages;
        // Each failure returns false and sends exactly one message: one for a missing type table,
        // one for a missing ID.
        EXPECT_FALSE(doc->DeleteBlock(QString::fromLatin1(c.type), c.id));
        EXPECT_EQ(messages.texts, QStringList{QString::fromLatin1(c.message)});
    }
    // Deleting by type and ID does not mark the block deleted.
    auto rec = doc->Record("TIME", 1000);
    // The lowercase type still finds the TIME table. Unlike `Delete()`, this closes the block but
    // leaves it not marked deleted.
    ASSERT_TRUE(doc->DeleteBlock(QStringLiteral("time"), 1000));
    EXPECT_FALSE(rec->isDeleted());
    EXPECT_TRUE(rec->isClosed());
}

TEST(BlockTables, DeletingABlockWhoseTypeHasNoTableStillFreesItsFrame)
{
    hrvtest::TempFolder dir;
    const QString path = fileWithTimes(dir, {1000});
    auto doc = openDocument(path);
    auto rec = doc->Record("TIME", 1000);
    // The block now names a type with no table, yet its frame at offset 264 still becomes FREE and
    // no message is sent.
    rec->mCode = QStringLiteral("NOTE"); // now of a type with no table
    hrvtest::RecordedMessages messages;
    ASSERT_TRUE(doc->DeleteBlock(rec));
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(readFile(path).mid(264 + 4, 4), "FREE");
    EXPECT_TRUE(rec->isClosed());
}

TEST(BlockTables, NilBlocksAreReported)
{
    TestDocument doc;
    hrvtest::RecordedMessages messages;
    doc.AddBlockToDatabase(nullptr);
    doc.RemoveBlockFromDatabase(nullptr);
    EXPECT_EQ(messages.texts, QStringList({"Fatal Error: Attempting to add a nil block to the database!",
                                           "Fatal Error: Attempting to remove a nil block from the database!"}));
    EXPECT_TRUE(doc.BlockTypes().isEmpty());
}

TEST(BlockTables, ConvertedBlockTakesThePlaceUntilItsFirstCommit)
{
    hrvtest::TempFolder dir;
    const QString path = fileWithTimes(dir, {1000, 1001});
    auto doc = openDocument(path);
    auto entry = doc->Record("TIME", 1001);
    const fw::MemoryBlock payload = entry->Data;
    auto timer = HRVBlock::New<TestRecord>(QStringLiteral("TMR_"));
    // The new block takes over the entry's ID, Value, Pointer, data buffer and document. The entry
    // is closed and emptied, and the file keeps the TIME code until the first commit.
    doc->ConvertBlock(entry, timer);

    EXPECT_EQ(doc->FindBlock("TMR_", 1001), timer);
    EXPECT_FALSE(doc->FindBlock("TIME", 1001));
    EXPECT_EQ(timer->ID(), 1001);
    EXPECT_EQ(timer->Value, 1);
    EXPECT_EQ(timer->Pointer, 264 + 72);
    EXPECT_TRUE(timer->Data.sameBuffer(payload));
    EXPECT_EQ(timer->Document(), doc.get());
    EXPECT_TRUE(entry->isClosed());
    EXPECT_TRUE(entry->Data.isNull());
    EXPECT_EQ(entry->BlockIDLocation, -1000);
    EXPECT_EQ(readFile(path).mid(264 + 72 + 4, 4), "TIME");

    ASSERT_TRUE(timer->DoCommit());
    // The commit rewrites the code in place, so the file size stays at two frames.
    EXPECT_EQ(readFile(path).mid(264 + 72 + 4, 4), "TMR_");
    EXPECT_EQ(readFile(path).size(), 264 + 2 * 72);
}

TEST(BlockTables, FindOrCreateGivesANewUnfiledBlockEachTime)
{
    hrvtest::TempFolder dir;
    auto doc = openDocument(fileWithTimes(dir, {1000}));
    EXPECT_EQ(doc->FindOrCreateBlock("TIME", 1000), doc->FindBlock("TIME", 1000));
    // An ID that is not found does not create that ID. Each call makes a new, unwritten block with
    // the next counter value and leaves it out of the table. An unknown type gives null.
    auto a = doc->FindOrCreateBlock("TIME", 2000);
    auto b = doc->FindOrCreateBlock("TIME", 2000);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->ID(), 1001);
    EXPECT_EQ(b->ID(), 1002);
    EXPECT_EQ(a->Pointer, -1000);
    EXPECT_EQ(a->Document(), doc.get());
    EXPECT_FALSE(doc->FindBlock("TIME", 1001));
    EXPECT_FALSE(doc->FindOrCreateBlock("WHAT", 1));
}

TEST(BlockTables, CloseClosesEveryBlockAndForgetsThem)
{
    hrvtest::TempFolder dir;
    const QString path = fileWithTimes(dir, {1000, 1001});
    auto doc = openDocument(path);
    auto read = doc->Record("TIME", 1000);
    auto made = doc->NewRecord();
    ASSERT_TRUE(made->DoCommit());
    auto header = doc->header();
    header->SelectedTab = 3;
    // The size is taken after the commit, so the later check shows `Close` rewrites the changed
    // header in place without adding bytes.
    const qint64 size = fw::FolderItem(path).Length();

    doc->Close();
    EXPECT_FALSE(doc->Header);
    EXPECT_TRUE(doc->BlockTypes().isEmpty());
    EXPECT_FALSE(doc->FindBlock("TIME", 1000));
    EXPECT_TRUE(read->isClosed());
    EXPECT_TRUE(made->isClosed());
    EXPECT_TRUE(header->isClosed());
    EXPECT_EQ(doc->getFile(), fw::FolderItem(path));
    EXPECT_EQ(fw::FolderItem(path).Length(), size);
    // The changed header was written on the way out.
    EXPECT_EQ(openDocument(path)->header()->SelectedTab, 3);

    hrvtest::RecordedMessages messages;
    // A closed block refuses to commit with one message. The second `Close` adds no message.
    EXPECT_FALSE(read->DoCommit());
    EXPECT_EQ(messages.texts, QStringList{"Fatal Error: Attempting to Commit() a closed block!"});
    doc->Close(); // a second Close does nothing
    EXPECT_EQ(messages.texts.size(), 1);
}

TEST(BlockTables, DestroyingADocumentLeavesNoBlockPointingAtIt)
{
    hrvtest::TempFolder dir;
    TestRecordPtr kept;
    {
        auto doc = openDocument(fileWithTimes(dir, {1000}));
        // The record outlives its document, and destroying the document closes and detaches it.
        kept = doc->Record("TIME", 1000);
    }
    EXPECT_TRUE(kept->isClosed());
    EXPECT_FALSE(kept->Document());
}

TEST(BlockTables, MatchForListHandsTheLiveTimeTable)
{
    hrvtest::TempFolder dir;
    {
        TestDocument doc;
        ListSpy list;
        // A document with no file still gets a TIME table, created empty, and that same table is
        // passed to the list.
        doc.MatchForList(list);
        EXPECT_TRUE(list.ids.isEmpty());
        ASSERT_TRUE(doc.BlockTable("TIME"));
        EXPECT_EQ(list.tableSeen, doc.BlockTable("TIME").get());
    }
    auto doc = openDocument(fileWithTimes(dir, {1002, 1000, 1001}));
    // The counter move from `NewRecord` adds no entry, so the list sees only the three file
    // records, in file order.
    doc->NewRecord(); // the counter is no entry
    ListSpy list;
    doc->MatchForList(list);
    EXPECT_EQ(list.ids, QList<qint64>({1002, 1000, 1001}));
}

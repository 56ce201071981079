/*
 * Checks how a block document is created, read and written on disk. A file starts with a 264-byte
 * header frame: its first four bytes give the frame length and the next four hold the signature
 * code. Body frames follow. On reading, each body frame is filed into a table for its four-byte
 * type code, keyed by ID. Tests write raw bytes with the StoreFixtures helpers, open them, and
 * then compare both the resulting tables and the file bytes after writes, which shows exactly
 * which bytes a commit touches. Failures are checked by the exact text raised through
 * RecordedMessages.
 */
#include "StoreFixtures.h"

#include <gtest/gtest.h>

using namespace storetest;

TEST(BlockFile, NewDocumentIsOneHeaderFrameOf264GoldenBytes)
{
    hrvtest::TempFolder dir;
    hrvtest::RecordedMessages messages;
    const QString path = dir.file(QStringLiteral("Horavel Data"));
    TestDocument doc;
    ASSERT_TRUE(doc.Create(fw::FolderItem(path)));

    // The first four bytes are the little-endian frame length, 0x108 = 264, followed by the
    // signature. The remainder is padded with zeros up to 264 bytes.
    QByteArray expected = QByteArray::fromHex("08010000") + "Hrvl" + QByteArray::fromHex("82000000" "00" "01000000");
    expected.append(QByteArray(264 - expected.size(), '\0'));
    EXPECT_EQ(readFile(path), expected);
    EXPECT_TRUE(messages.texts.isEmpty());
    // Through the write the header is filed under its code with ID -1000.
    EXPECT_EQ(doc.FindBlock(QStringLiteral("Hrvl"), -1000), doc.Header);
    // The header sits at file offset 0.
    EXPECT_EQ(doc.Header->Pointer, 0);
    doc.Close();

    bool ok = false;
    auto reopened = openDocument(path, &ok);
    EXPECT_TRUE(ok);
    // A new file has no body frames, so reopening it builds no tables.
    EXPECT_TRUE(reopened->BlockTypes().isEmpty());
    ASSERT_TRUE(reopened->header());
    EXPECT_EQ(reopened->header()->SelectedTab, 1);
}

TEST(BlockFile, ReadsEveryBodyFrameIntoTables)
{
    hrvtest::TempFolder dir;
    const QString path = dir.file(QStringLiteral("data"));
    writeFile(path, fixture());
    hrvtest::RecordedMessages messages;
    bool ok = false;
    auto doc = openDocument(path, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(doc->count("TIME"), 3);
    EXPECT_EQ(doc->count("JOB_"), 1);
    EXPECT_EQ(doc->count("FREE"), 1);
    auto two = doc->Record("TIME", 1001);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->Value, 12);
    EXPECT_EQ(two->Label, "two");
    // Pointer is the frame's file offset: the 264-byte header plus the fixture frames that come
    // before this entry.
    EXPECT_EQ(two->Pointer, 264 + 72 + 40);
    EXPECT_EQ(two->Document(), doc.get());
    // The job shares ID 1000 with a time entry: tables are per type code.
    EXPECT_EQ(doc->Record("JOB_", 1000)->Label, "job");
    // Walks keep file order.
    QList<qint64> ids;
    // Each table entry pairs an ID with its block.
    for (const auto& e : *doc->BlockTable("TIME"))
        ids << e.id;
    EXPECT_EQ(ids, QList<qint64>({1000, 1001, 1002}));
    // The file is only read.
    EXPECT_EQ(readFile(path), fixture());
}

TEST(BlockFile, BadHeadersFailWithTheirMessage)
{
    const QByteArray good = headerFrame();
    QByteArray badCode = good;
    // Bytes 4 to 7 hold the signature, so only the code changes.
    badCode.replace(4, 4, "Hrvx");
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    const QString tooSmall = QStringLiteral("Not a valid file.  Header too small.");
    // Any length field other than 264, including 0 and -1, gives the header-too-small message. So
    // do a file shorter than the header and a header that is cut off. Only a full header with a
    // wrong signature gives the shorter message.
    const std::vector<Case> cases = {
        {"empty file", QByteArray(), "Not a valid file.  Header too small."},
        {"three bytes", QByteArray::fromHex("080100"), "Not a valid file.  Header too small."},
        {"length 263", le32(263) + good.mid(4), "Not a valid file.  Header too small."},
        {"length 265", le32(265) + good.mid(4) + '\0', "Not a valid file.  Header too small."},
        {"length 0", le32(0) + good.mid(4), "Not a valid file.  Header too small."},
        {"length -1", le32(-1) + good.mid(4), "Not a valid file.  Header too small."},
        {"cut header", good.left(100), "Not a valid file.  Header too small."},
        {"only the length", good.left(4), "Not a valid file.  Header too small."},
        {"another signature", badCode, "Not a valid file."},
    };
    hrvtest::TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case rewrites the same path.
        const QString path = dir.file(QStringLiteral("bad"));
        writeFile(path, c.bytes);
        hrvtest::RecordedMessages messages;
        bool ok = true;
        auto doc = openDocument(path, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(messages.texts, QStringList{QString::fromUtf8(c.message)});
        // A bad header leaves no header, no version mark and no tables, and the file bytes stay
        // unchanged.
        EXPECT_FALSE(doc->Header);
        EXPECT_FALSE(doc->BadVersion);
        EXPECT_TRUE(doc->BlockTypes().isEmpty());
        EXPECT_EQ(readFile(path), c.bytes);
    }
}

TEST(BlockFile, SignatureIgnoresLetterCase)
{
    hrvtest::TempFolder dir;
    QByteArray bytes = headerFrame();
    // The signature also matches when written in upper case.
    bytes.replace(4, 4, "HRVL");
    const QString path = dir.file(QStringLiteral("upper"));
    writeFile(path, bytes);
    bool ok = false;
    openDocument(path, &ok);
    EXPECT_TRUE(ok);
}

TEST(BlockFile, MissingFileSaysItCouldNotOpenIt)
{
    hrvtest::TempFolder dir;
    hrvtest::RecordedMessages messages;
    const QString path = dir.file(QStringLiteral("nothing here"));
    bool ok = true;
    openDocument(path, &ok);
    EXPECT_FALSE(ok);
    // The message is "Couldn't open file" followed by the path.
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Couldn't open file ") + path});
}

TEST(BlockFile, OtherVersionFailsSilentlyWithHeaderAndNoBody)
{
    hrvtest::TempFolder dir;
    const QString path = dir.file(QStringLiteral("old"));
    // headerFrame(120) writes a header with another version, which reads back as 1.2. The record
    // frame after it is not read.
    writeFile(path, headerFrame(120) + recordFrame("TIME", 1000, 1, "x"));
    hrvtest::RecordedMessages messages;
    bool ok = true;
    auto doc = openDocument(path, &ok);
    // The open fails without any message, keeps the header with BadVersion set, and builds no
    // tables.
    EXPECT_FALSE(ok);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_TRUE(doc->BadVersion);
    ASSERT_TRUE(doc->header());
    EXPECT_DOUBLE_EQ(doc->header()->Version(), 1.2);
    EXPECT_EQ(doc->Header->Document(), doc.get());
    EXPECT_TRUE(doc->BlockTypes().isEmpty());
}

TEST(BlockFile, UnknownFramesAreToldOnceAndKeptByteForByte)
{
    hrvtest::TempFolder dir;
    const QString path = dir.file(QStringLiteral("unknown"));
    // These two frames carry type codes the document does not know, and they sit around one known
    // record.
    const QByteArray a = frame("ZZZZ", QByteArray(20, 'a'));
    const QByteArray b = frame("Yyyy", QByteArray(5, 'b'));
    const QByteArray original = headerFrame() + a + recordFrame("TIME", 1000, 7, "k") + b;
    writeFile(path, original);
    hrvtest::RecordedMessages messages;
    bool ok = false;
    auto doc = openDocument(path, &ok);
    ASSERT_TRUE(ok);
    // Both unknown frames together raise only one message.
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Unknown data was found in the document ") + path});

    auto rec = doc->Record("TIME", 1000);
    // Committing a change to the known record and adding a new one shows that writes leave the
    // unknown frames' bytes where they were.
    rec->Value = 8;
    ASSERT_TRUE(rec->DoCommit());
    auto added = doc->NewRecord();
    ASSERT_TRUE(added->DoCommit());
    const QByteArray after = readFile(path);
    // The file is unchanged through frame a. The 72-byte record after it is rewritten in place, so
    // b keeps its offset, and the new record adds 72 bytes at the end.
    EXPECT_EQ(after.left(264 + a.size()), original.left(264 + a.size()));
    EXPECT_EQ(after.mid(264 + a.size() + 72, b.size()), b);
    EXPECT_EQ(after.size(), original.size() + 72);
}

TEST(BlockFile, NewBlockAppendsThenRewritesInPlace)
{
    hrvtest::TempFolder dir;
    const QString path = dir.file(QStringLiteral("data"));
    writeFile(path, fixture());
    auto doc = openDocument(path);
    const qint64 before = fw::FolderItem(path).Length();

    auto rec = doc->NewRecord();
    // The new ID follows the fixture's highest TIME ID, 1002.
    EXPECT_EQ(rec->ID(), 1003);
    rec->Value = 42;
    rec->Label = QStringLiteral("new");
    ASSERT_TRUE(rec->DoCommit());
    // A first commit appends at the old end of the file and files the block at that offset.
    EXPECT_EQ(rec->Pointer, before);
    EXPECT_EQ(fw::FolderItem(path).Length(), before + 72);
    EXPECT_EQ(readFile(path).mid(before), recordFrame("TIME", 1003, 42, "new"));
    EXPECT_EQ(doc->Record("TIME", 1003), rec);

    rec->Value = 43;
    ASSERT_TRUE(rec->DoCommit());
    // A second commit writes over the same 72 bytes instead of appending.
    EXPECT_EQ(rec->Pointer, before);
    EXPECT_EQ(fw::FolderItem(path).Length(), before + 72);
    EXPECT_EQ(readFile(path).mid(before), recordFrame("TIME", 1003, 43, "new"));
    // The rest of the file is untouched.
    EXPECT_EQ(readFile(path).left(before), fixture());
}

TEST(BlockFile, LaterFrameWithSameIDReplacesEarlierInItsPlace)
{
    hrvtest::TempFolder dir;
    const QString path = dir.file(QStringLiteral("dup"));
    // The first and third frames share ID 1000.
    writeFile(path, headerFrame() + recordFrame("TIME", 1000, 1, "first") + recordFrame("TIME", 1001, 2, "mid")
                        + recordFrame("TIME", 1000, 3, "second"));
    auto doc = openDocument(path);
    // The later frame wins, with label "second" and the third frame's offset, 264 + 72 + 72. Yet
    // ID 1000 keeps first place in the table's order.
    EXPECT_EQ(doc->count("TIME"), 2);
    EXPECT_EQ(doc->Record("TIME", 1000)->Label, "second");
    EXPECT_EQ(doc->Record("TIME", 1000)->Pointer, 264 + 72 + 72);
    EXPECT_EQ(doc->BlockTable("TIME")->blocks().front()->ID(), 1000);
}

TEST(BlockFile, NewMemoryBlockIsZeroFilledOrNil)
{
    // A size of zero or less gives a null block, and a positive size gives that many zero bytes.
    for (qint64 size : {-5LL, 0LL}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(HRVDocumentManager::HRVNewMemoryBlock(size).isNull());
    }
    const fw::MemoryBlock m = HRVDocumentManager::HRVNewMemoryBlock(6);
    ASSERT_FALSE(m.isNull());
    EXPECT_EQ(m.Size(), 6);
    EXPECT_EQ(m.readBytes(0, 6), QByteArray(6, '\0'));
}

TEST(BlockFile, WriteRefusesTypeCodesThatAreNotFourBytes)
{
    hrvtest::TempFolder dir;
    const QString path = dir.file(QStringLiteral("data"));
    TestDocument doc;
    ASSERT_TRUE(doc.Create(fw::FolderItem(path)));
    const QByteArray before = readFile(path);
    // "ÄBC" is four bytes in UTF-8 and may be written.
    struct Case {
        QString code;
        bool written;
    };
    const std::vector<Case> cases = {{"", false},     {"ABC", false},        {"ABCDE", false},
                                     {"ÄBCD", false}, {"ÄBC", true},         {"AB\u00e9", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        hrvtest::RecordedMessages messages;
        auto rec = doc.NewRecord(c.code);
        EXPECT_EQ(rec->DoCommit(), c.written);
        if (c.written) {
            EXPECT_TRUE(messages.texts.isEmpty());
            EXPECT_EQ(doc.FindBlock(c.code, rec->ID()), rec);
        } else {
            ASSERT_EQ(messages.texts.size(), 1);
            EXPECT_TRUE(messages.texts[0].startsWith("Fatal Error: "));
            // A refused block keeps Pointer at -1000 and is not filed.
            EXPECT_EQ(rec->Pointer, -1000);
            EXPECT_FALSE(doc.FindBlock(c.code, rec->ID()));
        }
    }
    EXPECT_EQ(readFile(path).left(before.size()), before);
    // The two accepted codes each append one 72-byte frame, and the refused ones add nothing.
    EXPECT_EQ(readFile(path).size(), before.size() + 2 * 72);
}

TEST(BlockFile, CreateFailureIsToldAndLeavesNoFile)
{
    hrvtest::TempFolder dir;
    {
        hrvtest::RecordedMessages messages;
        const QString path = dir.file(QStringLiteral("missing folder/data"));
        TestDocument doc;
        EXPECT_FALSE(doc.Create(fw::FolderItem(path)));
        // The message joins the path and the system's reason.
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Horavel could not write to the file ") + path
                                              + QStringLiteral(": No such file or directory")});
    }
    {
        FaultGuard faults;
        hrvtest::RecordedMessages messages;
        const QString path = dir.file(QStringLiteral("full disk"));
        // The injected write failure is reported with the no-space reason.
        fw::IOFaults::FailWrite(1);
        TestDocument doc;
        EXPECT_FALSE(doc.Create(fw::FolderItem(path)));
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Horavel could not write to the file ") + path
                                              + QStringLiteral(": No space left on device")});
        // A failed create removes the partly written file.
        EXPECT_FALSE(fw::FolderItem(path).Exists());
    }
}

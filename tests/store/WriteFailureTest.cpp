/*
 * Checks that a failed write to the data file is reported once and leaves the file's bytes as they
 * were. Each fault in the table makes one numbered write or sync fail, by way of the static
 * switches on fw::IOFaults. A FaultGuard in each case sets the scope of those switches. The
 * document must keep working after the failure, and the file must reopen whole. Further tests
 * cover a file opened for reading only, the failure of each write in a row of commits, the sync
 * count per commit, a file deleted while open, and a rewrite whose data no longer matches its
 * frame.
 */
#include "StoreFixtures.h"

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

using namespace storetest;

namespace {

// One failure to inject: `name` labels the trace, `arm` sets the fault just before the operation
// runs, and `reason` is the system's error text the message must end with.
struct Fault {
    const char* name;
    std::function<void()> arm;
    const char* reason;
    // The journal's record failed, before the data file was touched.
    bool journal;
};

// Write 1 of a commit is the journal's record and write 2 is the frame. A fault on 1 must leave
// the data file untouched, so its message adds that nothing was changed. A fault on 2 names the
// data file alone.
std::vector<Fault> faults()
{
    // A commit writes and syncs the journal's record (1), then the frame (2).
    return {
        {"journal write fails", [] { fw::IOFaults::FailWrite(1); }, "No space left on device", true},
        {"journal write cut short", [] { fw::IOFaults::ShortWrite(1, 10); }, "No space left on device", true},
        {"journal sync fails", [] { fw::IOFaults::FailSync(1); }, "Input/output error", true},
        {"data write fails", [] { fw::IOFaults::FailWrite(2); }, "No space left on device", false},
        {"data write cut short", [] { fw::IOFaults::ShortWrite(2, 10); }, "No space left on device", false},
        {"data sync fails", [] { fw::IOFaults::FailSync(2); }, "Input/output error", false},
        {"data write fails, EIO", [] { fw::IOFaults::FailWrite(2, 5); }, "Input/output error", false},
    };
}

} // namespace

// Runs every fault against every operation: 7 faults by 4 operations gives 28 cases, each on a
// fresh copy of the fixture file.
TEST(WriteFailure, EveryKindOfWriteIsToldAndLeavesTheFileAsItWas)
{
    struct Operation {
        const char* name;
        // Does the write; answers whether it claimed success.
        std::function<bool(TestDocument&)> run;
        // Checks the objects after the failure.
        std::function<void(TestDocument&)> check;
    };
    // Shared by the run and check lambdas of each operation, so the check sees the record that its
    // run made or fetched.
    std::shared_ptr<TestRecord> subject;
    const std::vector<Operation> operations = {
        {"append",
         [&](TestDocument& d) {
             subject = d.NewRecord();
             subject->Value = 99;
             return subject->DoCommit();
         },
         [&](TestDocument& d) {
             // After the failed append, the record keeps its pointer value and is not filed under
             // its ID.
             EXPECT_EQ(subject->Pointer, -1000);
             EXPECT_FALSE(d.Record("TIME", subject->ID()));
         }},
        {"rewrite in place",
         [&](TestDocument& d) {
             // Record 1001 is read back at the end with Value 12, so this edit must not reach the
             // file.
             subject = d.Record("TIME", 1001);
             subject->Value = 99;
             subject->Label = QStringLiteral("changed");
             return subject->DoCommit();
         },
         [&](TestDocument&) { EXPECT_EQ(subject->Pointer, 264 + 72 + 40); }},
        {"delete",
         [&](TestDocument& d) {
             subject = d.Record("TIME", 1002);
             // Delete goes through the same commit path, so the same faults hit it.
             return subject->Delete();
         },
         [&](TestDocument& d) {
             // Still in the file, so still filed and usable.
             EXPECT_EQ(d.Record("TIME", 1002), subject);
             EXPECT_FALSE(subject->isDeleted());
             EXPECT_FALSE(subject->isClosed());
         }},
        {"header",
         [&](TestDocument& d) {
             d.header()->SelectedTab = 3;
             return d.Header->DoCommit();
         },
         [&](TestDocument&) {}},
    };

    // Nothing is carried from one case to the next: the guard, the folder, the document and the
    // message recorder are all rebuilt.
    for (const auto& fault : faults()) {
        for (const auto& op : operations) {
            SCOPED_TRACE(std::string(fault.name) + " / " + op.name);
            FaultGuard guard;
            hrvtest::TempFolder dir;
            const QString path = dir.file("Horavel Data");
            writeFile(path, fixture());
            auto doc = openDocument(path);
            hrvtest::RecordedMessages messages;
            // Armed after the open, so reading the fixture and any writes it does are not counted
            // as the numbered writes.
            fault.arm();
            EXPECT_FALSE(op.run(*doc));
            const QString reason = QString::fromUtf8(fault.reason);
            // The journal flag chooses which of the two message forms to expect. Exactly one
            // message is allowed.
            EXPECT_EQ(messages.texts,
                      QStringList{fault.journal ? "Horavel could not write to the file " + path + "-journal: " + reason
                                                      + ". Nothing was changed in " + path + "."
                                                : "Horavel could not write to the file " + path + ": " + reason});
            // Byte-for-byte comparison: even the data faults must leave no part of a frame behind.
            EXPECT_EQ(readFile(path), fixture());
            op.check(*doc);

            // The document goes on working, and the file reads back whole.
            auto later = doc->NewRecord();
            EXPECT_TRUE(later->DoCommit());
            // The header change made by the "header" case is dropped here, which is why the
            // reopened SelectedTab is still 1.
            doc.reset(); // gone without writing the header it still holds
            bool ok = false;
            auto reopened = openDocument(path, &ok);
            EXPECT_TRUE(ok);
            // Four records, record 1001 unchanged and the old tab value together show that only
            // the later commit reached the file.
            EXPECT_EQ(reopened->count("TIME"), 4);
            EXPECT_EQ(reopened->Record("TIME", 1001)->Value, 12);
            EXPECT_EQ(reopened->header()->SelectedTab, 1);
            // The commit and close that follow the failure must add no second message.
            EXPECT_EQ(messages.texts.size(), 1);
        }
    }
}

// A file that cannot be opened for writing opens for reading only, and
// each change refused there says why; the close, which nobody asked to
// save, writes and says nothing.
TEST(WriteFailure, AFileOpenForReadingOnlySaysWhyAtEachRefusedChange)
{
    FaultGuard guard;
    FixtureFile file;
    const QString& path = file.path;
    hrvtest::RecordedMessages messages;
    // Only the open for writing fails. The reset after it means each refusal below comes from the
    // document being read-only, not from an armed fault.
    fw::IOFaults::FailWriteOpens(EACCES);
    bool ok = false;
    auto doc = openDocument(path, &ok);
    fw::IOFaults::Reset();
    ASSERT_TRUE(ok);
    EXPECT_TRUE(messages.texts.isEmpty());

    auto edited = doc->Record("TIME", 1001);
    edited->Value = 99;
    EXPECT_FALSE(edited->DoCommit());
    EXPECT_FALSE(doc->NewRecord()->DoCommit());
    EXPECT_FALSE(doc->Record("TIME", 1002)->Delete());
    const QString refused =
        QStringLiteral("Horavel cannot save changes to ") + path + ": it is open for reading only (Permission denied).";
    // Edit, append and delete are each refused with the same text, one per attempt.
    EXPECT_EQ(messages.texts, QStringList({refused, refused, refused}));
    EXPECT_EQ(readFile(path), fixture());
    // The refused edit stays pending rather than being discarded.
    EXPECT_TRUE(edited->isChanged());

    doc->header()->SelectedTab = 3;
    doc->Close();
    // Closing with a changed header adds no message and leaves the bytes as they were.
    EXPECT_EQ(messages.texts.size(), 3);
    EXPECT_EQ(readFile(path), fixture());
}

// For n from 1 to 10, the nth write of five commits fails. That covers the journal write and the
// frame write of each commit.
TEST(WriteFailure, FailingTheNthWriteLosesOnlyThatBlock)
{
    // Each commit writes twice: the journal's record, then the frame.
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        FaultGuard guard;
        FixtureFile file;
        const QString& path = file.path;
        auto doc = openDocument(path);
        hrvtest::RecordedMessages messages;
        fw::IOFaults::FailWrite(n);
        std::vector<TestRecordPtr> made;
        QList<qint64> saved;
        for (int i = 0; i < 5; ++i) {
            auto r = doc->NewRecord();
            r->Value = 500 + i;
            if (r->DoCommit())
                saved << r->ID();
            made.push_back(r);
        }
        EXPECT_EQ(saved.size(), 4);
        EXPECT_EQ(messages.texts.size(), 1);
        // The one that failed can be committed again.
        auto failed = made[size_t((n - 1) / 2)];
        EXPECT_TRUE(failed->DoCommit());
        saved << failed->ID();
        doc->Close();

        auto reopened = openDocument(path);
        // The length check and the reads below show that every record is present once, with its
        // value, after the retry.
        EXPECT_EQ(fw::FolderItem(path).Length(), fixture().size() + 5 * 72);
        for (const auto& r : made) {
            auto back = reopened->Record("TIME", r->ID());
            ASSERT_TRUE(back);
            EXPECT_EQ(back->Value, r->Value);
        }
        EXPECT_EQ(messages.texts.size(), 1);
    }
}

TEST(WriteFailure, EveryCommitIsSyncedAndARemovedFileIsTold)
{
    FaultGuard guard;
    FixtureFile file;
    const QString& path = file.path;
    auto doc = openDocument(path);
    // Taken after the open, so syncs made while opening are not counted.
    const int syncs = fw::IOFaults::SyncsSeen();
    auto r = doc->NewRecord();
    ASSERT_TRUE(r->DoCommit());
    // A second commit of the same record also syncs twice, which gives the total of four.
    ASSERT_TRUE(r->DoCommit());
    // The journal's record and the frame, each synced.
    EXPECT_EQ(fw::IOFaults::SyncsSeen(), syncs + 4);

    // The file goes while the document is still open. The next commit must notice it rather than
    // write somewhere else.
    ASSERT_TRUE(fw::FolderItem(path).Delete());
    hrvtest::RecordedMessages messages;
    auto lost = doc->NewRecord();
    EXPECT_FALSE(lost->DoCommit());
    // The lost record keeps its pointer value, as in the failed append above.
    EXPECT_EQ(lost->Pointer, -1000);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Horavel could not write to the file ") + path
                                          + ": it was moved or replaced by another program"});
    EXPECT_FALSE(fw::FolderItem(path).Exists());
}

TEST(WriteFailure, RewriteRefusesAFrameThatIsNotTheBlocks)
{
    FixtureFile file;
    const QString& path = file.path;
    auto doc = openDocument(path);
    auto r = doc->Record("TIME", 1000);
    // A data block whose size no longer matches its frame. The rewrite must refuse it before
    // writing anything.
    r->Data = fw::MemoryBlock(100); // another size than its frame
    hrvtest::RecordedMessages messages;
    EXPECT_FALSE(r->DoCommit());
    ASSERT_EQ(messages.texts.size(), 1);
    // Reported as a fatal error, not as an I/O failure, and with the file left unchanged.
    EXPECT_TRUE(messages.texts[0].startsWith("Fatal Error: "));
    EXPECT_EQ(readFile(path), fixture());
}

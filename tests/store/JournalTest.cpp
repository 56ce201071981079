#include "StoreFixtures.h"

#include "store/Journal.h"
#include "store/UserDefaults.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace storetest;

namespace {

QString journalOf(const QString& path)
{
    return Journal::FileFor(fw::FolderItem(path)).NativePath();
}

// Overwrites part of a file in place (the journal knows its file by inode).
void patch(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(offset));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void resize(const QString& path, qint64 length)
{
    QFile f(path);
    ASSERT_TRUE(f.resize(length));
}

} // namespace

// What a power cut can leave of the last write, put right at the next
// opening without a word; and what the journal must leave alone.
TEST(Journal, OpeningPutsBackAWriteThatReachedTheDiskInPart)
{
    struct Case {
        const char* name;
        // Leaves the disk as the cut would, given the record's offset, the
        // old and the new frame.
        std::function<void(const QString& path, qint64 at, const QByteArray& oldFrame, const QByteArray& newFrame)> cut;
        bool rewrite;     // the last write rewrote record 1001 (else appended a record)
        bool restored;    // the old bytes come back
    };
    const Case cases[] = {
        {"rewrite: cut inside the value", [](const QString& p, qint64 at, const QByteArray&, const QByteArray& n) {
             patch(p, at, n.left(13));
         }, true, true},
        {"rewrite: old, then new inside one piece (an undo cut short leaves that)",
         [](const QString& p, qint64 at, const QByteArray&, const QByteArray& n) { patch(p, at + 16, n.mid(16)); },
         true, true},
        {"rewrite: old, new, old (the write and then its undo cut short)",
         [](const QString& p, qint64 at, const QByteArray&, const QByteArray& n) { patch(p, at + 13, n.mid(13, 5)); },
         true, true},
        {"rewrite: whole new", [](const QString& p, qint64 at, const QByteArray&, const QByteArray& n) {
             patch(p, at, n);
         }, true, false},
        {"rewrite: bytes that are neither", [](const QString& p, qint64 at, const QByteArray&, const QByteArray&) {
             patch(p, at + 10, QByteArray(4, 'x'));
         }, true, false},
        {"append: the length reached the disk, the data did not", [](const QString& p, qint64 at, const QByteArray&, const QByteArray& n) {
             resize(p, at + n.size());
         }, false, true},
        {"append: half of it", [](const QString& p, qint64 at, const QByteArray&, const QByteArray& n) {
             resize(p, at);
             patch(p, at, n.left(30));
         }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaultGuard guard;
        FixtureFile file;
        const QString& path = file.path;
        hrvtest::RecordedMessages messages;
        QByteArray journal;
        qint64 at = 0;
        QByteArray oldFrame, newFrame;
        {
            auto doc = openDocument(path);
            if (c.rewrite) {
                auto r = doc->Record("TIME", 1001);
                at = r->Pointer;
                oldFrame = readFile(path).mid(at, 72);
                r->Value = 777;
                r->Label = "edited";
                ASSERT_TRUE(r->DoCommit());
            } else {
                auto r = doc->NewRecord();
                r->Value = 888;
                at = fixture().size();
                ASSERT_TRUE(r->DoCommit());
            }
            newFrame = readFile(path).mid(at, 72);
            journal = readFile(journalOf(path));
        }
        // The disk as it was before the write, then what the cut left; the
        // journal as the write left it (a clean close voids its record).
        const QByteArray before = fixture();
        resize(path, before.size());
        patch(path, 0, before);
        writeFile(journalOf(path), journal);
        c.cut(path, at, oldFrame, newFrame);
        const QByteArray leftByCut = readFile(path);

        bool ok = false;
        auto doc = openDocument(path, &ok);
        if (c.restored) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(readFile(path), before);
            EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
            EXPECT_EQ(doc->count("TIME"), 3);
            EXPECT_EQ(doc->Record("TIME", 1001)->Value, 12);
        } else if (QByteArray(c.name).endsWith("whole new")) {
            EXPECT_EQ(readFile(path), leftByCut);
            EXPECT_EQ(doc->Record("TIME", 1001)->Value, 777);
        } else {
            // Neither old nor new: the journal leaves the file to the reader.
            EXPECT_EQ(readFile(path).mid(at, 72), leftByCut.mid(at, 72));
        }
    }
}

TEST(Journal, ARecordForAnotherFileOrLengthOrATornRecordIsLeftAlone)
{
    FaultGuard guard;
    FixtureFile file;
    const QString& path = file.path;
    {
        auto doc = openDocument(path);
        auto r = doc->Record("TIME", 1001);
        r->Value = 777;
        ASSERT_TRUE(r->DoCommit());
    }
    const QByteArray journal = readFile(journalOf(path));
    const QByteArray half = fixture().left(376 + 36) + readFile(path).mid(376 + 36);

    hrvtest::RecordedMessages messages;
    // Another file under the same name (another inode: made before the old
    // one goes, so its number cannot be reused).
    writeFile(path + "2", fixture().left(376) + half.mid(376, 36) + fixture().mid(376 + 36));
    ASSERT_TRUE(::rename(QFile::encodeName(path + "2").constData(), QFile::encodeName(path).constData()) == 0);
    const QByteArray other = readFile(path);
    openDocument(path);
    EXPECT_EQ(readFile(path), other);

    // Another length than the record's.
    patch(path, 0, other);
    QFile(path).resize(other.size() + 72);
    const QByteArray longer = readFile(path);
    writeFile(journalOf(path), journal);
    openDocument(path);
    EXPECT_EQ(readFile(path).left(other.size()), longer.left(other.size()));

    // A torn record: its checksum fails.
    ASSERT_TRUE(QFile(path).resize(other.size()));
    QByteArray torn = journal;
    torn[torn.size() - 20] = char(torn[torn.size() - 20] ^ 0x40);
    writeFile(journalOf(path), torn);
    openDocument(path);
    EXPECT_EQ(readFile(path).mid(376, 72), other.mid(376, 72));
}

TEST(Journal, IsMadeOnceKeptAndRemovedByCreateAndByDeletingThePreferences)
{
    FaultGuard guard;
    hrvtest::TempFolder dir;
    const QString path = dir.file("data");
    TestDocument doc;
    ASSERT_TRUE(doc.Create(fw::FolderItem(path)));
    EXPECT_FALSE(QFile::exists(journalOf(path)));
    auto r = doc.NewRecord();
    ASSERT_TRUE(r->DoCommit());
    ASSERT_TRUE(QFile::exists(journalOf(path)));
    r->Value = 5;
    ASSERT_TRUE(r->DoCommit());
    // Kept while the document is open: it holds the last write's record.
    EXPECT_GT(QFile(journalOf(path)).size(), 72 * 2);
    const QByteArray record = readFile(journalOf(path));
    EXPECT_EQ(record.left(4), "HrJn");
    // A clean close voids the record, and so does an opening that finds
    // the write whole.
    doc.Close();
    EXPECT_EQ(readFile(journalOf(path)).left(4), QByteArray(4, '\0'));
    writeFile(journalOf(path), record);
    const QByteArray data = readFile(path);
    {
        bool ok = false;
        auto reopened = openDocument(path, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(readFile(journalOf(path)).left(4), QByteArray(4, '\0'));
    }
    EXPECT_EQ(readFile(path), data);

    TestDocument again;
    ASSERT_TRUE(again.Create(fw::FolderItem(path)));
    EXPECT_FALSE(QFile::exists(journalOf(path)));

    const QString prefs = UserDefaults::UDPreferencesFile().NativePath();
    writeFile(journalOf(prefs), "stale");
    UserDefaults::UDDeletePreferenceFile();
    EXPECT_FALSE(QFile::exists(journalOf(prefs)));
}

// Without a journal nothing can be saved safely: the file opens for
// reading only, as one that cannot be written does. Each change is refused
// with a message that says what is missing and where; reading works all the
// same, and the close writes nothing and says nothing.
TEST(Journal, ACommitWithoutAJournalSaysWhatIsMissingAndWhere)
{
    struct Case {
        const char* name;
        std::function<void(const QString& journal)> arm;
        const char* told; // after "it is open for reading only (could not "
    };
    const Case cases[] = {
        {"a folder where no file can be made",
         [](const QString&) { fw::IOFaults::FailWriteOpens(EACCES, true); }, "create data-journal in %1: Permission denied"},
        {"something else in its place", [](const QString& j) { ASSERT_TRUE(QDir().mkdir(j)); },
         "open data-journal in %1: Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaultGuard guard;
        FixtureFile file;
        const QString& path = file.path;
        c.arm(journalOf(path));
        hrvtest::RecordedMessages messages;
        bool ok = false;
        auto doc = openDocument(path, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(doc->Record("TIME", 1001)->Value, 12);
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_FALSE(doc->CanSave());
        const QString refused = QStringLiteral("Horavel cannot save changes to ") + path
                                + QStringLiteral(": it is open for reading only (could not ")
                                + QString::fromUtf8(c.told).arg(file.dir.path()) + QStringLiteral(").");
        auto r = doc->Record("TIME", 1001);
        for (int value : {99, 98}) {
            r->Value = value;
            EXPECT_FALSE(r->DoCommit());
            EXPECT_EQ(messages.texts, QStringList{refused});
            messages.texts.clear();
        }
        EXPECT_TRUE(r->isChanged());
        // A changed header is what the close would write on its own.
        doc->header()->SelectedTab = 3;
        doc->Close();
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
        EXPECT_EQ(readFile(path), fixture());
    }
}

// The journal knows its write by content: a torn file and its journal
// copied to another place (new inodes, as on another device or after a
// copy to another file system) are repaired there; a file whose span holds
// wholly the old or wholly the new bytes is left alone.
TEST(Journal, RepairGoesByContentNotByDeviceOrInode)
{
    FaultGuard guard;
    FixtureFile file;
    const QString& path = file.path;
    QByteArray journal, newFrame;
    qint64 at = 0;
    {
        auto doc = openDocument(path);
        auto r = doc->Record("TIME", 1001);
        at = r->Pointer;
        r->Value = 777;
        r->Label = "edited";
        ASSERT_TRUE(r->DoCommit());
        newFrame = readFile(path).mid(at, 72);
        journal = readFile(journalOf(path));
    }
    struct Case {
        const char* name;
        QByteArray data;
        bool repaired;
    };
    QByteArray torn = fixture();
    torn.replace(at, 13, newFrame.left(13));
    QByteArray whole = fixture();
    whole.replace(at, 72, newFrame);
    const Case cases[] = {
        {"torn", torn, true},
        {"wholly old", fixture(), false},
        {"wholly new", whole, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hrvtest::TempFolder elsewhere;
        const QString moved = elsewhere.file("data");
        writeFile(moved, c.data);
        writeFile(journalOf(moved), journal);
        hrvtest::RecordedMessages messages;
        bool ok = false;
        auto doc = openDocument(moved, &ok);
        ASSERT_TRUE(ok);
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
        EXPECT_EQ(readFile(moved), c.repaired ? fixture() : c.data);
        EXPECT_EQ(doc->Record("TIME", 1001)->Value, c.data == whole ? 777 : 12);
    }
}

// A repair that cannot be written still decides what is read: the file is
// shown as it was before the torn write, opens for reading only, the person
// is told, and each change refused later says why. The next opening that
// can write repairs it.
TEST(Journal, ARepairThatCannotBeWrittenIsMadeInMemoryAndTheFileOpensForReadingOnly)
{
    struct Case {
        const char* name;
        std::function<void()> arm;
        const char* reason;
        bool append;
    };
    const Case cases[] = {
        {"read-only medium", [] { fw::IOFaults::FailWriteOpens(EROFS); }, "Read-only file system", false},
        {"read-only medium, torn append", [] { fw::IOFaults::FailWriteOpens(EROFS); }, "Read-only file system", true},
        {"the repair's write fails", [] { fw::IOFaults::FailWrite(1, EIO); }, "Input/output error", false},
        {"the repair's sync fails", [] { fw::IOFaults::FailSync(1); }, "Input/output error", false},
        {"the cut's sync fails", [] { fw::IOFaults::FailSync(1); }, "Input/output error", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaultGuard guard;
        FixtureFile file;
        const QString& path = file.path;
        QByteArray journal;
        QByteArray cut = fixture();
        {
            auto doc = openDocument(path);
            if (c.append) {
                auto r = doc->NewRecord();
                r->Value = 888;
                ASSERT_TRUE(r->DoCommit());
                cut += readFile(path).mid(fixture().size(), 30);
            } else {
                auto r = doc->Record("TIME", 1001);
                r->Value = 4242;
                ASSERT_TRUE(r->DoCommit());
                cut.replace(376, 13, readFile(path).mid(376, 13)); // inside the value
            }
            journal = readFile(journalOf(path));
        }
        writeFile(path, cut);
        writeFile(journalOf(path), journal);

        hrvtest::RecordedMessages messages;
        c.arm();
        bool ok = false;
        auto doc = openDocument(path, &ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(messages.texts[0],
                  QStringLiteral("Horavel cannot save changes to ") + path
                      + ": a change that was cut off could not be taken back in the file: " + c.reason
                      + ". The file is shown as it was before that change and is open for reading only.");
        EXPECT_EQ(doc->count("TIME"), 3);
        EXPECT_EQ(doc->Record("TIME", 1001)->Value, 12);
        const QByteArray onDisk = readFile(path);

        // Nothing is saved, and each refusal says why.
        fw::IOFaults::Reset();
        messages.texts.clear();
        auto r = doc->Record("TIME", 1000);
        r->Value = 5;
        EXPECT_FALSE(r->DoCommit());
        EXPECT_FALSE(doc->NewRecord()->DoCommit());
        const QString refused = QStringLiteral("Horavel cannot save changes to ") + path
                                + ": it is open for reading only (" + c.reason + ").";
        EXPECT_EQ(messages.texts, QStringList({refused, refused}));
        EXPECT_EQ(readFile(path), onDisk);
        EXPECT_EQ(readFile(journalOf(path)), journal);
        doc.reset();

        messages.texts.clear();
        auto again = openDocument(path, &ok);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_EQ(readFile(path), fixture());
    }
}

// A write that fails and whose undo fails too (twice) leaves its record in
// the journal: every later commit is refused, each saying so, so nothing
// overwrites the record, and the next opening puts the old bytes back.
TEST(Journal, AWriteThatCannotBeUndoneStopsLaterCommitsUntilTheFileIsOpenedAgain)
{
    struct Fault {
        const char* name;
        std::function<void()> arm;
        const char* reason;
    };
    const Fault faults[] = {
        // journal write 1, data write 2 (cut short), undo 3 and its retry 4
        {"write cut short, undo's writes fail", [] {
             fw::IOFaults::ShortWrite(2, 20);
             fw::IOFaults::FailWrite(3, EIO, 2);
         }, "No space left on device"},
        // journal sync 1, data sync 2, undo's sync 3 and its retry's 4
        {"data sync fails, undo's syncs fail", [] { fw::IOFaults::FailSync(2, EIO, 3); }, "Input/output error"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        FaultGuard guard;
        FixtureFile file;
        const QString& path = file.path;
        auto doc = openDocument(path);
        hrvtest::RecordedMessages messages;
        auto r = doc->Record("TIME", 1001);
        r->Value = 4242;
        r->Label = "edited"; // the first 20 bytes end inside it
        fault.arm();
        EXPECT_FALSE(r->DoCommit());
        fw::IOFaults::Reset();
        EXPECT_EQ(messages.texts,
                  QStringList{QStringLiteral("Horavel could not write to the file ") + path + ": " + fault.reason
                              + ". The change could not be taken back, so nothing more can be saved to this "
                                "file: quit Horavel and open the file again to repair it."});
        const QByteArray journal = readFile(journalOf(path));

        messages.texts.clear();
        auto later = doc->NewRecord();
        later->Value = 1;
        EXPECT_FALSE(later->DoCommit());
        doc->header()->SelectedTab = 3;
        doc->Close(); // its header is neither written nor reported
        const QString refused = QStringLiteral("Horavel cannot save changes to ") + path
                                + ": a change to it could not be taken back. Quit Horavel and open the file again "
                                  "to repair it.";
        EXPECT_EQ(messages.texts, QStringList({refused}));
        EXPECT_EQ(readFile(journalOf(path)), journal);

        bool ok = false;
        auto reopened = openDocument(path, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(readFile(path), fixture());
        EXPECT_EQ(reopened->Record("TIME", 1001)->Value, 12);
        EXPECT_EQ(reopened->count("TIME"), 3);
    }
}

// A refused commit leaves the block as it was: the stored values in the
// payload and on the disk, the edit still pending.
TEST(RefusedCommit, AtEachWriteAndSyncKeepsTheStoredValues)
{
    struct Fault {
        const char* name;
        std::function<void()> inject;
    };
    const Fault faults[] = {
        {"journal write", [] { fw::IOFaults::FailWrite(1); }},
        {"journal sync", [] { fw::IOFaults::FailSync(1); }},
        {"data write", [] { fw::IOFaults::FailWrite(2); }},
        {"short data write", [] { fw::IOFaults::ShortWrite(2, 20); }},
        {"data sync", [] { fw::IOFaults::FailSync(2); }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        FaultGuard guard;
        FixtureFile file;
        const QString& path = file.path;
        auto doc = openDocument(path);
        hrvtest::RecordedMessages messages;

        auto r = doc->Record("TIME", 1001);
        r->Value = 4242;
        r->Label = "edited";
        fault.inject();
        EXPECT_FALSE(r->DoCommit());
        EXPECT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(r->isChanged());
        r->DoRollback();
        EXPECT_EQ(r->Value, 12);
        EXPECT_EQ(r->Label, "two");
        EXPECT_FALSE(r->isChanged());

        // The header, whose payload the document shares.
        fw::IOFaults::Reset();
        doc->header()->SelectedTab = 3;
        fault.inject();
        EXPECT_FALSE(doc->Header->DoCommit());
        EXPECT_TRUE(doc->Header->isChanged());

        // A block never written stays unwritten and unchanged.
        fw::IOFaults::Reset();
        auto fresh = doc->NewRecord();
        fresh->Value = 3;
        fault.inject();
        EXPECT_FALSE(fresh->DoCommit());
        EXPECT_EQ(fresh->Pointer, HRVBlock::kUnset);
        EXPECT_FALSE(fresh->isChanged());

        fw::IOFaults::Reset();
        EXPECT_EQ(readFile(path), fixture());
        doc.reset(); // gone without writing the header it still holds
        auto reopened = openDocument(path);
        EXPECT_EQ(reopened->Record("TIME", 1001)->Value, 12);
        EXPECT_EQ(reopened->header()->SelectedTab, 1);
    }
}

// A kill at any write of Create leaves no file or a whole one, and the
// next start opens or creates it; what the kill left beside it goes.
TEST(CreateKill, AtEachWriteLeavesNoFileOrAValidOne)
{
    FaultGuard guard;
    int steps = 0;
    {
        hrvtest::TempFolder dir;
        fw::IOFaults::SetObserver([&steps](const fw::IOEvent&) { ++steps; });
        TestDocument doc;
        ASSERT_TRUE(doc.Create(fw::FolderItem(dir.file("data"))));
        fw::IOFaults::SetObserver(nullptr);
    }
    ASSERT_GE(steps, 2);
    for (int killAt = 1; killAt <= steps; ++killAt) {
        SCOPED_TRACE(killAt);
        hrvtest::TempFolder dir;
        const QString path = dir.file("data");
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int seen = 0;
            fw::IOFaults::SetObserver([&seen, killAt](const fw::IOEvent&) {
                if (++seen == killAt)
                    ::_exit(0);
            });
            TestDocument doc;
            doc.Create(fw::FolderItem(path));
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(filesStartingWith(dir.path(), "data.tmp-").size(), 1);

        // The next start: the file is missing, so it is made, then opened.
        hrvtest::RecordedMessages messages;
        if (!QFile::exists(path)) {
            TestDocument maker;
            ASSERT_TRUE(maker.Create(fw::FolderItem(path)));
        }
        bool ok = false;
        openDocument(path, &ok);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_TRUE(filesStartingWith(dir.path(), "data.tmp-").isEmpty());
    }
}

TEST(StrayFiles, LeftByAKillBesideTheFileGoAtTheNextOpening)
{
    FixtureFile file;
    const QString& path = file.path;
    const QStringList strays = {"data.tmp-a1B2c3", "data.damaged-20240314-143722.tmp-Zz9yY8",
                                "data.damaged-20240314-143722-2.tmp-000000"};
    const QStringList kept = {"data.damaged-20240314-143722", "data.tmp-toolong1", "other.tmp-a1B2c3",
                              "data.tmp-abc", "data-journal.tmp-a1B2c3x"};
    for (const QString& name : strays + kept)
        writeFile(file.dir.file(name), "x");
    bool ok = false;
    openDocument(path, &ok);
    EXPECT_TRUE(ok);
    for (const QString& name : strays)
        EXPECT_FALSE(QFile::exists(file.dir.file(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(file.dir.file(name))) << name.toStdString();
}

// Several rewrites and a cut in one write: whatever a kill or a power cut
// leaves of it (some rewrites, one of them cut short, all but the cut), the
// opening puts the old bytes back; only the whole of it stays. The record's
// note reads back whatever became of the write.
TEST(Journal, SeveralRewritesAndACutAreOneWrite)
{
    FaultGuard guard;
    hrvtest::TempFolder dir;
    const QString path = dir.file("data");
    const QString journalPath = journalOf(path);
    QByteArray original(4096, '\0');
    for (qint64 i = 0; i < original.size(); ++i)
        original[i] = char('a' + i % 23);
    // The second crosses a 512-byte piece's end.
    const std::vector<Journal::Change> changes = {
        {100, original.mid(100, 8), "FREEFREE"},
        {1020, original.mid(1020, 8), "12345678"},
        {3000, original.mid(3000, 8), "ABCDEFGH"},
    };
    constexpr qint64 kCut = 3500;
    QByteArray whole = original.left(kCut);
    for (const auto& c : changes)
        whole.replace(c.offset, c.after.size(), c.after);

    struct Event {
        bool journal;
        fw::IOEvent e;
    };
    std::vector<Event> events;
    writeFile(path, original);
    {
        Journal journal{fw::FolderItem(path)};
        auto data = fw::FolderItem(path).OpenAsBinaryFile(true);
        ASSERT_TRUE(data && journal.Begin(nullptr));
        fw::IOFaults::SetObserver([&](const fw::IOEvent& e) {
            if (e.kind != fw::IOEvent::Sync)
                events.push_back({e.path == journalPath, e});
        });
        QString reason;
        EXPECT_EQ(journal.WriteAll(*data, changes, kCut, "note.damaged-1", &reason), Journal::Outcome::Written);
        fw::IOFaults::SetObserver(nullptr);
        journal.End();
        EXPECT_TRUE(journal.holdsNote());
    }
    EXPECT_EQ(readFile(path), whole);
    ASSERT_EQ(events.size(), 5u); // the record, three rewrites, the cut

    // Opens what a stop after `done` events left, the next one cut after
    // `part` bytes: the file is as it was, or whole once the cut is made.
    const auto check = [&](size_t done, qint64 part) {
        QByteArray files[2] = {original, QByteArray()};
        for (size_t i = 0; i <= done && i < events.size(); ++i) {
            const fw::IOEvent& e = events[i].e;
            QByteArray& file = files[events[i].journal];
            const qint64 n = i == done ? part : e.bytes.size();
            if (e.kind == fw::IOEvent::SetLength) {
                if (i < done)
                    file.resize(e.offset);
            } else {
                file.resize(qMax(file.size(), e.offset + n));
                file.replace(e.offset, n, e.bytes.left(n));
            }
        }
        writeFile(path, files[0]);
        writeFile(journalPath, files[1]);
        Journal journal{fw::FolderItem(path)};
        auto data = fw::FolderItem(path).OpenAsBinaryFile(true);
        ASSERT_TRUE(data);
        const Journal::Finding found = journal.Examine(*data);
        journal.End();
        const bool recorded = done > 0 || part == events[0].e.bytes.size();
        EXPECT_EQ(found.note, recorded ? QByteArray("note.damaged-1") : QByteArray());
        if (found.kind == Journal::Finding::Torn) {
            ASSERT_TRUE(Journal::Apply(*data, found, nullptr));
        }
        const bool cut = done >= events.size();
        EXPECT_TRUE(readFile(path) == (cut ? whole : original))
            << "a stop after " << done << " writes and " << part << " bytes";
    };
    for (size_t done = 0; done < events.size(); ++done)
        for (qint64 part = 0; part <= events[done].e.bytes.size(); ++part) {
            SCOPED_TRACE(testing::Message() << done << " writes, then " << part << " bytes");
            check(done, part);
        }
    check(events.size(), 0);

    // A file changed elsewhere since is left alone.
    writeFile(path, original);
    QByteArray journalBytes;
    {
        Journal journal{fw::FolderItem(path)};
        auto data = fw::FolderItem(path).OpenAsBinaryFile(true);
        ASSERT_TRUE(data && journal.Begin(nullptr));
        journal.WriteAll(*data, changes, kCut, "note.damaged-1", nullptr);
        journal.End();
        journalBytes = readFile(journalPath);
    }
    QByteArray other = original;
    other.replace(1020, 8, "zzzzzzzz");
    other.replace(100, 8, "FREEFREE");
    writeFile(path, other);
    writeFile(journalPath, journalBytes);
    Journal journal{fw::FolderItem(path)};
    auto data = fw::FolderItem(path).OpenAsBinaryFile(true);
    const Journal::Finding found = journal.Examine(*data);
    journal.End();
    EXPECT_EQ(found.kind, Journal::Finding::Nothing);
    EXPECT_EQ(found.note, "note.damaged-1");
}

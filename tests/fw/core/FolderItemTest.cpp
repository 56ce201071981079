/*
 * Tests fw::FolderItem, a path with file and folder operations, together with the BinaryStream
 * handles it opens and fw::WriteFileSafely, each test in a fresh hrvtest::TempFolder. Failures can
 * fill an optional QString reason with the system's error text. fw::IOFaults injects failures into
 * the nth write or sync, into opens and into locks, and can observe writes and syncs. Its settings
 * are global, so every test that sets them holds a FaultReset, which clears them on entry and on
 * exit. The copy and safe-write tests check that a target is wholly replaced or left as it was,
 * with no temporary file behind.
 */
#include "TestSupport.h"
#include "fw/core/BinaryStream.h"
#include "fw/core/FolderItem.h"
#include "fw/core/SafeFileWrite.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using hrvtest::readFile;
using hrvtest::writeFile;

struct FaultReset {
    FaultReset() { fw::IOFaults::Reset(); }
    ~FaultReset() { fw::IOFaults::Reset(); }
};

} // namespace

TEST(FolderItem, NamesParentsAndChildren)
{
    hrvtest::TempFolder dir;
    const fw::FolderItem folder(dir.path());
    const fw::FolderItem file = folder.Child("Horavel Data.hrvdb");
    EXPECT_EQ(file.Name(), "Horavel Data.hrvdb");
    EXPECT_EQ(file.Parent(), folder);
    EXPECT_EQ(file.NativePath(), dir.file("Horavel Data.hrvdb"));
    // Paths are normalised, so x/.. names the same file. The root has no parent, and a null item
    // yields null children.
    EXPECT_EQ(fw::FolderItem(dir.path() + "/x/../Horavel Data.hrvdb"), file);
    EXPECT_TRUE(fw::FolderItem("/").Parent().isNull());
    EXPECT_TRUE(fw::FolderItem().isNull());
    EXPECT_TRUE(fw::FolderItem().Child("a").isNull());
    EXPECT_NE(file, fw::FolderItem(dir.file("horavel data.hrvdb"))); // paths compare exactly
}

TEST(FolderItem, ExistsCreateAndDelete)
{
    hrvtest::TempFolder dir;
    const fw::FolderItem sub(dir.file("sub"));
    EXPECT_FALSE(sub.Exists());
    EXPECT_TRUE(sub.CreateAsFolder());
    EXPECT_TRUE(sub.Exists());
    EXPECT_TRUE(sub.isFolder());
    QString reason;
    // Creating a folder that already exists fails, and the reason is the system text for that
    // error.
    EXPECT_FALSE(sub.CreateAsFolder(&reason));
    EXPECT_EQ(reason, "File exists");

    const fw::FolderItem file = sub.Child("f");
    writeFile(file.NativePath(), "12345");
    EXPECT_EQ(file.Length(), 5);
    EXPECT_FALSE(file.isFolder());
    // A folder still holding a file can't be deleted, so the file goes first.
    EXPECT_FALSE(sub.Delete(&reason)); // not empty
    EXPECT_TRUE(file.Delete());
    EXPECT_TRUE(sub.Delete());
    EXPECT_FALSE(sub.Exists());
    EXPECT_FALSE(sub.Delete(&reason));
    EXPECT_EQ(reason, "No such file or directory");
}

TEST(FolderItem, StreamsReadAndWriteLittleEndianAtAPosition)
{
    hrvtest::TempFolder dir;
    const fw::FolderItem file(dir.file("s"));
    {
        auto out = file.CreateBinaryFile("HoravelData");
        ASSERT_TRUE(out);
        EXPECT_TRUE(out->WriteInt32(264));
        EXPECT_TRUE(out->Write(QByteArray("Hrvl")));
        // After 8 bytes, moving to 10 leaves a two-byte gap, and end then finishes the file at 13.
        out->setPosition(10);
        EXPECT_TRUE(out->Write(QByteArray("end")));
        EXPECT_EQ(out->Position(), 13);
        EXPECT_EQ(out->Length(), 13);
        EXPECT_TRUE(out->Sync());
        EXPECT_TRUE(out->Close());
        EXPECT_FALSE(out->Close());
    }
    // The file holds the int32 first, then Hrvl, the two zero bytes of the gap and end: 4 + 4 + 2
    // + 3 = 13 bytes.
    EXPECT_EQ(readFile(file.NativePath()), QByteArray("\x08\x01\x00\x00Hrvl\0\0end", 13));
    auto in = file.OpenAsBinaryFile(false);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->ReadInt32(), 264);
    EXPECT_EQ(in->Read(4), "Hrvl");
    in->setPosition(11);
    // A read larger than what remains returns only the 2 bytes left, and at end of file ReadInt32
    // gives 0.
    EXPECT_EQ(in->Read(100), "nd");
    EXPECT_TRUE(in->EndOfFile());
    EXPECT_EQ(in->ReadInt32(), 0);
    EXPECT_FALSE(in->Write(QByteArray("x"))); // opened for reading only
    QByteArray all;
    // ReadAll returns all 13 bytes even though the position is already at the end.
    EXPECT_TRUE(in->ReadAll(all));
    EXPECT_EQ(all.size(), 13);

    auto rw = file.OpenAsBinaryFile(true);
    ASSERT_TRUE(rw);
    EXPECT_TRUE(rw->SetLength(4));
    EXPECT_EQ(rw->Length(), 4);

    QString reason;
    EXPECT_FALSE(fw::FolderItem(dir.file("none")).OpenAsBinaryFile(false, &reason));
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_FALSE(fw::FolderItem(dir.path()).OpenAsBinaryFile(false, &reason));
    EXPECT_EQ(reason, "Is a directory");
}

TEST(FolderItem, InjectedFaultsHitTheNthWriteOrSync)
{
    FaultReset reset;
    hrvtest::TempFolder dir;
    auto out = fw::FolderItem(dir.file("f")).CreateBinaryFile("x");
    ASSERT_TRUE(out);
    // Write counts start at 1. The 2nd write fails with no space left, and the 3rd writes only 2
    // bytes and fails. Together with the first sync failing, this leaves aaaa, nothing of bbbb, cc
    // of cccc and then dd: aaaaccdd.
    fw::IOFaults::FailWrite(2);
    fw::IOFaults::ShortWrite(3, 2);
    fw::IOFaults::FailSync(1, 5);
    EXPECT_TRUE(out->Write(QByteArray("aaaa")));
    EXPECT_FALSE(out->Write(QByteArray("bbbb")));
    EXPECT_EQ(out->LastError(), "No space left on device");
    EXPECT_FALSE(out->Write(QByteArray("cccc")));
    EXPECT_FALSE(out->Sync());
    EXPECT_EQ(out->LastError(), "Input/output error");
    EXPECT_TRUE(out->Sync());
    EXPECT_TRUE(out->Write(QByteArray("dd")));
    out->Close();
    EXPECT_EQ(readFile(dir.file("f")), "aaaaccdd");
}

TEST(FolderItem, CopyReplacesWholeOrNotAtAll)
{
    FaultReset reset;
    hrvtest::TempFolder dir;
    const fw::FolderItem source(dir.file("source"));
    // 3 << 20 is 3 MiB. The one x at 12345 would show up if a chunk were shifted or repeated.
    QByteArray big(3 << 20, 'q'); // more than one chunk
    big[12345] = 'x';
    writeFile(source.NativePath(), big);

    const fw::FolderItem fresh(dir.file("fresh"));
    EXPECT_TRUE(source.CopyFileTo(fresh));
    EXPECT_EQ(readFile(fresh.NativePath()), big);

    const fw::FolderItem existing(dir.file("existing"));
    writeFile(existing.NativePath(), "old contents");
    EXPECT_TRUE(source.CopyFileTo(existing));
    EXPECT_EQ(readFile(existing.NativePath()), big);

    const fw::FolderItem into(dir.file("into"));
    into.CreateAsFolder();
    // Copying onto a folder puts the file inside it under the source's name.
    EXPECT_TRUE(source.CopyFileTo(into));
    EXPECT_EQ(readFile(into.Child("source").NativePath()), big);

    writeFile(existing.NativePath(), "old contents");
    // A failure at the 1st, 2nd or 3rd write must leave existing with its old contents. Reset
    // between runs keeps each n the only fault.
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        fw::IOFaults::FailWrite(n);
        QString reason;
        EXPECT_FALSE(source.CopyFileTo(existing, &reason));
        EXPECT_EQ(reason, "No space left on device");
        EXPECT_EQ(readFile(existing.NativePath()), "old contents");
        fw::IOFaults::Reset();
    }
    // A failed sync must also leave the old file. The folder must then hold exactly 3 files
    // (source, fresh and existing), since entryList with Files leaves out the folder into.
    fw::IOFaults::FailSync(1);
    EXPECT_FALSE(source.CopyFileTo(existing));
    EXPECT_EQ(readFile(existing.NativePath()), "old contents");
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);

    QString reason;
    EXPECT_FALSE(fw::FolderItem(dir.file("missing")).CopyFileTo(fresh, &reason));
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_FALSE(source.CopyFileTo(fw::FolderItem(dir.file("no folder/x")), &reason));
}

// A copy reads and writes only the data regions: a file that is mostly
// hole takes no more room as a copy than it does itself.
TEST(FolderItem, CopyKeepsHolesAsHoles)
{
    hrvtest::TempFolder dir;
    const QString path = dir.file("sparse");
    // The file is head, a 1 GiB hole, middle, and then a hole running out to 2 GiB.
    constexpr qint64 kHole = qint64(1) << 30;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("head");
        ASSERT_TRUE(f.seek(kHole));
        f.write("middle");
        ASSERT_TRUE(f.resize(2 * kHole)); // a hole at the end as well
    }
    const auto blocks = [](const QString& p) {
        struct stat st;
        // st_blocks counts 512-byte units, so this is the room the file really takes, or -1 if
        // stat fails.
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
    };
    // If the source itself takes over 1 MiB, the file system has filled its holes and the test
    // can't tell anything.
    if (blocks(path) > (1 << 20))
        GTEST_SKIP() << "this file system keeps no holes";

    ASSERT_TRUE(fw::FolderItem(path).CopyFileTo(fw::FolderItem(dir.file("copy"))));
    EXPECT_EQ(fw::FolderItem(dir.file("copy")).Length(), 2 * kHole);
    EXPECT_LT(blocks(dir.file("copy")), 1 << 20);
    QFile copy(dir.file("copy"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.read(4), "head");
    ASSERT_TRUE(copy.seek(kHole - 2));
    // Starting 2 bytes before middle gives the 2 zero bytes of the first hole, then middle, then 2
    // zero bytes of the trailing hole.
    EXPECT_EQ(copy.read(10), QByteArray(2, '\0') + "middle" + QByteArray(2, '\0'));
}

// The seams tests use for what a root user or a local disk never shows:
// a refused lock, a read-only medium, a folder where no file can be made.
TEST(FolderItem, LocksAndRefusedOpensCanBeInjected)
{
    FaultReset reset;
    hrvtest::TempFolder dir;
    writeFile(dir.file("f"), "x");
    auto a = fw::FolderItem(dir.file("f")).OpenAsBinaryFile(true);
    auto b = fw::FolderItem(dir.file("f")).OpenAsBinaryFile(false);
    ASSERT_TRUE(a && b);
    // TryLock returns 0 or an errno, and its flag chooses the kind of lock. While a holds its
    // lock, b is refused with EWOULDBLOCK for either kind. After Unlock, b's false lock succeeds.
    EXPECT_EQ(a->TryLock(true), 0);
    EXPECT_EQ(b->TryLock(true), EWOULDBLOCK);
    EXPECT_EQ(b->TryLock(false), EWOULDBLOCK);
    a->Unlock();
    EXPECT_EQ(b->TryLock(false), 0);
    b->Unlock();
    fw::IOFaults::FailLocks(ENOLCK);
    EXPECT_EQ(a->TryLock(true), ENOLCK);

    QString reason;
    // While write opens fail, opening for reading still works, and WriteFileSafely fails.
    fw::IOFaults::FailWriteOpens(EROFS);
    EXPECT_FALSE(fw::FolderItem(dir.file("f")).OpenAsBinaryFile(true, &reason));
    EXPECT_EQ(reason, "Read-only file system");
    EXPECT_TRUE(fw::FolderItem(dir.file("f")).OpenAsBinaryFile(false));
    EXPECT_FALSE(fw::WriteFileSafely(fw::FolderItem(dir.file("g")), [](fw::BinaryStream&) { return 0; }));

    // With the second argument true, opening the existing f for writing works again. Creating g is
    // refused and leaves no g on disk.
    fw::IOFaults::FailWriteOpens(EACCES, true);
    EXPECT_TRUE(fw::FolderItem(dir.file("f")).OpenAsBinaryFile(true));
    EXPECT_FALSE(fw::FolderItem(dir.file("g")).CreateBinaryFile("x", &reason));
    EXPECT_EQ(reason, "Permission denied");
    EXPECT_FALSE(QFile::exists(dir.file("g")));
}

TEST(FolderItem, SafeWriteReplacesWholeOrLeavesTheTargetAndNoTemporaryFile)
{
    FaultReset reset;
    hrvtest::TempFolder dir;
    const fw::FolderItem target(dir.file("target"));
    writeFile(target.NativePath(), "old");
    const auto fill = [](const QByteArray& bytes) {
        // The callback returns 0 or an errno, and fill passes on the stream's own error code when
        // the write fails.
        return [bytes](fw::BinaryStream& out) { return out.Write(bytes) ? 0 : out.LastErrorCode(); };
    };

    QString reason;
    // A nonzero errno from the callback aborts the write and becomes the reason.
    EXPECT_FALSE(fw::WriteFileSafely(target, [](fw::BinaryStream&) { return EACCES; }, &reason));
    EXPECT_EQ(reason, "Permission denied");
    fw::IOFaults::FailSync(1);
    EXPECT_FALSE(fw::WriteFileSafely(target, fill("new"), &reason));
    EXPECT_EQ(reason, "Input/output error");
    EXPECT_EQ(readFile(target.NativePath()), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"target"});

    // Every write and sync is seen by the observer, the bytes as written.
    QList<fw::IOEvent::Kind> seen;
    fw::IOFaults::SetObserver([&seen](const fw::IOEvent& e) { seen << e.kind; });
    // One successful safe write is seen as exactly one write and one sync, and the 0640 argument
    // becomes the target's permission bits.
    EXPECT_TRUE(fw::WriteFileSafely(target, fill("new"), nullptr, 0640));
    fw::IOFaults::SetObserver(nullptr);
    EXPECT_EQ(seen, (QList<fw::IOEvent::Kind>{fw::IOEvent::Write, fw::IOEvent::Sync}));
    EXPECT_EQ(readFile(target.NativePath()), "new");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(target.NativePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"target"});
}

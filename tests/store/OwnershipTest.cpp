// One document at a time owns a block file: a second one, in this process
// or another, writes nothing to it; and where locks do not work, a commit
// that would land on another program's changes is refused.
#include "StoreFixtures.h"

#include "fw/core/BinaryStream.h"
#include "store/Journal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace storetest;

namespace {

QString journalOf(const QString& path)
{
    return Journal::FileFor(fw::FolderItem(path)).NativePath();
}

QString inUse(const QString& name)
{
    return name + QStringLiteral(" is open in another copy of Horavel.");
}

QString refused(const QString& path, const QString& why)
{
    return QStringLiteral("Horavel could not write to the file ") + path + QStringLiteral(": ") + why;
}

// A pipe that a forked child and its parent wait on.
struct Signal {
    Signal() { EXPECT_EQ(::pipe(fds), 0); }
    ~Signal()
    {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    void raise() { EXPECT_EQ(::write(fds[1], "x", 1), 1); }
    bool wait()
    {
        char c;
        return ::read(fds[0], &c, 1) == 1;
    }
    int fds[2] = {-1, -1};
};

int exitCodeOf(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Whether some process waits for a lock of the file with that inode, as
// /proc/locks shows it ("-> FLOCK ... <pid> <major>:<minor>:<inode> ...").
bool someoneWaitsForLockOf(quint64 inode)
{
    const QString suffix = QStringLiteral(":") + QString::number(inode);
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QStringList fields = QString::fromLatin1(line).split(' ', Qt::SkipEmptyParts);
        if (fields.size() > 6 && fields[1] == "->" && fields[6].endsWith(suffix))
            return true;
    }
    return false;
}

} // namespace

TEST(OneOwner, ASecondDocumentOnTheFileIsRefusedAndWritesNothing)
{
    FixtureFile file;
    const QString& path = file.path;
    bool ok = false;
    auto first = openDocument(path, &ok);
    ASSERT_TRUE(ok);
    auto r = first->Record("TIME", 1001);
    r->Value = 5;
    ASSERT_TRUE(r->DoCommit());
    // What a kill during the owner's safe write leaves is the owner's.
    writeFile(file.dir.file("data.tmp-a1B2c3"), "x");
    const QByteArray bytes = readFile(path);
    const QByteArray journal = readFile(journalOf(path));

    hrvtest::RecordedMessages messages;
    bool secondOk = true;
    auto second = openDocument(path, &secondOk);
    EXPECT_FALSE(secondOk);
    EXPECT_EQ(messages.texts, QStringList{inUse("data")});
    EXPECT_FALSE(second->BadVersion);
    EXPECT_EQ(second->Header, nullptr);
    EXPECT_EQ(readFile(path), bytes);
    EXPECT_EQ(readFile(journalOf(path)), journal);
    EXPECT_TRUE(QFile::exists(file.dir.file("data.tmp-a1B2c3")));
    second.reset();

    // The owner goes on; once it has closed, the file opens again.
    r->Value = 6;
    EXPECT_TRUE(r->DoCommit());
    first->Close();
    messages.texts.clear();
    auto third = openDocument(path, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(third->Record("TIME", 1001)->Value, 6);
}

TEST(OneOwner, AnotherProcessHoldingTheFileKeepsThisOneOut)
{
    FixtureFile file;
    const QString& path = file.path;
    Signal opened, done;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        hrvtest::RecordedMessages quiet;
        bool ok = false;
        auto doc = openDocument(path, &ok);
        opened.raise();
        if (!ok || !done.wait())
            ::_exit(2);
        auto r = doc->NewRecord();
        r->Value = 321;
        ::_exit(r->DoCommit() ? 0 : 1);
    }
    ASSERT_TRUE(opened.wait());
    const QByteArray bytes = readFile(path);
    hrvtest::RecordedMessages messages;
    bool ok = true;
    openDocument(path, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(messages.texts, QStringList{inUse("data")});
    EXPECT_EQ(readFile(path), bytes);
    done.raise();
    EXPECT_EQ(exitCodeOf(child), 0);

    // The holder has gone: its record is there and the file is free.
    messages.texts.clear();
    auto doc = openDocument(path, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(doc->count("TIME"), 4);
    EXPECT_TRUE(messages.texts.isEmpty());
}

// Two processes told to start at once, each committing new records: one
// may be kept out, but every record that either saved is in the file, and
// the file reads without damage.
TEST(OneOwner, TwoCommittingProcessesLoseNothing)
{
    FixtureFile file;
    const QString& path = file.path;
    constexpr int kCommits = 60;
    Signal ready, go;
    std::vector<pid_t> children;
    std::fflush(nullptr);
    for (int c = 0; c < 2; ++c) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            hrvtest::RecordedMessages quiet;
            ready.raise();
            if (!go.wait())
                ::_exit(3);
            bool ok = false;
            auto doc = openDocument(path, &ok);
            if (!ok)
                ::_exit(2); // kept out
            for (int i = 0; i < kCommits; ++i) {
                auto r = doc->NewRecord();
                r->Value = 1000 * (c + 1) + i;
                if (!r->DoCommit())
                    ::_exit(1);
            }
            doc->Close();
            ::_exit(0);
        }
        children.push_back(child);
    }
    ASSERT_TRUE(ready.wait());
    ASSERT_TRUE(ready.wait());
    go.raise();
    go.raise();
    int saved = 0;
    for (pid_t child : children) {
        const int code = exitCodeOf(child);
        EXPECT_TRUE(code == 0 || code == 2) << code;
        if (code == 0)
            saved += kCommits;
    }
    EXPECT_GE(saved, kCommits);
    hrvtest::RecordedMessages messages;
    bool ok = false;
    auto doc = openDocument(path, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    EXPECT_EQ(doc->count("TIME"), 3 + saved);
    EXPECT_EQ(fw::FolderItem(path).Length(), fixture().size() + saved * 72);
}

// Where the file system refuses locks (ENOLCK, as NFS without a lock
// daemon), the file opens as before; the length the document last left
// tells it that another program has written since.
TEST(OneOwner, WithoutLocksACommitAfterAnotherProgramsIsRefused)
{
    FaultGuard guard;
    FixtureFile file;
    const QString& path = file.path;
    fw::IOFaults::FailLocks(ENOLCK);
    hrvtest::RecordedMessages messages;
    bool okA = false, okB = false;
    auto a = openDocument(path, &okA);
    auto b = openDocument(path, &okB);
    ASSERT_TRUE(okA && okB);
    EXPECT_TRUE(messages.texts.isEmpty());

    auto added = a->NewRecord();
    added->Value = 1;
    ASSERT_TRUE(added->DoCommit());
    const QByteArray bytes = readFile(path);

    auto late = b->NewRecord();
    late->Value = 2;
    EXPECT_FALSE(late->DoCommit());
    EXPECT_EQ(late->Pointer, HRVBlock::kUnset);
    auto edited = b->Record("TIME", 1001);
    edited->Value = 3;
    EXPECT_FALSE(edited->DoCommit());
    EXPECT_EQ(messages.texts,
              QStringList({refused(path, "it was changed by another program"),
                           refused(path, "it was changed by another program")}));
    EXPECT_EQ(readFile(path), bytes);
    EXPECT_TRUE(edited->isChanged());
}

TEST(OneOwner, ACommitIsRefusedWhenThePathNoLongerNamesTheFile)
{
    FixtureFile file;
    const QString& path = file.path;
    auto doc = openDocument(path);
    // Another program puts a copy in its place (made first, so it has an
    // inode of its own).
    writeFile(path + ".new", fixture());
    ASSERT_EQ(::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()), 0);
    hrvtest::RecordedMessages messages;
    auto r = doc->Record("TIME", 1001);
    r->Value = 77;
    EXPECT_FALSE(r->DoCommit());
    EXPECT_EQ(messages.texts, QStringList{refused(path, "it was moved or replaced by another program")});
    EXPECT_EQ(readFile(path), fixture());
}

// The path is checked under the journal's lock: a file another program put
// in its place while holding that lock, with the commit waiting for it, is
// found.
TEST(OneOwner, AFileReplacedWhileTheCommitWaitsForTheJournalIsFound)
{
    FixtureFile file;
    const QString& path = file.path;
    auto doc = openDocument(path);
    auto r = doc->Record("TIME", 1001);
    r->Value = 76;
    ASSERT_TRUE(r->DoCommit()); // makes the journal
    writeFile(path + ".new", fixture());
    quint64 device = 0, inode = 0;
    ASSERT_TRUE(fw::PathIdentity(QFile::encodeName(journalOf(path)), device, inode));

    Signal locked;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(QFile::encodeName(journalOf(path)).constData(), O_RDWR);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            _exit(2);
        locked.raise();
        // Until the commit waits for the lock, within ten seconds.
        for (int waited = 0; !someoneWaitsForLockOf(inode); ++waited) {
            if (waited == 10000)
                _exit(3);
            ::usleep(1000);
        }
        if (::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()) != 0)
            _exit(4);
        _exit(0); // the lock goes with the process
    }
    ASSERT_TRUE(locked.wait());
    hrvtest::RecordedMessages messages;
    r->Value = 77;
    EXPECT_FALSE(r->DoCommit());
    EXPECT_EQ(exitCodeOf(child), 0);
    EXPECT_EQ(messages.texts, QStringList{refused(path, "it was moved or replaced by another program")});
    EXPECT_EQ(readFile(path), fixture());
}

// The lock belongs to the open file description (flock): closing another
// descriptor of the file in the same process, as a classic fcntl lock
// would, does not drop it.
TEST(OneOwner, TheLockSurvivesAnotherDescriptorOfTheFileBeingClosed)
{
    FixtureFile file;
    const QString& path = file.path;
    auto first = openDocument(path);
    {
        QFile other(path);
        ASSERT_TRUE(other.open(QIODevice::ReadOnly));
        other.readAll();
    }
    hrvtest::RecordedMessages messages;
    bool ok = true;
    openDocument(path, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(messages.texts, QStringList{inUse("data")});
}

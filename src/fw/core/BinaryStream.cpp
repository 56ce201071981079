/*
 * Wraps a POSIX descriptor with its own position and reads and writes with pread and pwrite at
 * that position, so the descriptor's offset is never relied on. Every stream in the process shares
 * one fault plan that numbers writes and syncs, so tests arming IOFaults can make chosen
 * operations fail or stop short, and one global observer that receives every write, sync and
 * length change. File size, identity and mode come from statx asking only for the fields needed,
 * with stat as the fallback when statx is missing. Open, pread, pwrite, ftruncate and flock are
 * retried after EINTR.
 */
#include "fw/core/BinaryStream.h"

#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {
namespace {

// The device, inode and size of a file (and, when asked, its type and
// permission bits) without asking for its timestamps: once a program has
// asked for a file's times, the kernel stamps its next change with a
// fine-grained time, and on some file systems every sync then writes the
// file's metadata as well (a commit's two syncs became three or four
// writes). dirfd and path as for statx(2).
bool identityOf(int dirfd, const char* path, int flags, quint64& device, quint64& inode, qint64* size,
                int* mode = nullptr)
{
    struct statx sx;
    // The mask never includes a timestamp; type and mode are asked for only when a mode pointer is
    // given.
    const unsigned int mask = STATX_INO | STATX_SIZE | (mode ? STATX_TYPE | STATX_MODE : 0);
    if (::statx(dirfd, path, flags, mask, &sx) == 0) {
        // The major number fills the high 32 bits and the minor the low 32, so major 8, minor 1
        // gives 0x0000000800000001.
        device = (quint64(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
        inode = sx.stx_ino;
        if (size)
            *size = qint64(sx.stx_size);
        if (mode)
            *mode = int(sx.stx_mode);
        return true;
    }
    // Only a missing statx (ENOSYS) falls back to stat; any other failure returns false with errno
    // as statx left it.
    if (errno != ENOSYS)
        return false;
    struct stat st;
    // An empty path means the descriptor itself, as AT_EMPTY_PATH does for statx, so fstat is used
    // on dirfd.
    const int rc = path[0] ? ::stat(path, &st) : ::fstat(dirfd, &st);
    if (rc != 0)
        return false;
    device = quint64(st.st_dev);
    inode = quint64(st.st_ino);
    if (size)
        *size = qint64(st.st_size);
    if (mode)
        *mode = int(st.st_mode);
    return true;
}

// pread that goes on after a signal: bytes read, 0 at the end, -1 on error.
ssize_t preadSome(int fd, char* into, qint64 count, qint64 offset)
{
    for (;;) {
        const ssize_t n = ::pread(fd, into, size_t(count), off_t(offset));
        // An interrupted read is retried at the same offset; pread does not move the descriptor's
        // offset.
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Operation numbers count up over the process's life until Reset. An At of 0 turns a fault off,
// and At through Last is the inclusive range of failing operations.
struct FaultPlan {
    int writesSeen = 0;
    int syncsSeen = 0;
    int failWriteAt = 0;
    int failWriteLast = 0;
    int failWriteErr = 0;
    int shortWriteAt = 0;
    qint64 shortWriteBytes = 0;
    int failSyncAt = 0;
    int failSyncLast = 0;
    int failSyncErr = 0;
    int failLockErr = 0;
    int failWriteOpenErr = 0;
    bool failCreatingOnly = false;
};

FaultPlan gFaults;
std::function<void(const IOEvent&)> gObserver;

void notify(IOEvent::Kind kind, const QString& path, qint64 offset, const char* bytes, qint64 length)
{
    if (!gObserver)
        return;
    IOEvent event;
    event.kind = kind;
    event.path = path;
    event.offset = offset;
    // Only a write carries bytes, and only the part that reached the file.
    if (length > 0)
        event.bytes = QByteArray(bytes, length);
    gObserver(event);
}

} // namespace

void IOFaults::FailWrite(int n, int err, int times)
{
    // With 10 writes seen, FailWrite(3, ENOSPC, 2) fails writes 13 and 14; a times below 1 counts
    // as 1.
    gFaults.failWriteAt = n > 0 ? gFaults.writesSeen + n : 0;
    gFaults.failWriteLast = n > 0 ? gFaults.failWriteAt + qMax(times, 1) - 1 : 0;
    gFaults.failWriteErr = err;
}

void IOFaults::ShortWrite(int n, qint64 bytesWritten)
{
    // With 5 writes seen, ShortWrite(1, 100) cuts write 6 to at most 100 bytes and then reports
    // ENOSPC.
    gFaults.shortWriteAt = n > 0 ? gFaults.writesSeen + n : 0;
    gFaults.shortWriteBytes = bytesWritten;
}

void IOFaults::FailSync(int n, int err, int times)
{
    gFaults.failSyncAt = n > 0 ? gFaults.syncsSeen + n : 0;
    gFaults.failSyncLast = n > 0 ? gFaults.failSyncAt + qMax(times, 1) - 1 : 0;
    gFaults.failSyncErr = err;
}

void IOFaults::FailLocks(int err)
{
    gFaults.failLockErr = err;
}

void IOFaults::FailWriteOpens(int err, bool creatingOnly)
{
    gFaults.failWriteOpenErr = err;
    gFaults.failCreatingOnly = creatingOnly;
}

void IOFaults::Reset()
{
    // This also zeroes writesSeen and syncsSeen, so the next write is number 1 again.
    gFaults = FaultPlan();
    gObserver = nullptr;
}

void IOFaults::SetObserver(std::function<void(const IOEvent&)> observer)
{
    gObserver = std::move(observer);
}

int IOFaults::WritesSeen()
{
    return gFaults.writesSeen;
}

int IOFaults::SyncsSeen()
{
    return gFaults.syncsSeen;
}

int OpenDescriptor(const QByteArray& path, int flags, int mode)
{
    // O_CREAT counts as writing even with O_RDONLY.
    const bool writing = (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT);
    if (gFaults.failWriteOpenErr && writing) {
        // Creating-only faults spare a file that is already there.
        struct stat st;
        // With creatingOnly, the fault applies only when O_CREAT is given and stat finds no file
        // at path.
        if (!gFaults.failCreatingOnly || ((flags & O_CREAT) && ::stat(path.constData(), &st) != 0)) {
            errno = gFaults.failWriteOpenErr;
            return -1;
        }
    }
    for (;;) {
        const int fd = ::open(path.constData(), flags | O_CLOEXEC, mode_t(mode));
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

int MakeTemporary(QByteArray& pathTemplate)
{
    // Any write-open fault refuses temporary files, creating-only or not, since mkostemp always
    // makes a new file; mkostemp writes the chosen name into pathTemplate in place.
    if (gFaults.failWriteOpenErr) {
        errno = gFaults.failWriteOpenErr;
        return -1;
    }
    return ::mkostemp(pathTemplate.data(), O_CLOEXEC);
}

BinaryStream::BinaryStream(int fd, bool writable, const QString& path)
    : mFd(fd), mWritable(writable), mPath(path)
{
}

BinaryStream::~BinaryStream()
{
    // An error from close is ignored here; Close reports it.
    if (mFd >= 0)
        ::close(mFd);
}

bool BinaryStream::fail(int err)
{
    mErrno = err;
    return false;
}

QString BinaryStream::LastError() const
{
    // mErrno is not cleared by a later success, so this shows the most recent failure.
    return mErrno ? QString::fromLocal8Bit(std::strerror(mErrno)) : QString();
}

void BinaryStream::setPosition(qint64 position)
{
    // A position past the end is kept: reads there return nothing, and a write there leaves a gap
    // before it.
    mPos = position < 0 ? 0 : position;
}

bool BinaryStream::Identity(quint64& device, quint64& inode) const
{
    // AT_EMPTY_PATH with an empty path makes statx describe mFd itself.
    return mFd >= 0 && identityOf(mFd, "", AT_EMPTY_PATH, device, inode, nullptr);
}

int BinaryStream::Mode() const
{
    quint64 device = 0, inode = 0;
    int mode = -1;
    if (mFd < 0 || !identityOf(mFd, "", AT_EMPTY_PATH, device, inode, nullptr, &mode))
        return -1;
    return mode;
}

bool PathIdentity(const QByteArray& path, quint64& device, quint64& inode)
{
    return identityOf(AT_FDCWD, path.constData(), 0, device, inode, nullptr);
}

namespace {

int flockWith(int fd, int operation)
{
    // Injected faults hit only the taking of a lock; unlocking always goes to flock.
    if (gFaults.failLockErr && !(operation & LOCK_UN))
        return gFaults.failLockErr;
    // The error is returned as a value, and a wait interrupted by a signal is restarted.
    while (::flock(fd, operation) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

} // namespace

int BinaryStream::TryLock(bool exclusive)
{
    if (mFd < 0)
        return EBADF;
    // With LOCK_NB, a lock held elsewhere answers EWOULDBLOCK at once.
    return flockWith(mFd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
}

int BinaryStream::Lock(bool exclusive)
{
    if (mFd < 0)
        return EBADF;
    return flockWith(mFd, exclusive ? LOCK_EX : LOCK_SH);
}

void BinaryStream::Unlock()
{
    if (mFd >= 0)
        flockWith(mFd, LOCK_UN);
}

qint64 BinaryStream::NextData(qint64 from) const
{
    const qint64 length = Length();
    // From 120 on a 100-byte file this returns 120.
    if (from >= length)
        return qMax<qint64>(from, length);
    // SEEK_DATA moves the descriptor's offset, but mPos is not touched and no read or write uses
    // that offset.
    const off_t at = ::lseek(mFd, off_t(from), SEEK_DATA);
    if (at >= 0)
        return qMin<qint64>(at, length);
    // ENXIO: nothing but a hole up to the end; anything else: no holes.
    return errno == ENXIO ? length : from;
}

qint64 BinaryStream::NextHole(qint64 from) const
{
    const qint64 length = Length();
    if (from >= length)
        return qMax<qint64>(from, length);
    const off_t at = ::lseek(mFd, off_t(from), SEEK_HOLE);
    // A failed SEEK_HOLE treats everything up to the length as data; the answer is kept between
    // from and the length.
    return at >= 0 ? qMin<qint64>(qMax<qint64>(at, from), length) : length;
}

qint64 BinaryStream::Length() const
{
    quint64 device = 0, inode = 0;
    qint64 size = -1;
    // The length is looked up on each call, so it follows changes made through other descriptors.
    if (mFd < 0 || !identityOf(mFd, "", AT_EMPTY_PATH, device, inode, &size))
        return -1;
    return size;
}

bool BinaryStream::EndOfFile() const
{
    const qint64 length = Length();
    // A length that cannot be read counts as the end of the file.
    return length < 0 || mPos >= length;
}

QByteArray BinaryStream::Read(qint64 count)
{
    QByteArray out;
    if (mFd < 0 || count <= 0)
        return out;
    const qint64 length = Length();
    // For 10 bytes asked at position 95 of a 100-byte file, count becomes 5; at or past the end it
    // becomes 0.
    if (length >= 0 && count > length - mPos)
        count = qMax<qint64>(0, length - mPos);
    out.resize(count);
    qint64 got = 0;
    while (got < count) {
        const ssize_t n = preadSome(mFd, out.data() + got, count - got, mPos + got);
        // On an error, the bytes read so far are kept and the position still moves past them.
        if (n < 0) {
            fail(errno);
            break;
        }
        // 0 means the file ended before count bytes, for example because it shrank after Length.
        if (n == 0)
            break;
        got += n;
    }
    out.truncate(got);
    mPos += got;
    return out;
}

// Unlike Read, this does not consult Length. On an error the position does not move, even if some
// bytes arrived.
qint64 BinaryStream::ReadInto(char* into, qint64 count)
{
    if (mFd < 0) {
        fail(EBADF);
        return -1;
    }
    qint64 got = 0;
    while (got < count) {
        const ssize_t n = preadSome(mFd, into + got, count - got, mPos + got);
        if (n < 0) {
            fail(errno);
            return -1;
        }
        if (n == 0)
            break;
        got += n;
    }
    mPos += got;
    return got;
}

qint32 BinaryStream::ReadInt32()
{
    const QByteArray bytes = Read(4);
    // The position has still moved past any bytes read.
    if (bytes.size() < 4)
        return 0;
    return qFromLittleEndian<qint32>(bytes.constData());
}

bool BinaryStream::ReadAll(QByteArray& into)
{
    into.clear();
    if (mFd < 0)
        return fail(EBADF);
    const qint64 length = Length();
    if (length < 0)
        return fail(errno);
    // One read of the whole file; a file that grew meanwhile is read on.
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got < bytes.size()) {
            const ssize_t n = preadSome(mFd, bytes.data() + got, bytes.size() - got, got);
            if (n < 0)
                return fail(errno);
            if (n == 0)
                break;
            got += n;
            continue;
        }
        // Once the buffer is full, a one-byte probe checks whether the file grew; if a byte comes
        // back, the buffer grows by 65536 bytes and filling resumes.
        char probe;
        const ssize_t n = preadSome(mFd, &probe, 1, got);
        if (n < 0)
            return fail(errno);
        if (n == 0)
            break;
        bytes.resize(bytes.size() + 65536);
        bytes[got] = probe;
        got += 1;
    }
    bytes.truncate(got);
    into = std::move(bytes);
    // The position is set from the read, which began at offset 0 whatever the position was.
    mPos = got;
    return true;
}

bool BinaryStream::Write(const char* bytes, qint64 length)
{
    if (mFd < 0 || !mWritable)
        return fail(EBADF);
    if (length <= 0)
        return true;
    // Every non-empty write on an open, writable stream is counted, including ones that then fail
    // on the disk.
    const int number = ++gFaults.writesSeen;
    if (gFaults.failWriteAt && number >= gFaults.failWriteAt && number <= gFaults.failWriteLast)
        return fail(gFaults.failWriteErr);
    qint64 limit = length;
    bool shortFault = false;
    if (number == gFaults.shortWriteAt) {
        // The bytes up to the limit really reach the file, and ENOSPC is reported afterwards.
        limit = qBound<qint64>(0, gFaults.shortWriteBytes, length);
        shortFault = true;
    }
    qint64 done = 0;
    while (done < limit) {
        // A partial pwrite loops for the rest at mPos + done.
        const ssize_t n = ::pwrite(mFd, bytes + done, size_t(limit - done), off_t(mPos + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            // The observer still sees the bytes already written, and the position moves past them
            // before the failure is returned.
            notify(IOEvent::Write, mPath, mPos, bytes, done);
            mPos += done;
            return fail(err);
        }
        // A pwrite that writes nothing is reported as a full disk.
        if (n == 0) {
            notify(IOEvent::Write, mPath, mPos, bytes, done);
            mPos += done;
            return fail(ENOSPC);
        }
        done += n;
    }
    notify(IOEvent::Write, mPath, mPos, bytes, done);
    mPos += done;
    if (shortFault)
        return fail(ENOSPC);
    return true;
}

bool BinaryStream::Write(const QByteArray& bytes)
{
    return Write(bytes.constData(), bytes.size());
}

bool BinaryStream::WriteInt32(qint32 value)
{
    char buf[4];
    qToLittleEndian<qint32>(value, buf);
    // Least significant byte first, so 1 is written as 01 00 00 00.
    return Write(buf, 4);
}

bool BinaryStream::SetLength(qint64 length)
{
    if (mFd < 0 || !mWritable)
        return fail(EBADF);
    // mPos is left where it was, even past a new, shorter end.
    while (::ftruncate(mFd, off_t(length)) != 0) {
        if (errno != EINTR)
            return fail(errno);
    }
    notify(IOEvent::SetLength, mPath, length, nullptr, 0);
    return true;
}

bool BinaryStream::Sync()
{
    if (mFd < 0)
        return fail(EBADF);
    // A sync is counted before the fault check, so a failed sync still uses up its number.
    const int number = ++gFaults.syncsSeen;
    if (gFaults.failSyncAt && number >= gFaults.failSyncAt && number <= gFaults.failSyncLast)
        return fail(gFaults.failSyncErr);
    // fdatasync flushes the data and only the metadata needed to read it back, such as the size.
    if (::fdatasync(mFd) != 0)
        return fail(errno);
    notify(IOEvent::Sync, mPath, 0, nullptr, 0);
    return true;
}

bool BinaryStream::Close()
{
    if (mFd < 0)
        return fail(EBADF);
    const int fd = mFd;
    // mFd is cleared before close, so the destructor never closes this number again, even when
    // close fails.
    mFd = -1;
    if (::close(fd) != 0)
        return fail(errno);
    return true;
}

} // namespace fw

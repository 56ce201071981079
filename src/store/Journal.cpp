#include "store/Journal.h"

#include "fw/core/SafeFileWrite.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMagic[4] = {'H', 'r', 'J', 'n'};
constexpr quint32 kFormat = 1;
// magic, format, device, inode, offset, prior length, old size, new size
constexpr qint64 kHead = 4 + 4 + 8 + 8 + 8 + 8 + 4 + 4;
constexpr qint64 kSum = 8;

QString errorText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

quint64 checksum(const char* p, qint64 n)
{
    // FNV-1a, 64 bits: enough to tell a torn record from a whole one.
    quint64 h = 1469598103934665603ULL;
    for (qint64 i = 0; i < n; ++i) {
        h ^= quint8(p[i]);
        h *= 1099511628211ULL;
    }
    return h;
}

// Whether a piece of a rewritten span holds what a write and an undo of it
// could have left: old bytes, then new ones, then old ones again (each part
// may be empty; a write cut inside the piece leaves new, then old; an undo
// cut inside it, old, then new, then old).
bool oldNewOld(const char* got, const char* oldBytes, const char* newBytes, qint64 n)
{
    qint64 first = 0;
    while (first < n && got[first] == oldBytes[first])
        ++first;
    qint64 last = n;
    while (last > first && got[last - 1] == oldBytes[last - 1])
        --last;
    for (qint64 t = first; t < last; ++t)
        if (got[t] != newBytes[t])
            return false;
    return true;
}

// The same for a piece of an append: new bytes up to some point, then the
// zeros of space not yet written.
bool newThenZeros(const char* got, const char* newBytes, qint64 n)
{
    qint64 t = 0;
    while (t < n && got[t] == newBytes[t])
        ++t;
    for (; t < n; ++t)
        if (got[t] != 0)
            return false;
    return true;
}

bool readAt(fw::BinaryStream& s, qint64 offset, char* into, qint64 count)
{
    s.setPosition(offset);
    return s.ReadInto(into, count) == count;
}

bool sameFile(const QString& path, quint64 device, quint64 inode)
{
    quint64 d = 0, i = 0;
    return fw::PathIdentity(QFile::encodeName(path), d, i) && d == device && i == inode;
}

} // namespace

Journal::Journal(const fw::FolderItem& dataFile)
    : mFile(FileFor(dataFile)), mPath(mFile.NativePath())
{
}

Journal::~Journal()
{
    End();
}

fw::FolderItem Journal::FileFor(const fw::FolderItem& dataFile)
{
    return fw::FolderItem(dataFile.NativePath() + QStringLiteral("-journal"));
}

void Journal::Remove(const fw::FolderItem& dataFile)
{
    const fw::FolderItem file = FileFor(dataFile);
    if (file.Exists())
        file.Delete();
}

bool Journal::Hold(QString* reason)
{
    // The journal held is used while its name still leads to it; one
    // removed or replaced meanwhile would not be found after a power cut.
    if (mStream && mStream->isWritable() && sameFile(mPath, mDevice, mInode))
        return true;
    End();
    mStream.reset();
    const QByteArray path = QFile::encodeName(mPath);
    const auto told = [this, reason](const char* what) {
        if (reason)
            *reason = QStringLiteral("could not %1 %2 in %3: %4")
                          .arg(QLatin1String(what), mFile.Name(), mFile.Parent().NativePath(), errorText(errno));
        return false;
    };
    bool made = false;
    int fd = fw::OpenDescriptor(path, O_RDWR);
    if (fd < 0 && errno == ENOENT) {
        fd = fw::OpenDescriptor(path, O_RDWR | O_CREAT | O_EXCL);
        made = fd >= 0;
        if (fd < 0 && errno != EEXIST)
            return told("create");
        if (fd < 0)
            fd = fw::OpenDescriptor(path, O_RDWR);
    }
    if (fd < 0)
        return told("open");
    if (made)
        fw::SyncFolder(mFile.Parent());
    mStream = std::make_unique<fw::BinaryStream>(fd, true, mPath);
    mStream->Identity(mDevice, mInode);
    return true;
}

bool Journal::Begin(QString* reason)
{
    if (!Hold(reason))
        return false;
    // Where locks are refused (ENOLCK and the like) the write goes on
    // unlocked, as the data file does; the length check still holds.
    mLocked = mStream->Lock(true) == 0;
    return true;
}

void Journal::End()
{
    if (mLocked && mStream)
        mStream->Unlock();
    mLocked = false;
}

Journal::Outcome Journal::Write(fw::BinaryStream& data, qint64 offset, const QByteArray& before,
                                const QByteArray& after, QString* reason)
{
    const auto fail = [reason](const QString& why, Outcome outcome = Outcome::Undone) {
        if (reason)
            *reason = why;
        return outcome;
    };
    if (!mStream || !mStream->isWritable())
        return fail(errorText(EBADF), Outcome::NotJournaled);
    quint64 device = 0, inode = 0;
    if (!data.Identity(device, inode))
        return fail(errorText(errno));
    const qint64 prior = data.Length();
    if (prior < 0)
        return fail(errorText(errno));

    QByteArray record(kHead + before.size() + after.size() + kSum, Qt::Uninitialized);
    char* p = record.data();
    std::memcpy(p, kMagic, 4);
    qToLittleEndian<quint32>(kFormat, p + 4);
    qToLittleEndian<quint64>(device, p + 8);
    qToLittleEndian<quint64>(inode, p + 16);
    qToLittleEndian<qint64>(offset, p + 24);
    qToLittleEndian<qint64>(prior, p + 32);
    qToLittleEndian<quint32>(quint32(before.size()), p + 40);
    qToLittleEndian<quint32>(quint32(after.size()), p + 44);
    std::memcpy(p + kHead, before.constData(), size_t(before.size()));
    std::memcpy(p + kHead + before.size(), after.constData(), size_t(after.size()));
    const qint64 body = record.size() - kSum;
    qToLittleEndian<quint64>(checksum(p, body), p + body);

    fw::BinaryStream& j = *mStream;
    j.setPosition(0);
    if (!j.Write(record) || !j.Sync())
        return fail(j.LastError(), Outcome::NotJournaled);
    mRecord = true;

    data.setPosition(offset);
    if (data.Write(after) && data.Sync())
        return Outcome::Written;
    fail(data.LastError());
    // Put the file back as it was: cut an append off, restore the old bytes
    // of a rewrite; once more if that fails. Should both fail, the record
    // still holds them for the next opening.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool undone = false;
        if (before.isEmpty()) {
            undone = data.SetLength(prior);
        } else {
            data.setPosition(offset);
            undone = data.Write(before);
        }
        if (undone && data.Sync())
            return Outcome::Undone;
    }
    return Outcome::Kept;
}

Journal::Finding Journal::Examine(fw::BinaryStream& data)
{
    Finding none;
    if (!mStream) {
        // Reading the record needs no write access.
        const QByteArray path = QFile::encodeName(mPath);
        bool writable = true;
        int fd = fw::OpenDescriptor(path, O_RDWR);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            writable = false;
            fd = fw::OpenDescriptor(path, O_RDONLY);
        }
        if (fd < 0)
            return none;
        mStream = std::make_unique<fw::BinaryStream>(fd, writable, mPath);
        mStream->Identity(mDevice, mInode);
    }
    // Held until End, so that where the data file cannot be locked no
    // other program's write is taken for a torn one while it runs (NFS
    // locks a read-only descriptor only shared).
    int err = mStream->Lock(true);
    if (err == EBADF)
        err = mStream->Lock(false);
    mLocked = err == 0;

    fw::BinaryStream& j = *mStream;
    const qint64 journalLength = j.Length();
    char head[kHead];
    if (journalLength < kHead + kSum || !readAt(j, 0, head, kHead) || std::memcmp(head, kMagic, 4) != 0
        || qFromLittleEndian<quint32>(head + 4) != kFormat)
        return none;
    const qint64 offset = qFromLittleEndian<qint64>(head + 24);
    const qint64 prior = qFromLittleEndian<qint64>(head + 32);
    const qint64 oldSize = qFromLittleEndian<quint32>(head + 40);
    const qint64 newSize = qFromLittleEndian<quint32>(head + 44);
    // Sizes are checked against the journal before anything is allocated.
    if (oldSize + newSize > journalLength - kHead - kSum || offset < 0 || prior < 0)
        return none;
    QByteArray record(kHead + oldSize + newSize + kSum, Qt::Uninitialized);
    if (!readAt(j, 0, record.data(), record.size()))
        return none;
    const qint64 body = record.size() - kSum;
    if (qFromLittleEndian<quint64>(record.constData() + body) != checksum(record.constData(), body))
        return none; // torn: the data file was not touched by its write
    const char* oldBytes = record.constData() + kHead;
    const char* newBytes = oldBytes + oldSize;

    const qint64 length = data.Length();
    Finding found;
    found.kind = Finding::Torn;
    found.offset = offset;
    if (oldSize == 0) {
        // An append: the file may have grown by any part of it.
        if (offset != prior || length < prior || length > prior + newSize)
            return none;
        if (length == prior) {
            found.kind = Finding::Resolved;
            return found;
        }
        const qint64 reached = length - prior;
        QByteArray span(reached, Qt::Uninitialized);
        if (!readAt(data, offset, span.data(), reached))
            return none;
        if (reached == newSize && std::memcmp(span.constData(), newBytes, size_t(newSize)) == 0) {
            found.kind = Finding::Resolved;
            return found;
        }
        for (qint64 at = offset; at < length;) {
            const qint64 end = qMin(length, (at / kPiece + 1) * kPiece);
            if (!newThenZeros(span.constData() + (at - offset), newBytes + (at - offset), end - at))
                return none;
            at = end;
        }
        found.length = prior;
        return found;
    }

    if (length != prior || oldSize != newSize || offset + oldSize > length)
        return none;
    QByteArray span(oldSize, Qt::Uninitialized);
    if (!readAt(data, offset, span.data(), oldSize))
        return none;
    if (std::memcmp(span.constData(), newBytes, size_t(newSize)) == 0
        || std::memcmp(span.constData(), oldBytes, size_t(oldSize)) == 0) {
        found.kind = Finding::Resolved;
        return found;
    }
    for (qint64 at = offset; at < offset + oldSize;) {
        const qint64 end = qMin(offset + oldSize, (at / kPiece + 1) * kPiece);
        const qint64 k = at - offset;
        if (!oldNewOld(span.constData() + k, oldBytes + k, newBytes + k, end - at))
            return none;
        at = end;
    }
    found.bytes = QByteArray(oldBytes, oldSize);
    return found;
}

bool Journal::Apply(fw::BinaryStream& data, const Finding& finding, QString* reason)
{
    bool done = false;
    if (finding.bytes.isEmpty()) {
        done = data.SetLength(finding.length);
    } else {
        data.setPosition(finding.offset);
        done = data.Write(finding.bytes);
    }
    done = done && data.Sync();
    if (!done && reason)
        *reason = data.LastError();
    return done;
}

bool Journal::Void()
{
    if (!mStream)
        return true;
    if (!mStream->isWritable()) {
        // Opened to read the record; writing it needs the journal open
        // for writing, which it may not be.
        const int fd = fw::OpenDescriptor(QFile::encodeName(mPath), O_RDWR);
        if (fd < 0)
            return false;
        const bool locked = mLocked;
        End();
        mStream = std::make_unique<fw::BinaryStream>(fd, true, mPath);
        mStream->Identity(mDevice, mInode);
        if (locked)
            mLocked = mStream->Lock(true) == 0;
    }
    static const char zeros[4] = {0, 0, 0, 0};
    mStream->setPosition(0);
    if (!mStream->Write(zeros, 4) || !mStream->Sync())
        return false;
    mRecord = false;
    return true;
}

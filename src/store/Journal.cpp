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
// One write: magic, format, device, inode, offset, prior length, old size,
// new size; the old bytes, the new ones, a checksum.
constexpr quint32 kFormat = 1;
constexpr qint64 kHead = 4 + 4 + 8 + 8 + 8 + 8 + 4 + 4;
// Several rewrites and a cut: magic, format, device, inode, prior length,
// the length to cut to (-1: none), the number of rewrites, the note's size;
// an offset and a size for each rewrite; its old and new bytes for each;
// the note; a checksum.
constexpr quint32 kAllFormat = 2;
constexpr qint64 kAllHead = 4 + 4 + 8 + 8 + 8 + 8 + 4 + 4;
constexpr qint64 kAllEntry = 8 + 4;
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

// A record as read back.
struct Journal::Record {
    qint64 prior = 0;
    qint64 cutTo = -1;
    std::vector<Change> changes;
    QByteArray note;
};

Journal::Outcome Journal::Write(fw::BinaryStream& data, qint64 offset, const QByteArray& before,
                                const QByteArray& after, QString* reason)
{
    return WriteAll(data, {Change{offset, before, after}}, -1, QByteArray(), reason);
}

Journal::Outcome Journal::WriteAll(fw::BinaryStream& data, const std::vector<Change>& changes, qint64 cutTo,
                                   const QByteArray& note, QString* reason)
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

    // One write alone keeps the first format, which earlier versions read.
    const bool one = changes.size() == 1 && cutTo < 0 && note.isEmpty();
    qint64 size = (one ? kHead : kAllHead + kAllEntry * qint64(changes.size())) + note.size() + kSum;
    for (const Change& c : changes)
        size += c.before.size() + c.after.size();
    QByteArray record(size, Qt::Uninitialized);
    char* p = record.data();
    std::memcpy(p, kMagic, 4);
    qToLittleEndian<quint32>(one ? kFormat : kAllFormat, p + 4);
    qToLittleEndian<quint64>(device, p + 8);
    qToLittleEndian<quint64>(inode, p + 16);
    if (one) {
        const Change& c = changes.front();
        qToLittleEndian<qint64>(c.offset, p + 24);
        qToLittleEndian<qint64>(prior, p + 32);
        qToLittleEndian<quint32>(quint32(c.before.size()), p + 40);
        qToLittleEndian<quint32>(quint32(c.after.size()), p + 44);
        p += kHead;
    } else {
        qToLittleEndian<qint64>(prior, p + 24);
        qToLittleEndian<qint64>(cutTo, p + 32);
        qToLittleEndian<quint32>(quint32(changes.size()), p + 40);
        qToLittleEndian<quint32>(quint32(note.size()), p + 44);
        p += kAllHead;
        for (const Change& c : changes) {
            qToLittleEndian<qint64>(c.offset, p);
            qToLittleEndian<quint32>(quint32(c.after.size()), p + 8);
            p += kAllEntry;
        }
    }
    for (const Change& c : changes) {
        std::memcpy(p, c.before.constData(), size_t(c.before.size()));
        std::memcpy(p + c.before.size(), c.after.constData(), size_t(c.after.size()));
        p += c.before.size() + c.after.size();
    }
    std::memcpy(p, note.constData(), size_t(note.size()));
    const qint64 body = record.size() - kSum;
    qToLittleEndian<quint64>(checksum(record.constData(), body), record.data() + body);

    fw::BinaryStream& j = *mStream;
    j.setPosition(0);
    if (!j.Write(record) || !j.Sync())
        return fail(j.LastError(), Outcome::NotJournaled);
    mRecord = true;
    mNoted = !note.isEmpty();

    bool written = true;
    for (const Change& c : changes) {
        data.setPosition(c.offset);
        if (!data.Write(c.after)) {
            written = false;
            break;
        }
    }
    if (written && data.Sync()) {
        if (cutTo < 0)
            return Outcome::Written;
        if (!data.SetLength(cutTo))
            fail(data.LastError());
        else if (data.Sync())
            return Outcome::Written;
        else
            return fail(data.LastError(), Outcome::Kept); // cut bytes cannot be put back
    } else {
        fail(data.LastError());
    }
    // Put the file back as it was: cut an append off, restore the old bytes
    // of a rewrite; once more if that fails. Should both fail, the record
    // still holds them for the next opening.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool undone = true;
        for (const Change& c : changes) {
            if (c.before.isEmpty()) {
                undone = undone && data.SetLength(prior);
            } else {
                data.setPosition(c.offset);
                undone = undone && data.Write(c.before);
            }
        }
        if (undone && data.Sync())
            return Outcome::Undone;
    }
    return Outcome::Kept;
}

bool Journal::readRecord(Record& record)
{
    fw::BinaryStream& j = *mStream;
    const qint64 journalLength = j.Length();
    char head[kHead];
    static_assert(kHead == kAllHead);
    if (journalLength < kHead + kSum || !readAt(j, 0, head, kHead) || std::memcmp(head, kMagic, 4) != 0)
        return false;
    const quint32 format = qFromLittleEndian<quint32>(head + 4);
    // Sizes are checked against the journal before anything is allocated.
    qint64 room = journalLength - kHead - kSum;
    qint64 tableSize = 0;
    std::vector<std::pair<qint64, qint64>> entries; // offset, old size; the new size follows
    qint64 newSize = 0;
    if (format == kFormat) {
        const qint64 offset = qFromLittleEndian<qint64>(head + 24);
        record.prior = qFromLittleEndian<qint64>(head + 32);
        entries.push_back({offset, qFromLittleEndian<quint32>(head + 40)});
        newSize = qFromLittleEndian<quint32>(head + 44);
        if (entries.front().second + newSize > room)
            return false;
    } else if (format == kAllFormat) {
        record.prior = qFromLittleEndian<qint64>(head + 24);
        record.cutTo = qFromLittleEndian<qint64>(head + 32);
        const qint64 count = qFromLittleEndian<quint32>(head + 40);
        const qint64 noteSize = qFromLittleEndian<quint32>(head + 44);
        tableSize = count * kAllEntry;
        if (tableSize + noteSize > room)
            return false;
        room -= tableSize + noteSize;
        QByteArray table(tableSize, Qt::Uninitialized);
        if (!readAt(j, kHead, table.data(), tableSize))
            return false;
        for (qint64 i = 0; i < count; ++i) {
            const char* e = table.constData() + i * kAllEntry;
            const qint64 size = qFromLittleEndian<quint32>(e + 8);
            if (2 * size > room || size == 0)
                return false;
            room -= 2 * size;
            entries.push_back({qFromLittleEndian<qint64>(e), size});
        }
        record.note.resize(noteSize);
    } else {
        return false;
    }
    if (record.prior < 0 || record.cutTo < -1)
        return false;
    qint64 size = kHead + tableSize + record.note.size() + kSum;
    for (const auto& [offset, oldSize] : entries) {
        if (offset < 0)
            return false;
        size += oldSize + (format == kFormat ? newSize : oldSize);
    }
    QByteArray bytes(size, Qt::Uninitialized);
    if (!readAt(j, 0, bytes.data(), bytes.size()))
        return false;
    const qint64 body = bytes.size() - kSum;
    if (qFromLittleEndian<quint64>(bytes.constData() + body) != checksum(bytes.constData(), body))
        return false; // torn: the data file was not touched by its write
    const char* p = bytes.constData() + kHead + tableSize;
    for (const auto& [offset, oldSize] : entries) {
        const qint64 afterSize = format == kFormat ? newSize : oldSize;
        record.changes.push_back(Change{offset, QByteArray(p, oldSize), QByteArray(p + oldSize, afterSize)});
        p += oldSize + afterSize;
    }
    std::memcpy(record.note.data(), p, size_t(record.note.size()));
    return true;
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

    Record record;
    if (!readRecord(record))
        return none;
    none.note = record.note;
    const qint64 length = data.Length();
    const qint64 prior = record.prior;
    Finding found = none;
    found.kind = Finding::Resolved;

    if (record.changes.size() == 1 && record.changes.front().before.isEmpty()) {
        // An append: the file may have grown by any part of it.
        const Change& c = record.changes.front();
        const qint64 newSize = c.after.size();
        if (c.offset != prior || length < prior || length > prior + newSize)
            return none;
        if (length == prior)
            return found;
        const qint64 reached = length - prior;
        QByteArray span(reached, Qt::Uninitialized);
        if (!readAt(data, c.offset, span.data(), reached))
            return none;
        if (reached == newSize && std::memcmp(span.constData(), c.after.constData(), size_t(newSize)) == 0)
            return found;
        for (qint64 at = c.offset; at < length;) {
            const qint64 end = qMin(length, (at / kPiece + 1) * kPiece);
            if (!newThenZeros(span.constData() + (at - c.offset), c.after.constData() + (at - c.offset), end - at))
                return none;
            at = end;
        }
        found.kind = Finding::Torn;
        found.length = prior;
        return found;
    }

    // Rewrites, and perhaps a cut after them: the cut made, all is whole.
    const bool cut = record.cutTo >= 0 && record.cutTo < prior;
    for (const Change& c : record.changes)
        if (c.before.size() != c.after.size() || c.before.isEmpty()
            || c.offset + c.before.size() > (cut ? record.cutTo : prior))
            return none;
    if (cut && length == record.cutTo)
        return found;
    if (length != prior)
        return none;
    bool allOld = true, allNew = true;
    for (const Change& c : record.changes) {
        const qint64 n = c.before.size();
        QByteArray span(n, Qt::Uninitialized);
        if (!readAt(data, c.offset, span.data(), n))
            return none;
        const bool isNew = std::memcmp(span.constData(), c.after.constData(), size_t(n)) == 0;
        const bool isOld = std::memcmp(span.constData(), c.before.constData(), size_t(n)) == 0;
        for (qint64 at = c.offset; !isNew && !isOld && at < c.offset + n;) {
            const qint64 end = qMin(c.offset + n, (at / kPiece + 1) * kPiece);
            const qint64 k = at - c.offset;
            if (!oldNewOld(span.constData() + k, c.before.constData() + k, c.after.constData() + k, end - at))
                return none;
            at = end;
        }
        allOld = allOld && isOld;
        allNew = allNew && isNew;
        if (!isOld)
            found.restore.push_back(Span{c.offset, c.before});
    }
    // Whole, or none of it reached the file; otherwise (also all but the
    // cut) the old bytes go back, so that none of it has.
    if (allOld || (allNew && !cut)) {
        found.restore.clear();
        return found;
    }
    found.kind = Finding::Torn;
    return found;
}

bool Journal::Apply(fw::BinaryStream& data, const Finding& finding, QString* reason)
{
    bool done = true;
    if (finding.restore.empty())
        done = data.SetLength(finding.length);
    for (const Span& span : finding.restore) {
        data.setPosition(span.offset);
        done = done && data.Write(span.bytes);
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
    mNoted = false;
    return true;
}

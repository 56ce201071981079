#include "store/Journal.h"

#include "fw/core/SafeFileWrite.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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

// An open journal holding its lock until it goes.
class LockedJournal {
public:
    // create: make the journal when missing (and sync its folder).
    LockedJournal(const fw::FolderItem& dataFile, bool create)
    {
        // The path is built directly: this runs before every write.
        const QString name = dataFile.NativePath() + QStringLiteral("-journal");
        const QByteArray path = QFile::encodeName(name);
        int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT && create) {
            fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0)
                fw::SyncFolder(dataFile.Parent());
            else if (errno == EEXIST)
                fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        }
        if (fd < 0) {
            mErr = errno;
            return;
        }
        while (::flock(fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                mErr = errno;
                ::close(fd);
                return;
            }
        }
        mStream = std::make_unique<fw::BinaryStream>(fd, true, name);
    }
    // Closing the descriptor drops the lock.
    ~LockedJournal() = default;

    fw::BinaryStream* stream() const { return mStream.get(); }
    int error() const { return mErr; }

private:
    std::unique_ptr<fw::BinaryStream> mStream;
    int mErr = 0;
};

// Whether a piece of the file holds what a write could have left there:
// the old bytes, the new ones, or new bytes up to some point and old ones
// after it (a write cut inside the piece). oldBytes null: zeros.
bool wholeOrCut(const char* got, const char* oldBytes, const char* newBytes, qint64 n)
{
    qint64 t = 0;
    while (t < n && got[t] == newBytes[t])
        ++t;
    for (; t < n; ++t)
        if (got[t] != (oldBytes ? oldBytes[t] : 0))
            return false;
    return true;
}

bool readAt(fw::BinaryStream& s, qint64 offset, char* into, qint64 count)
{
    s.setPosition(offset);
    return s.ReadInto(into, count) == count;
}

} // namespace

fw::FolderItem Journal::FileFor(const fw::FolderItem& dataFile)
{
    return fw::FolderItem(dataFile.NativePath() + QStringLiteral("-journal"));
}

bool Journal::Write(const fw::FolderItem& dataFile, fw::BinaryStream& data, qint64 offset, const QByteArray& before,
                    const QByteArray& after, QString* reason)
{
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    LockedJournal journal(dataFile, true);
    if (!journal.stream())
        return fail(errorText(journal.error()));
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

    fw::BinaryStream& j = *journal.stream();
    j.setPosition(0);
    if (!j.Write(record) || !j.Sync())
        return fail(j.LastError());

    data.setPosition(offset);
    if (data.Write(after) && data.Sync())
        return true;
    const QString why = data.LastError();
    // Put the file back as it was: cut an append off, restore the old bytes
    // of a rewrite. Should this fail too, the journal still holds them.
    if (before.isEmpty()) {
        data.SetLength(prior);
    } else {
        data.setPosition(offset);
        data.Write(before);
    }
    data.Sync();
    return fail(why);
}

void Journal::Recover(const fw::FolderItem& dataFile)
{
    if (!FileFor(dataFile).Exists())
        return;
    LockedJournal journal(dataFile, false);
    if (!journal.stream())
        return;
    fw::BinaryStream& j = *journal.stream();
    const qint64 journalLength = j.Length();
    char head[kHead];
    if (journalLength < kHead + kSum || !readAt(j, 0, head, kHead) || std::memcmp(head, kMagic, 4) != 0
        || qFromLittleEndian<quint32>(head + 4) != kFormat)
        return;
    const quint64 device = qFromLittleEndian<quint64>(head + 8);
    const quint64 inode = qFromLittleEndian<quint64>(head + 16);
    const qint64 offset = qFromLittleEndian<qint64>(head + 24);
    const qint64 prior = qFromLittleEndian<qint64>(head + 32);
    const qint64 oldSize = qFromLittleEndian<quint32>(head + 40);
    const qint64 newSize = qFromLittleEndian<quint32>(head + 44);
    // Sizes are checked against the journal before anything is allocated.
    if (oldSize + newSize > journalLength - kHead - kSum || offset < 0 || prior < 0)
        return;
    QByteArray record(kHead + oldSize + newSize + kSum, Qt::Uninitialized);
    if (!readAt(j, 0, record.data(), record.size()))
        return;
    const qint64 body = record.size() - kSum;
    if (qFromLittleEndian<quint64>(record.constData() + body) != checksum(record.constData(), body))
        return; // torn: the data file was not touched by its write
    const char* oldBytes = record.constData() + kHead;
    const char* newBytes = oldBytes + oldSize;

    auto data = dataFile.OpenAsBinaryFile(true);
    if (!data)
        return;
    quint64 d = 0, i = 0;
    if (!data->Identity(d, i) || d != device || i != inode)
        return;
    const qint64 length = data->Length();
    const bool append = oldSize == 0;

    if (append) {
        // The file may have grown by any part of the append.
        if (offset != prior || length <= prior || length > prior + newSize)
            return;
        const qint64 reached = length - prior;
        QByteArray span(reached, Qt::Uninitialized);
        if (!readAt(*data, offset, span.data(), reached))
            return;
        if (reached == newSize && std::memcmp(span.constData(), newBytes, size_t(newSize)) == 0)
            return; // the write is whole
        // Each piece holds the new bytes, zeros (not written yet), or both.
        for (qint64 at = offset; at < length;) {
            const qint64 end = qMin(length, (at / kPiece + 1) * kPiece);
            if (!wholeOrCut(span.constData() + (at - offset), nullptr, newBytes + (at - offset), end - at))
                return;
            at = end;
        }
        if (data->SetLength(prior))
            data->Sync();
        return;
    }

    if (length != prior || oldSize != newSize || offset + oldSize > length)
        return;
    QByteArray span(oldSize, Qt::Uninitialized);
    if (!readAt(*data, offset, span.data(), oldSize))
        return;
    if (std::memcmp(span.constData(), newBytes, size_t(newSize)) == 0
        || std::memcmp(span.constData(), oldBytes, size_t(oldSize)) == 0)
        return;
    for (qint64 at = offset; at < offset + oldSize;) {
        const qint64 end = qMin(offset + oldSize, (at / kPiece + 1) * kPiece);
        const qint64 k = at - offset;
        const qint64 n = end - at;
        if (!wholeOrCut(span.constData() + k, oldBytes + k, newBytes + k, n))
            return;
        at = end;
    }
    data->setPosition(offset);
    if (data->Write(oldBytes, oldSize))
        data->Sync();
}

void Journal::Invalidate(const fw::FolderItem& dataFile)
{
    if (!FileFor(dataFile).Exists())
        return;
    LockedJournal journal(dataFile, false);
    if (!journal.stream())
        return;
    static const char zeros[4] = {0, 0, 0, 0};
    journal.stream()->setPosition(0);
    if (journal.stream()->Write(zeros, 4))
        journal.stream()->Sync();
}

void Journal::Remove(const fw::FolderItem& dataFile)
{
    const fw::FolderItem file = FileFor(dataFile);
    if (file.Exists())
        file.Delete();
}

/*
 * Opens a block file through one descriptor and falls back to read-only when writing is refused.
 * It can take a non-blocking lock, then checks that the path still names the same device and
 * inode. A path that was renamed over meanwhile is opened again, up to four times.
 */
#include "store/HeldFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString errorText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

const QString& replaced()
{
    static const QString text = QStringLiteral("it was moved or replaced by another program");
    return text;
}

} // namespace

HeldFile::HeldFile(const fw::FolderItem& file, std::unique_ptr<fw::BinaryStream> stream)
    : mFile(file), mStream(std::move(stream))
{
}

std::unique_ptr<HeldFile> HeldFile::Open(const fw::FolderItem& file, bool lock, Result* result, QString* reason)
{
    // result is always written and reason only when given; every failure returns null.
    const auto fail = [result, reason](Result r, const QString& why) {
        *result = r;
        if (reason)
            *reason = why;
        return nullptr;
    };
    // A null item counts as a missing file.
    if (file.isNull())
        return fail(Result::Failed, errorText(ENOENT));
    const QByteArray path = QFile::encodeName(file.NativePath());
    // A file renamed over the path between the open and the lock is opened
    // again; a few times, then the opening gives up.
    for (int attempt = 0; attempt < 4; ++attempt) {
        QString readOnly;
        int fd = fw::OpenDescriptor(path, O_RDWR);
        // Refused write access is retried read-only, keeping the system's reason; an empty
        // readOnly then marks the stream writable.
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            readOnly = errorText(errno);
            fd = fw::OpenDescriptor(path, O_RDONLY);
        }
        if (fd < 0)
            return fail(Result::Failed, errorText(errno));
        auto stream = std::make_unique<fw::BinaryStream>(fd, readOnly.isEmpty(), file.NativePath());
        const int mode = stream->Mode();
        // A mode that cannot be read, or a directory, fails the open.
        if (mode < 0 || S_ISDIR(mode))
            return fail(Result::Failed, errorText(mode < 0 ? errno : EISDIR));
        std::unique_ptr<HeldFile> held(new HeldFile(file, std::move(stream)));
        held->mReadOnlyReason = readOnly;
        if (lock) {
            int err = held->mStream->TryLock(true);
            // NFS locks a descriptor open for reading only shared.
            if (err == EBADF && !held->writable())
                err = held->mStream->TryLock(false);
            // Only a lock held elsewhere gives InUse; the opened HeldFile is dropped with it.
            if (err == EWOULDBLOCK)
                return fail(Result::InUse, QString());
            // Refused for other reasons (no lock support): held unlocked.
            held->mLocked = err == 0;
        }
        QString why;
        switch (held->StillNamed(&why)) {
        case Naming::Same:
            *result = Result::Held;
            return held;
        case Naming::Failed:
            return fail(Result::Failed, why);
        case Naming::Replaced:
            // The descriptor leads to another file: drop it and open the path again.
            break;
        }
    }
    // Four openings each found another file at the path.
    return fail(Result::Replaced, replaced());
}

int HeldFile::mode() const
{
    const int mode = mStream->Mode();
    // Keeps the permission, setuid, setgid and sticky bits; -1 when the mode cannot be read.
    return mode < 0 ? -1 : mode & 07777;
}

HeldFile::Naming HeldFile::StillNamed(QString* reason) const
{
    const auto notSame = [reason](Naming naming, const QString& why) {
        if (reason)
            *reason = why;
        return naming;
    };
    quint64 device = 0, inode = 0, pathDevice = 0, pathInode = 0;
    // Compares the open descriptor's identity with the path's: a differing device or inode means
    // the name now leads elsewhere.
    if (!mStream->Identity(device, inode))
        return notSame(Naming::Failed, errorText(errno));
    if (!fw::PathIdentity(QFile::encodeName(mFile.NativePath()), pathDevice, pathInode)) {
        // No file by that name any more: it went, or another is on its way.
        if (errno == ENOENT || errno == ENOTDIR)
            return notSame(Naming::Replaced, replaced());
        return notSame(Naming::Failed, errorText(errno));
    }
    if (pathDevice != device || pathInode != inode)
        return notSame(Naming::Replaced, replaced());
    return Naming::Same;
}

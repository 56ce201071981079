/*
 * Writes files whole or not at all. WriteFileSafely fills a temporary file beside the target and
 * then syncs, closes and renames it, in that order. CopyStreamTo feeds it a fill that copies the
 * source's data regions, and SyncFolder makes the rename last. Failures turn an errno into reason
 * through failWith.
 */
#include "fw/core/SafeFileWrite.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {
namespace {

bool failWith(QString* reason, int err)
{
    if (reason)
        *reason = QString::fromLocal8Bit(std::strerror(err));
    return false;
}

mode_t newFileMode()
{
    // umask can only be read by setting it; put it straight back.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    // With a umask of 022 this gives 0644.
    return 0666 & ~mask;
}

} // namespace

bool CopyStreamTo(BinaryStream& source, const FolderItem& target, QString* reason, int mode)
{
    const qint64 length = source.Length();
    // A failed length with no errno set is reported as EIO.
    if (length < 0)
        return failWith(reason, errno ? errno : EIO);
    return WriteFileSafely(
        target,
        [&source, length](BinaryStream& out) {
            constexpr qint64 kChunk = 1 << 20;
            QByteArray chunk;
            // Each pass copies from a data offset to the next hole, in pieces of at most 1 MiB,
            // each written at the same offset in the copy.
            for (qint64 at = source.NextData(0); at < length; at = source.NextData(at)) {
                const qint64 end = source.NextHole(at);
                while (at < end) {
                    source.setPosition(at);
                    chunk = source.Read(qMin(kChunk, end - at));
                    if (source.LastErrorCode())
                        return source.LastErrorCode();
                    if (chunk.isEmpty())
                        return int(EIO); // the file shrank under us
                    out.setPosition(at);
                    if (!out.Write(chunk))
                        return out.LastErrorCode() ? out.LastErrorCode() : int(EIO);
                    at += chunk.size();
                }
            }
            // A hole at the end is made by the length alone.
            if (!out.SetLength(length))
                return out.LastErrorCode() ? out.LastErrorCode() : int(EIO);
            return 0;
        },
        reason, mode);
}

void SyncFolder(const FolderItem& folder)
{
    if (folder.isNull())
        return;
    const int fd = ::open(QFile::encodeName(folder.NativePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool WriteFileSafely(const FolderItem& target, const std::function<int(BinaryStream& out)>& fill, QString* reason,
                     int mode)
{
    if (target.isNull())
        return failWith(reason, ENOENT);
    // tmpl is used afterwards as the temporary file's path for the stream, the rename and the
    // unlink.
    QByteArray tmpl = QFile::encodeName(target.NativePath() + QStringLiteral(".tmp-XXXXXX"));
    const int fd = MakeTemporary(tmpl);
    if (fd < 0)
        return failWith(reason, errno);
    ::fchmod(fd, mode < 0 ? newFileMode() : mode_t(mode));
    BinaryStream out(fd, true, QFile::decodeName(tmpl));
    int err = fill(out);
    // Sync comes before close and close before rename, so the rename never shows content that is
    // not yet on disk.
    if (!err && !out.Sync())
        err = out.LastErrorCode();
    if (!err && !out.Close())
        err = out.LastErrorCode();
    if (!err && ::rename(tmpl.constData(), QFile::encodeName(target.NativePath()).constData()) != 0)
        err = errno;
    if (err) {
        // On failure the stream is closed and the temporary file removed, so the target stays
        // untouched.
        out.Close();
        ::unlink(tmpl.constData());
        return failWith(reason, err);
    }
    // Syncs the parent folder after the rename so that the new directory entry lasts.
    SyncFolder(target.Parent());
    return true;
}

} // namespace fw

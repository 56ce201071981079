/*
 * Wraps one absolute, cleaned path and answers questions about it with POSIX calls on the path's
 * locale-encoded bytes. An item built from an empty path is null: queries report false or 0, and
 * operations fail with ENOENT. Failures return false or nullptr and put strerror text into the
 * optional reason. Binary streams are built on descriptors from OpenDescriptor, and CopyFileTo
 * feeds an opened source stream to CopyStreamTo.
 */
#include "fw/core/FolderItem.h"

#include "fw/core/SafeFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {
namespace {

QString errorText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Returns false so callers can write return failWith(...); reason may be null.
bool failWith(QString* reason, int err)
{
    if (reason)
        *reason = errorText(err);
    return false;
}

QByteArray nativeBytes(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

// A relative path is made absolute against the current directory when the item is built, so a
// later change of directory does not move the item.
FolderItem::FolderItem(const QString& path)
{
    if (!path.isEmpty())
        mPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Different strings can name one file through links; canonicalFilePath resolves them but is empty
// for a path that does not exist, so such items match only by identical strings.
bool FolderItem::operator==(const FolderItem& other) const
{
    if (mPath == other.mPath)
        return true;
    if (isNull() || other.isNull())
        return false;
    const QString a = QFileInfo(mPath).canonicalFilePath();
    const QString b = QFileInfo(other.mPath).canonicalFilePath();
    return !a.isEmpty() && a == b;
}

QString FolderItem::Name() const
{
    return QFileInfo(mPath).fileName();
}

FolderItem FolderItem::Parent() const
{
    if (isNull())
        return FolderItem();
    const QString parent = QFileInfo(mPath).path();
    // At the root the parent path equals the path itself, so the root's parent is null.
    if (parent == mPath)
        return FolderItem();
    return FolderItem(parent);
}

FolderItem FolderItem::Child(const QString& name) const
{
    if (isNull())
        return FolderItem();
    return FolderItem(QDir(mPath).filePath(name));
}

bool FolderItem::Exists() const
{
    struct stat st;
    return !isNull() && ::stat(nativeBytes(mPath).constData(), &st) == 0;
}

bool FolderItem::isFolder() const
{
    struct stat st;
    return !isNull() && ::stat(nativeBytes(mPath).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A missing file and an empty one both give 0.
qint64 FolderItem::Length() const
{
    struct stat st;
    if (isNull() || ::stat(nativeBytes(mPath).constData(), &st) != 0)
        return 0;
    return qint64(st.st_size);
}

bool FolderItem::CreateAsFolder(QString* reason) const
{
    if (isNull())
        return failWith(reason, ENOENT);
    if (::mkdir(nativeBytes(mPath).constData(), 0777) != 0)
        return failWith(reason, errno);
    return true;
}

bool FolderItem::Delete(QString* reason) const
{
    if (isNull())
        return failWith(reason, ENOENT);
    const QByteArray path = nativeBytes(mPath);
    // rmdir removes only empty folders; a non-empty one fails with its errno text.
    const int rc = isFolder() ? ::rmdir(path.constData()) : ::unlink(path.constData());
    if (rc != 0)
        return failWith(reason, errno);
    return true;
}

std::unique_ptr<BinaryStream> FolderItem::OpenAsBinaryFile(bool write, QString* reason) const
{
    if (isNull()) {
        failWith(reason, ENOENT);
        return nullptr;
    }
    const int fd = OpenDescriptor(nativeBytes(mPath), write ? O_RDWR : O_RDONLY);
    if (fd < 0) {
        failWith(reason, errno);
        return nullptr;
    }
    auto stream = std::make_unique<BinaryStream>(fd, write, mPath);
    const int mode = stream->Mode();
    // Opening a folder read-only succeeds, so the mode is checked afterwards and a folder fails
    // with EISDIR.
    if (mode < 0 || S_ISDIR(mode)) {
        failWith(reason, mode < 0 ? errno : EISDIR);
        return nullptr;
    }
    return stream;
}

std::unique_ptr<BinaryStream> FolderItem::CreateBinaryFile(const QString& fileType, QString* reason) const
{
    Q_UNUSED(fileType);
    if (isNull()) {
        failWith(reason, ENOENT);
        return nullptr;
    }
    // An existing file is truncated to zero length.
    const int fd = OpenDescriptor(nativeBytes(mPath), O_RDWR | O_CREAT | O_TRUNC);
    if (fd < 0) {
        failWith(reason, errno);
        return nullptr;
    }
    return std::make_unique<BinaryStream>(fd, true, mPath);
}

bool FolderItem::CopyFileTo(const FolderItem& target, QString* reason) const
{
    if (target.isNull())
        return failWith(reason, ENOENT);
    // Copying into a folder keeps the source's name; the source's permission bits are passed on,
    // 0644 when its mode cannot be read.
    const FolderItem dest = target.isFolder() ? target.Child(Name()) : target;
    QString why;
    auto source = OpenAsBinaryFile(false, &why);
    if (!source) {
        if (reason)
            *reason = why;
        return false;
    }
    const int mode = source->Mode();
    return CopyStreamTo(*source, dest, reason, mode < 0 ? 0644 : mode & 07777);
}

} // namespace fw

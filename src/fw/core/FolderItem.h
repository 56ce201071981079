#pragma once

#include "fw/core/BinaryStream.h"

#include <QString>
#include <memory>

namespace fw {

// A file or folder named by its absolute path; the item need not exist.
// A default-made FolderItem is nil (isNull()). Operations that can fail
// answer false (or nullptr) and, when given a place for it, the system's
// reason.
class FolderItem {
public:
    FolderItem() = default;
    // An absolute or relative path; relative paths are taken from the
    // current folder. An empty path gives a nil item.
    explicit FolderItem(const QString& path);

    bool isNull() const { return mPath.isEmpty(); }
    bool operator==(const FolderItem& other) const;
    bool operator!=(const FolderItem& other) const { return !(*this == other); }

    // The full path as the system spells it.
    QString NativePath() const { return mPath; }
    // The last part of the path, extension included.
    QString Name() const;
    // The folder holding the item; nil for the root.
    FolderItem Parent() const;
    FolderItem Child(const QString& name) const;

    bool Exists() const;
    bool isFolder() const;
    // Length of a file in bytes; 0 when it does not exist.
    qint64 Length() const;

    bool CreateAsFolder(QString* reason = nullptr) const;
    // Removes a file or an empty folder.
    bool Delete(QString* reason = nullptr) const;
    // Copies the file to target (into it when target is an existing folder).
    // The copy is written to a temporary file beside the target, synced and
    // renamed over it, so an existing target is replaced whole or not at all.
    bool CopyFileTo(const FolderItem& target, QString* reason = nullptr) const;

    // Opens an existing file for reading, or for reading and writing.
    std::unique_ptr<BinaryStream> OpenAsBinaryFile(bool write, QString* reason = nullptr) const;
    // Creates the file (emptying one that exists) and opens it for reading
    // and writing. The file type is kept for the record; Linux has no slot
    // for it.
    std::unique_ptr<BinaryStream> CreateBinaryFile(const QString& fileType,
                                                   QString* reason = nullptr) const;

private:
    QString mPath;
};

} // namespace fw

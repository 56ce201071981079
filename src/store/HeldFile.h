#pragma once

#include "fw/core/BinaryStream.h"
#include "fw/core/FolderItem.h"

#include <QString>

#include <memory>

// A block file held open for a document's whole session: one descriptor,
// for reading and writing where the file allows it, through which every
// read and write of the file goes, and an exclusive flock on it, which keeps
// every other document (in this program or another) out.
//
// flock belongs to the open file description, so closing some other
// descriptor of the file does not drop it (a classic fcntl lock would go).
// Where the file system refuses locks (ENOLCK, EOPNOTSUPP, EINVAL) the file
// is held unlocked. On NFS, flock is carried out as an fcntl lock of the
// whole file: it keeps other machines out only while the server honours
// locks, it is dropped when this process closes any descriptor of the file,
// and a read-only descriptor can only hold it shared.
class HeldFile {
public:
    enum class Result {
        Held,
        InUse,    // another holder has it
        Replaced, // the path kept naming other files while it was opened
        Failed,   // it cannot be opened (reason says why)
    };
    // Opens file and, with lock, locks it without waiting; checks, once
    // locked, that the path still names the file opened (trying again when
    // it was replaced meanwhile). Null unless the result is Held.
    static std::unique_ptr<HeldFile> Open(const fw::FolderItem& file, bool lock, Result* result, QString* reason);

    fw::BinaryStream& stream() { return *mStream; }
    const fw::FolderItem& file() const { return mFile; }
    // Whether the file was opened for writing; when not, the system's
    // reason why it could not be.
    bool writable() const { return mStream->isWritable(); }
    QString readOnlyReason() const { return mReadOnlyReason; }
    bool locked() const { return mLocked; }
    // The file's permission bits, for copies of it.
    int mode() const;

    enum class Naming {
        Same,     // the path names the file held
        Replaced, // it names another file, or none: moved, removed or renamed over
        Failed,   // it cannot be told (reason says why)
    };
    // Whether the path still names the file held; the reason when not (the
    // system's, or "it was moved or replaced by another program").
    Naming StillNamed(QString* reason) const;

private:
    HeldFile(const fw::FolderItem& file, std::unique_ptr<fw::BinaryStream> stream);

    fw::FolderItem mFile;
    std::unique_ptr<fw::BinaryStream> mStream;
    QString mReadOnlyReason;
    bool mLocked = false;
};

#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace fw {

// A byte stream over an open file (a POSIX descriptor), made by
// FolderItem::OpenAsBinaryFile or CreateBinaryFile. Numbers are
// little-endian. Reads stop at the end of the file; a failed write or sync
// returns false and leaves the system's reason in LastError().
// The destructor closes the file.
class BinaryStream {
public:
    BinaryStream(int fd, bool writable, const QString& path);
    ~BinaryStream();
    BinaryStream(const BinaryStream&) = delete;
    BinaryStream& operator=(const BinaryStream&) = delete;

    bool isOpen() const { return mFd >= 0; }
    bool isWritable() const { return mWritable; }
    QString path() const { return mPath; }

    // The device and inode of the open file; false when they cannot be read.
    // Neither this, Mode nor Length asks for the file's times (see
    // PathIdentity).
    bool Identity(quint64& device, quint64& inode) const;
    // The open file's type and permission bits (st_mode); -1, errno set,
    // when they cannot be read.
    int Mode() const;

    // A lock of the open file description (flock), which closing another
    // descriptor of the same file does not drop. TryLock does not wait;
    // Lock waits for another holder. Both answer 0 or the system's error
    // (EWOULDBLOCK: someone else holds it).
    int TryLock(bool exclusive);
    int Lock(bool exclusive);
    void Unlock();

    // Where the file's data regions lie, so holes need not be read: the
    // first offset at or after from that holds data (the length when none
    // follows), and the end of the data region at from (where the next
    // hole begins, or the length). Where the file system reports no holes,
    // all of the file is data.
    qint64 NextData(qint64 from) const;
    qint64 NextHole(qint64 from) const;

    qint64 Position() const { return mPos; }
    void setPosition(qint64 position);
    // The file's current length, or -1 when it cannot be read.
    qint64 Length() const;
    bool EndOfFile() const;

    // Reads at the position and moves past what was read. A read past the
    // end answers what there was (ReadInt32: 0 when fewer than 4 bytes).
    qint32 ReadInt32();
    QByteArray Read(qint64 count);
    // Reads up to count bytes at the position into a buffer the caller
    // owns and moves past them; answers the number read, -1 on error.
    qint64 ReadInto(char* into, qint64 count);
    // The whole file from offset 0 in one read, position left at the end.
    // False (reason in LastError) when the file cannot be read.
    bool ReadAll(QByteArray& into);

    // Writes at the position, all or nothing reported: a short write is a
    // failure. The position moves past what was written.
    bool WriteInt32(qint32 value);
    bool Write(const QByteArray& bytes);
    bool Write(const char* bytes, qint64 length);

    // Cuts or extends the file to length bytes.
    bool SetLength(qint64 length);
    // Forces what was written to the disk (fdatasync).
    bool Sync();
    // Closes the file; later calls fail. Answers false when close reports
    // an error.
    bool Close();

    int LastErrorCode() const { return mErrno; }
    QString LastError() const;

private:
    bool fail(int err);

    int mFd = -1;
    bool mWritable = false;
    qint64 mPos = 0;
    int mErrno = 0;
    QString mPath;
};

// The device and inode of the file at path, as BinaryStream::Identity
// gives them for an open file; false (errno set) when there is none. It does
// not ask for the file's times: a program that does makes the kernel stamp
// the file's next change with a fine-grained time, which on some file
// systems costs a metadata write at every sync.
bool PathIdentity(const QByteArray& path, quint64& device, quint64& inode);

// open(2) for the store's files, honouring IOFaults::FailWriteOpens;
// O_CLOEXEC is added. Answers the descriptor, or -1 with errno set.
int OpenDescriptor(const QByteArray& path, int flags, int mode = 0666);
// mkostemp(3) with O_CLOEXEC, honouring IOFaults::FailWriteOpens.
int MakeTemporary(QByteArray& pathTemplate);

// What a stream did to its file, as the observer sees it: a write (its
// offset and the bytes that reached the file), a sync, or a new length.
struct IOEvent {
    enum Kind { Write, Sync, SetLength };
    Kind kind = Write;
    QString path;
    qint64 offset = 0; // Write: where; SetLength: the new length
    QByteArray bytes;
};

// Fault injection for tests: makes the Nth write or sync from now on fail
// with the given system error (counting every BinaryStream in the process),
// and the times - 1 after it as well, or makes the Nth write stop short
// after some bytes. Numbers start at 1; 0 switches a fault off. Reset()
// clears all faults and counters.
class IOFaults {
public:
    static void FailWrite(int n, int err = 28 /* ENOSPC */, int times = 1);
    static void ShortWrite(int n, qint64 bytesWritten);
    static void FailSync(int n, int err = 5 /* EIO */, int times = 1);
    // Every lock taken from now on fails with err (0: locks work again).
    static void FailLocks(int err);
    // Every open for writing fails with err from now on, as on a
    // read-only medium; with creatingOnly, only the making of new files
    // fails, as in a folder where no file can be made. 0 switches it off.
    static void FailWriteOpens(int err, bool creatingOnly = false);
    static void Reset();
    static int WritesSeen();
    static int SyncsSeen();
    // Called after every write, sync and length change that succeeded (a
    // short write reports the bytes it wrote), so a test can record them or
    // stop the process there. Pass an empty function to remove it.
    static void SetObserver(std::function<void(const IOEvent&)> observer);
};

} // namespace fw

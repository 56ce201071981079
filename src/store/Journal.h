#pragma once

#include "fw/core/BinaryStream.h"
#include "fw/core/FolderItem.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// The undo journal beside a block file ("<name>-journal"), which makes each
// write of the store all-or-nothing across a power cut without changing the
// file's format. A document keeps one Journal for as long as it holds its
// file, and the journal's descriptor with it.
//
// Before each write one record replaces the journal's content: the data
// file's device and inode (kept in the format, no longer read), the offset,
// the file's length before the write, the old bytes (none for an append),
// the new bytes and a checksum. The journal is synced, then the data is
// written and synced: two syncs per write. The journal's flock is held from
// before the caller reads the file's length to the data's sync (Begin, End),
// which keeps writers apart where the data file itself cannot be locked.
//
// At opening, Examine compares the last record with the file by content
// alone, whatever its device, inode or mount: when the file's length is the
// record's and its bytes are a mix that a cut write (or a cut undo of it)
// leaves (compared in 512-byte pieces: each piece old, or new, or old, then
// new, then old bytes), the old bytes are to be put back or the append cut
// off. A record that does not fit the file as it is (another length, bytes
// that are neither) is foreign and left alone; salvage deals with the file.
// A record is voided once its write is known to be whole or undone.
//
// WriteAll makes several rewrites and a cut one write: one record holds
// them all, and at opening a file that holds some of them (or all but the
// cut) gets back its old bytes. That record may carry a note, which Examine
// answers whatever becomes of the write: salvage notes there the copy of
// the file as it was, so that a salvage stopped before the person was told
// is told at the next opening.
class Journal {
public:
    explicit Journal(const fw::FolderItem& dataFile);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    static fw::FolderItem FileFor(const fw::FolderItem& dataFile);
    // Removes dataFile's journal, when there is one.
    static void Remove(const fw::FolderItem& dataFile);

    // Opens the journal for writing, making it when missing (or again when
    // its name no longer leads to the one held). False when it cannot be
    // had; the reason then says what failed:
    // "could not create <name> in <folder>: <why>" (or "open").
    bool Hold(QString* reason);
    // Holds the journal, as Hold does, and takes its lock.
    bool Begin(QString* reason);
    void End();

    enum class Outcome {
        Written,      // the write is whole and synced
        NotJournaled, // the journal's record could not be written; data was not touched
        Undone,       // it failed and the file is as it was
        Kept,         // it failed, and so did putting the file back: the record stays
    };
    // Between Begin and End: writes after at offset in data; before holds
    // the bytes there now (empty for an append at the end). On a failed
    // data write or sync the old bytes are put back (an append cut off),
    // tried twice. reason gets the system's reason for the failed write
    // (the journal's own, for NotJournaled).
    Outcome Write(fw::BinaryStream& data, qint64 offset, const QByteArray& before, const QByteArray& after,
                  QString* reason);

    // Bytes at an offset of the data file.
    struct Span {
        qint64 offset;
        QByteArray bytes;
    };
    struct Change {
        qint64 offset;
        QByteArray before; // the bytes there now
        QByteArray after;  // as many, to write there
    };
    // Between Begin and End: the changes (none overlapping, none past
    // cutTo), then with cutTo >= 0 the file cut to that length, as one
    // write, its record carrying note. The changes are synced before the
    // cut. Should the changes fail, the old bytes are put back as Write
    // does; should the cut's sync fail, the record stays (Kept).
    Outcome WriteAll(fw::BinaryStream& data, const std::vector<Change>& changes, qint64 cutTo,
                     const QByteArray& note, QString* reason);

    // What the journal's last record says of data as it is now.
    struct Finding {
        enum Kind {
            Nothing,  // no record, a voided or torn one, or a foreign one
            Resolved, // the write is whole, or none of it reached the file
            Torn,     // part of it reached the file: put back the old state
        };
        Kind kind = Nothing;
        // For Torn: the old bytes to put back, or (none) the length to cut
        // the file to.
        std::vector<Span> restore;
        qint64 length = 0;
        // The note a whole record carries, whatever its kind.
        QByteArray note;
    };
    // Reads the journal without needing to write it.
    Finding Examine(fw::BinaryStream& data);
    // Puts data back as the finding says and syncs it; reason on failure.
    static bool Apply(fw::BinaryStream& data, const Finding& finding, QString* reason);

    // Makes the record void (its write is whole or undone, or the file is
    // about to change outside the journal). Quiet; false when the journal
    // could not be written.
    bool Void();
    // Whether a record this journal wrote may still speak of the file
    // (written since the last Void).
    bool holdsRecord() const { return mRecord; }
    // Whether that record carries a note.
    bool holdsNote() const { return mRecord && mNoted; }

    static constexpr qint64 kPiece = 512;

private:
    struct Record;
    bool readRecord(Record& record);
    fw::FolderItem mFile;
    QString mPath;
    std::unique_ptr<fw::BinaryStream> mStream;
    quint64 mDevice = 0, mInode = 0;
    bool mLocked = false;
    bool mRecord = false;
    bool mNoted = false;
};

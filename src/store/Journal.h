#pragma once

#include "fw/core/BinaryStream.h"
#include "fw/core/FolderItem.h"

#include <QByteArray>
#include <QString>

// The undo journal beside a block file ("<name>-journal"), which makes each
// write of the store all-or-nothing across a power cut without changing the
// file's format.
//
// Before each write one record replaces the journal's content: the data
// file's device and inode, the offset, the file's length before the write,
// the old bytes (none for an append), the new bytes and a checksum. The
// journal is synced, then the data is written and synced: two syncs per
// write, and the journal is never emptied. flock on the journal is held
// from the record to the data's sync.
//
// At opening, Recover looks at the last record: when the file holds a mix
// of old and new bytes (compared in 512-byte pieces, zeros past the old
// end: each piece old, new, or new up to a point and old after it, as a
// write cut inside a piece leaves it), the old bytes are put back or the
// append is cut off. A record that
// does not fit the file as it is (another file, another length, bytes that
// are neither) is left alone; salvage deals with the file.
class Journal {
public:
    static fw::FolderItem FileFor(const fw::FolderItem& dataFile);

    // Writes after at offset in data (an open, writable stream on dataFile),
    // journaled; before holds the bytes there now (empty for an append at
    // the end). On a failed data write or sync the old bytes are put back
    // (an append cut off) before it answers false; reason gets the
    // system's reason. A journal that cannot be made or written fails the
    // write before the data file is touched.
    static bool Write(const fw::FolderItem& dataFile, fw::BinaryStream& data, qint64 offset,
                      const QByteArray& before, const QByteArray& after, QString* reason);

    // Puts back the old bytes of a write that reached dataFile only in part.
    // Silent; does nothing when there is no journal.
    static void Recover(const fw::FolderItem& dataFile);

    // Makes the journal's record void (before the file is changed outside
    // the journal, as salvage cutting a tail does).
    static void Invalidate(const fw::FolderItem& dataFile);

    // Removes dataFile's journal, when there is one.
    static void Remove(const fw::FolderItem& dataFile);

    static constexpr qint64 kPiece = 512;
};

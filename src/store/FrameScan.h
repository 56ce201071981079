#pragma once

// How a block file is read, and what counts as damage.
//
// A file is frames from end to end: a signed 32-bit length (payload + 8,
// little-endian), a four-byte type code, the payload. Reading walks them in
// order, the header first; where a frame is expected, FrameScan answers
// what lies there, and the document reads it or writes what salvage needs.
// Codes the document does not know are frames like any other there: read
// past, kept. A record's length is its code's fixed one; a free frame keeps
// the length of the record deleted there. Four characters of text where a
// length stands make no head.
//
// A claim: a head whose code is a record's, spelled exactly, claims that
// record's length. Nothing inside a claim is a frame (chains inside a span
// stop at one that runs past the span's end), unless frames inside show
// the head false.
//
// A run is what proves frames: from an anchor (a frame of a fixed-length
// code, or a free frame, with a record's length) whole frames of known
// codes, or records whose code alone is damaged (one byte off), up to
// eight, the file's end, or a torn tail (a record's head with its own
// length running past the end, or fewer than 8 bytes left). Records whose
// lengths alone are damaged count with their one length (after the first,
// only where a frame follows). A free frame counts with its length where a
// whole frame that something follows comes after it (anything that may
// follow a record, for a record's length), otherwise with the record's
// length that a frame follows.
//
// Where a frame is expected:
//  - A record's code with its own length is the record; a longer length
//    stands as it is when nothing after the one length fits inside it, no
//    frames inside it run up to its end, and its end is borne out.
//  - A claim with another length: running past the file's end, it is a cut
//    write, and the file is cut at its head. A run starting inside it, or
//    frames inside it that run up to exactly its end, show the head false:
//    damage, and reading resumes there. A run after its one length (perhaps
//    after one damaged frame) shows the length alone damaged: its head is
//    written back. Otherwise the record is lost: its span becomes a free
//    frame of its length, with damage after it.
//  - A free frame stands where something bears its length out at its end
//    and no frames inside it run up to exactly its end; otherwise it takes
//    the record's length that a run follows (a whole frame first, where its
//    own is a record's length), or is damage.
// After damage, reading resumes at the first run, or at a shorter run that
// ends at one damaged frame (the next run starts one record's length on, or
// the file ends there), or at frames inside the span that run up to exactly
// that place. The damaged span becomes free frames; with nothing whole after
// it, the tail is cut. A damaged span of exactly one record's length whose
// ID is one that records read name and none has is that record again, and
// so is a frame of that length whose code no record has (see
// BlockDocument::namedTypes). What the first opening leaves reads the same
// at every later one: a frame stands on what lies inside it and at its end
// (where salvage leaves a frame or the file's end); a proof that looks
// further only ever leads to a head written anew.

#include "fw/core/BinaryStream.h"
#include "fw/core/MemoryBlock.h"

#include <QByteArray>
#include <QtEndian>
#include <vector>

constexpr qint64 kFrameHead = 8; // length + type code

inline qint32 lengthAt(const char* p)
{
    return qFromLittleEndian<qint32>(p);
}

// Bytes that reading sees in place of the file's: repairs and salvage that
// could not be written live here, so the file is read as if they had been.
struct Patch {
    qint64 offset;
    QByteArray bytes;
};

// Reads a file through one bounded window, so that the file's size never
// decides what is allocated.
class FileWindow {
public:
    static constexpr qint64 kSize = 1 << 16;

    FileWindow(fw::BinaryStream& stream, qint64 length, const std::vector<Patch>& patches)
        : mStream(stream), mLength(length), mPatches(patches)
    {
    }

    // count (at most kSize) bytes at pos; null when the file holds fewer.
    const char* at(qint64 pos, qint64 count);
    // count bytes at pos as a new payload; nil when they cannot be read.
    fw::MemoryBlock payload(qint64 pos, qint64 count);
    // The first offset at or after pos that may hold anything but zeros:
    // holes are skipped without being read.
    qint64 nextData(qint64 pos) const;
    void setLength(qint64 length)
    {
        mLength = length;
        forget();
    }
    void forget()
    {
        mStart = -1;
        mBuffer.clear();
    }

private:
    void patch(char* into, qint64 pos, qint64 count) const;

    fw::BinaryStream& mStream;
    qint64 mLength;
    const std::vector<Patch>& mPatches;
    qint64 mStart = -1;
    QByteArray mBuffer;
};

// A type code spelled exactly, with its frame's fixed length (0: any
// length). Those with a fixed length are where reading may resume after
// damage.
struct KnownCode {
    QByteArray code;
    qint64 frameLength;
};

class FrameScan {
public:
    // known: the body frames' codes; canFree: damage may become free frames
    // (otherwise nothing is searched, and a damaged tail is cut).
    FrameScan(FileWindow& window, qint64 length, std::vector<KnownCode> known, bool canFree);

    // What reading finds where a frame is expected.
    struct Found {
        enum Kind { Frame, DamagedLength, Damage } kind;
        // Frame: its length; DamagedLength: the one length it can have
        qint64 length;
        // Damage: where reading resumes; -1: nothing whole follows, and the
        // tail is cut there
        qint64 resume;
        // Damage: where a record that is lost ends (its bytes a free frame
        // of its length, the damage after it); -1: none is
        qint64 lost;
    };
    // fixed: the document's fixed payload size for the code there (0:
    // none); isFree: the code is the free frame's.
    Found at(qint64 pos, qint64 fixed, bool isFree);
    // Where reading resumes after damage at pos (a frame that could not be
    // read); -1: nothing whole follows.
    qint64 resumeAfter(qint64 pos);

    // Whether length is a record's frame length.
    bool isFrameLength(qint64 length) const;

    // The file's length as read (a cut tail shortens it).
    void setLength(qint64 length);

    // The heads of free frames that fill [from, to), each no longer than a
    // length field holds and at least a head and a byte long.
    static std::vector<Patch> freeFrameHeads(qint64 from, qint64 to);
    // A frame head at at, of that length and the four-byte code.
    static Patch frameHead(qint64 at, qint64 length, const char* code);

private:
    // How a run of whole frames from q ends: after eight frames, at the
    // file's end, at a torn tail, or at damage (at end). Records and free
    // frames whose lengths alone are damaged count with their one length.
    struct Run {
        enum Stop { Eight, FileEnd, TornTail, Damage } stop;
        qint64 end;
    };
    Run runFrom(qint64 q);
    Found damageAt(qint64 pos);
    qint64 resumeAt(qint64 pos, qint64 found);
    bool tornTailAt(qint64 q);
    qint64 damagedLengthAt(qint64 pos);
    bool lengthFollowed(qint64 pos, qint64 own, bool frameAfter = false, bool damagedNext = false);
    qint64 insideAt(qint64 pos, qint64 own);
    qint64 claimAt(qint64 q);
    Found atFree(qint64 pos, qint64 length);
    bool borneOutAt(qint64 end);
    bool followedFrameAt(qint64 q);
    bool isFreeAt(qint64 q);
    bool freeLengthStands(qint64 q, qint64 length);
    qint64 freeLengthAt(qint64 q);
    qint64 damagedLengthOf(qint64 q);
    qint64 stepOrDamagedAt(qint64 q, bool* damaged = nullptr);
    qint64 damagedHeadAt(qint64 q);
    bool followedAt(qint64 q);
    bool longFrameStands(qint64 pos, qint64 own, qint64 length);
    qint64 recordFrameLength(const char* head) const;
    qint64 anchorAt(qint64 q);
    qint64 frameAt(qint64 q, bool* known = nullptr);
    qint64 knownFrameAt(qint64 q);
    qint64 stepAt(qint64 q);
    const KnownCode* knownCode(const char* code) const;
    qint64 nextAnchor(qint64 from, qint64 limit);
    // The last search for a full run after damage, so that short runs that
    // end near one another do not search again.
    struct Search {
        qint64 from = -1;
        qint64 found = -1;
    };
    bool oneDamagedFrameAt(qint64 d, Search& search);
    qint64 findResume(qint64 damageAt, qint64 limit, bool shortRuns = false);
    // Where frames inside [pos, end) start that run up to exactly its end,
    // the first a frame of a record's length, or with damagedStart also a
    // record whose length alone is damaged one record's length in; -1 when
    // none do. None starts inside a claim met before it, nor after the head
    // of a frame of a record's length or a claim that runs past end. Reads
    // nothing at or past end.
    qint64 chainToEnd(qint64 pos, qint64 end, bool damagedStart = false);
    qint64 crossingAt(qint64 q, qint64 end);

    FileWindow& mWindow;
    qint64 mN;
    std::vector<KnownCode> mKnown;
    std::vector<KnownCode> mAnchors;
    // The records' frame lengths, shortest first.
    std::vector<qint64> mLengths;
    bool mCanFree;
    class ChainCursor;
};

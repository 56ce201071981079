#pragma once

#include "fw/core/FolderItem.h"
#include "store/HRVBlock.h"
#include "store/BlockMap.h"

class FileWindow;
class HeldFile;
class Journal;

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class BlockDocument;
using BlockDocumentPtr = std::shared_ptr<BlockDocument>;

// What MatchForList fills: the model's HRVTimeList derives from this and
// implements initWithDictionaryList, so the store needs nothing of the
// model. The table is the document's live "TIME" table; it is valid for the
// call (a list keeps the blocks it wants, not the table).
class FillableList {
public:
    virtual ~FillableList() = default;
    virtual void initWithDictionaryList(BlockMap& table) = 0;
};

// A block file: a header frame, then typed, length-framed blocks, each
// committed block written through to the file at once (rewritten in place,
// or appended when new). Frames: a signed 32-bit length (payload + 8), a
// four-byte type code, the payload; numbers little-endian.
//
// Subclasses say what the file holds through the events (protected
// virtuals; the base versions give the defaults). Blocks live in tables by
// type code and ID until the document is closed; type codes compare
// without regard to letter case.
//
// One owner: from its opening (or creation) to Close or its end, the
// document holds its file open on one descriptor with an exclusive flock
// (see HeldFile) and reads and writes only through it; a second document on
// the file, in this program or another, is refused ("<name> is open in
// another copy of Horavel.") before it removes, repairs or reads anything.
// Each commit checks that the path still names the file held and that the
// file's length is what this document last left (another program's write,
// where locks do not work), and refuses otherwise.
//
// Writes are synced to the disk before a commit returns, each through the
// journal beside the file (see Journal), so a power cut leaves every write
// whole or undone; a failed write is shown to the user ("Horavel could not
// write to the file ...") and the commit answers false. A write that cannot
// be undone either stops every later commit, so that its record survives for
// the next opening. A clean close voids the journal's record. A new file is
// written beside its name and renamed into place.
//
// Reading goes through a bounded window; FrameScan says what counts as
// damage and where reading resumes. Damage is salvaged once reading is done
// and the file as it was has been copied beside it (holes kept; no copy when
// the newest one holds the same bytes): the damaged span becomes as many
// "FREE" frames as its length needs, a damaged tail is cut, a record whose
// length alone is damaged gets its head written back with its one length,
// and one that others name gets back its head or its code (namedTypes).
// All of that is one write through the journal, whose record notes the
// copy: a salvage stopped at any moment leaves the file as it was or whole,
// and the user is told once, at the next opening if not before.
//
// A repair or salvage that cannot be written (a read-only file or medium,
// no copy, a failed write) is made to what is read only: the file stays as
// it is and the document is open for reading only, as it is on a file that
// cannot be opened for writing or beside which no journal can be had (a
// folder that takes no new file). Each commit is then refused with the reason
// ("Horavel cannot save changes to <path>: it is open for reading only
// (<why>)."), and after a write that could not be undone, with that.
class BlockDocument : public std::enable_shared_from_this<BlockDocument> {
public:
    BlockDocument();
    // Closes every block without writing anything (Close writes the header
    // when it changed; call it first to keep that) and lets the file go.
    virtual ~BlockDocument();
    BlockDocument(const BlockDocument&) = delete;
    BlockDocument& operator=(const BlockDocument&) = delete;

    // Set by ParseFile when the header's version is not the current one;
    // never set back.
    bool BadVersion = false;
    // The header block, set by Create and ParseFile; null after Close.
    HRVBlockPtr Header;
    // Set by the file repair window before it opens a file; the store
    // itself does not read it.
    bool repairMode = false;

    // Files block under its type code and ID, replacing an entry with that
    // ID. A null block is reported ("Fatal Error: ...") and ignored.
    virtual void AddBlockToDatabase(const HRVBlockPtr& block);
    // Commits the header when it changed and the document can save, then
    // closes every block, drops the tables and lets the file go (its lock,
    // and the journal's record once every write is whole). A second Close
    // does nothing.
    virtual void Close();
    // newBlock (a fresh object) takes oldBlock's place: its ID location,
    // payload, document and file position; oldBlock is closed. Nothing is
    // written until newBlock is committed.
    virtual void ConvertBlock(const HRVBlockPtr& oldBlock, const HRVBlockPtr& newBlock);
    // Stamps the current version into the header, commits it and parses
    // the file again; answers the parse's result.
    virtual bool ConvertDocumentToCurrentVersion();
    // Whether the header's stored version may be converted.
    virtual bool ConvertVersionCheck();
    // Makes a new file holding only a fresh header and holds it. False when
    // the file could not be made or written (reported; no half file is left).
    virtual bool Create(const fw::FolderItem& file);
    // Copies the file to target, or, for a nil target, to "~" + its name
    // beside it (asking for another name when that exists). Answers false
    // only when a copy failed (reported): the caller must then not change
    // the file. A declined backup answers true ("No backup will be saved.").
    virtual bool CreateBackup(const fw::FolderItem& target = fw::FolderItem());
    // Removes block from its table, rewrites its frame (when written) as a
    // "FREE" frame of the same length and payload, and closes it. False when
    // that rewrite failed: the block then stays filed and open.
    virtual bool DeleteBlock(const HRVBlockPtr& block);
    // The same for the block of that type code and ID; reports a missing
    // table or ID. Does not mark the block deleted.
    virtual bool DeleteBlock(const QString& type, qint64 id);
    // The block of that type code and ID, or null.
    virtual HRVBlockPtr FindBlock(const QString& type, qint64 id) const;
    // FindBlock's block, or a new, unwritten block of that type bound to
    // this document and given its ID by init (null for an unknown type).
    virtual HRVBlockPtr FindOrCreateBlock(const QString& type, qint64 id);
    virtual fw::FolderItem getFile() const { return mFile; }
    // The next free ID of the block's type: from 1000 up, skipping IDs in
    // use (IsIDInUse), never the same twice while the document is open.
    virtual qint64 GetNextID(HRVBlock& block);
    // Hands the "TIME" table (made when missing) to the list.
    virtual void MatchForList(FillableList& list);
    // Remembers the file and parses it.
    virtual bool Open(const fw::FolderItem& file);
    // Takes block out of its type's table (when it is the block filed under
    // its ID there). A null block is reported and ignored.
    virtual void RemoveBlockFromDatabase(const HRVBlockPtr& block);
    // Writes block's frame at its Pointer (appending when it was never
    // written), synced, and files it. False, with a message, on failure
    // and at each commit refused in a session that cannot save; a failed
    // append leaves the file and Pointer as they were.
    virtual bool WriteBlock(HRVBlock& block);

    // False while commits are refused: the file is open for reading only
    // (also when its journal cannot be had), or a write could not be
    // undone. Each refused commit says why, so what the program writes on
    // its own, unasked (the header at Close, the view settings), asks this
    // first and leaves it unwritten and unsaid: the person hears only of
    // what they did. Asked before a write, it has the journal ready (makes
    // it when missing), as the write would.
    bool CanSave();

    // The block tables. BlockTable answers null for a type without one;
    // MakeBlockTable makes an empty one when missing.
    std::shared_ptr<BlockMap> BlockTable(const QString& type) const;
    BlockMap& MakeBlockTable(const QString& type);
    QStringList BlockTypes() const;

    // Type codes compare without regard to letter case.
    static bool SameType(const QString& a, const QString& b);

protected:
    // Reads mFile from the start into Header and the tables.
    virtual bool ParseFile();

    // Events.
    // Whether a file of the stored version may be converted.
    virtual bool CanConvertDocumentVersion(double version) { Q_UNUSED(version); return false; }
    // A new, unbound block object for the type code; null for an unknown type.
    virtual HRVBlockPtr NewBlockForType(const QString& type) { Q_UNUSED(type); return nullptr; }
    virtual void NotifyVersionOutOfSync() {}
    virtual void PerformConversionToCurrentVersion(double value) { Q_UNUSED(value); }
    virtual double ProvideCurrentVersion() { return 0; }
    virtual QString ProvideHeaderSignature() { return QString(); }
    virtual qint64 ProvideSizeForHeader() { return 0; }
    virtual double ProvideVersionFromHeader(HRVBlock& header) { Q_UNUSED(header); return 0; }
    // The fixed payload size of a known type code (0: none). A body frame
    // of that type with a shorter payload is damage, or a record whose
    // length alone is damaged (see FrameScan).
    virtual qint64 ProvideFixedPayloadSize(const QString& type) { Q_UNUSED(type); return 0; }
    // The body frames' type codes as the file spells them. After damage,
    // reading resumes at a whole frame of one of them that has a fixed size
    // (and frames that make sense after it), the damaged span becoming one
    // "FREE" frame, but only when "FREE" is among them; otherwise the
    // damaged tail is cut.
    virtual QStringList ProvideTypeCodes() { return QStringList(); }
    // Whether the file is locked against other documents while this one
    // holds it; the preferences document answers false, since a refused
    // preferences file would be taken for an unreadable one and deleted.
    virtual bool ProvideExclusiveUse() { return true; }
    // The types whose records other records name by ID (a job its entries,
    // say); the base names none. A damaged head over exactly such a
    // record's length, or a frame of that length whose code no record has,
    // whose payload holds an ID in idsNamed and no record has, is that
    // record again.
    virtual QStringList namedTypes() { return QStringList(); }
    // The IDs of records of type that the records read name.
    virtual QSet<qint64> idsNamed(const QString& type) { Q_UNUSED(type); return {}; }
    // Whether id is taken for new blocks of type. The base answers whether
    // the type's table holds it; a subclass may widen it (several types
    // sharing one ID space).
    virtual bool IsIDInUse(const QString& type, qint64 id) const;

    fw::FolderItem mFile;

private:
    struct TypeTable {
        QString type;
        std::shared_ptr<BlockMap> table;
    };
    qsizetype tableIndex(const QString& type) const;
    struct Salvage;
    struct Candidate;
    bool bringBack(FileWindow& window, const QStringList& named, std::vector<Candidate>& candidates,
                   Salvage& salvage);
    fw::FolderItem damagedCopyName() const;
    static void inFileOrder(BlockMap& table);
    fw::FolderItem sameDamagedCopy();
    void removeStrayFiles();
    void reportWriteFailure(const QString& reason);
    // "Horavel cannot save changes to <path>: <why>"
    void reportCannotSave(const QString& why);
    // From now on commits are refused, each with why (the system's reason
    // given at the opening), unless they already are.
    void readOnlyBecause(const QString& why);
    // Has the journal for writing while commits are taken; one that cannot
    // be had makes the file open for reading only.
    void holdJournal();
    void closeBlocksQuietly();
    // Opens and locks mFile unless it is held already; answers whether it
    // is held, reporting nothing (inUse: another holder has it; replaced:
    // the path kept naming other files meanwhile).
    bool holdFile(QString* reason, bool* inUse, bool* replaced = nullptr);
    // Lets the file and the journal go, voiding the journal's record when
    // every write of this document is whole or undone.
    void releaseFile();
    void recover(Salvage& salvage);
    void writeSalvage(Salvage& salvage);
    void tellSalvage(const Salvage& salvage);
    bool copyOfFile(const fw::FolderItem& target, QString* reason);

    // Whether commits are refused: the file is open for reading only (it
    // could not be opened for writing, its journal could not be had, or a
    // repair or salvage lives in memory only), or a failed write could not
    // be undone.
    enum class Saving { Open, ReadOnly, Stopped };
    std::unique_ptr<HeldFile> mHeld;
    std::unique_ptr<Journal> mJournal;
    // The file's length as this document last left it.
    qint64 mLength = -1;
    Saving mSaving = Saving::Open;
    QString mReadOnlyWhy;

    // mBlockDatabase: type code -> block table, in the order made.
    std::vector<TypeTable> mBlockDatabase;
    mutable qsizetype mLastTable = -1;
};

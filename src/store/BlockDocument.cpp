#include "store/BlockDocument.h"

#include "fw/core/BackgroundTask.h"
#include "fw/core/Clock.h"
#include "fw/core/Exceptions.h"
#include "fw/core/MessageService.h"
#include "fw/core/SafeFileWrite.h"
#include "fw/core/SaveLocationService.h"
#include "fw/core/TextFunctions.h"
#include "store/FrameScan.h"
#include "store/HRVFreeBlock.h"
#include "store/HRVHeader.h"
#include "store/HeldFile.h"
#include "store/Journal.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

const QString& headerTooSmall()
{
    static const QString text = QStringLiteral("Not a valid file.  Header too small.");
    return text;
}

// Type codes met while parsing, so a frame's code costs no allocation,
// with the number of frames of each code.
class TypeCodeCache {
public:
    struct Code {
        quint32 raw;
        QString text;
        qint64 frames = 0;
        bool reserved = false;
    };
    // Called for every frame, twice: kept inline in the reading loop.
    [[gnu::always_inline]] Code& at(const char* p)
    {
        const quint32 raw = qFromLittleEndian<quint32>(p);
        for (auto& e : mCodes)
            if (e.raw == raw)
                return e;
        mCodes.push_back(Code{raw, QString::fromUtf8(p, 4)});
        return mCodes.back();
    }

private:
    std::vector<Code> mCodes;
};

} // namespace

BlockDocument::BlockDocument() = default;

BlockDocument::~BlockDocument()
{
    closeBlocksQuietly();
    releaseFile();
}

void BlockDocument::closeBlocksQuietly()
{
    if (Header) {
        Header->DoClose();
        Header.reset();
    }
    std::vector<TypeTable> tables;
    tables.swap(mBlockDatabase);
    mLastTable = -1;
    for (auto& t : tables) {
        fw::BackgroundTask();
        const auto blocks = t.table->blocks();
        t.table->clear();
        for (const auto& b : blocks) {
            b->DoClose();
            fw::BackgroundTask();
        }
    }
}

bool BlockDocument::SameType(const QString& a, const QString& b)
{
    return a == b || fw::TextEquals(a, b);
}

qsizetype BlockDocument::tableIndex(const QString& type) const
{
    if (mLastTable >= 0 && mLastTable < qsizetype(mBlockDatabase.size())
        && SameType(mBlockDatabase[size_t(mLastTable)].type, type))
        return mLastTable;
    for (size_t i = 0; i < mBlockDatabase.size(); ++i)
        if (SameType(mBlockDatabase[i].type, type)) {
            mLastTable = qsizetype(i);
            return mLastTable;
        }
    return -1;
}

std::shared_ptr<BlockMap> BlockDocument::BlockTable(const QString& type) const
{
    const qsizetype i = tableIndex(type);
    return i < 0 ? nullptr : mBlockDatabase[size_t(i)].table;
}

BlockMap& BlockDocument::MakeBlockTable(const QString& type)
{
    const qsizetype i = tableIndex(type);
    if (i >= 0)
        return *mBlockDatabase[size_t(i)].table;
    mBlockDatabase.push_back(TypeTable{type, std::make_shared<BlockMap>()});
    mLastTable = qsizetype(mBlockDatabase.size()) - 1;
    return *mBlockDatabase.back().table;
}

QStringList BlockDocument::BlockTypes() const
{
    QStringList types;
    for (const auto& t : mBlockDatabase)
        types << t.type;
    return types;
}

void BlockDocument::AddBlockToDatabase(const HRVBlockPtr& block)
{
    if (!block) {
        fw::MsgBox(QStringLiteral("Fatal Error: Attempting to add a nil block to the database!"));
        return;
    }
    MakeBlockTable(block->type()).insert(block->ID(), block);
}

void BlockDocument::RemoveBlockFromDatabase(const HRVBlockPtr& block)
{
    if (!block) {
        fw::MsgBox(QStringLiteral("Fatal Error: Attempting to remove a nil block from the database!"));
        return;
    }
    // Only this block: another filed under the same ID stays.
    if (auto table = BlockTable(block->type()); table && table->find(block->ID()) == block)
        table->remove(block->ID());
}

HRVBlockPtr BlockDocument::FindBlock(const QString& type, qint64 id) const
{
    const auto table = BlockTable(type);
    return table ? table->find(id) : nullptr;
}

HRVBlockPtr BlockDocument::FindOrCreateBlock(const QString& type, qint64 id)
{
    if (HRVBlockPtr found = FindBlock(type, id))
        return found;
    HRVBlockPtr block = NewBlockForType(type);
    if (!block)
        return nullptr;
    block->setDocument(this);
    block->init();
    return block;
}

bool BlockDocument::IsIDInUse(const QString& type, qint64 id) const
{
    const auto table = BlockTable(type);
    return table && table->contains(id);
}

qint64 BlockDocument::GetNextID(HRVBlock& block)
{
    const QString type = block.type();
    BlockMap& table = MakeBlockTable(type);
    if (!table.hasNextID())
        table.setNextID(1000);
    qint64 n = table.nextID();
    while (IsIDInUse(type, n)) {
        ++n;
        fw::BackgroundTask();
    }
    table.setNextID(n + 1);
    return n;
}

bool BlockDocument::DeleteBlock(const HRVBlockPtr& block)
{
    if (!block) {
        fw::MsgBox(QStringLiteral("Fatal Error: Attempting to remove a nil block from the database!"));
        return false;
    }
    if (block->Pointer != HRVBlock::kUnset) {
        // The frame is rewritten first: when that fails the block stays
        // filed and open, as it still is in the file.
        auto freeBlock = HRVBlock::New<HRVFreeBlock>();
        freeBlock->setDocument(this);
        freeBlock->Pointer = block->Pointer;
        freeBlock->Data = block->Data;
        if (!freeBlock->DoCommit()) {
            freeBlock->DoClose();
            return false;
        }
    }
    RemoveBlockFromDatabase(block);
    block->DoClose();
    return true;
}

bool BlockDocument::DeleteBlock(const QString& type, qint64 id)
{
    const auto table = BlockTable(type);
    if (!table) {
        fw::MsgBox(QStringLiteral(
            "Fatal Error: DeleteBlock() can't continue because the block list for that type isn't found!"));
        return false;
    }
    const HRVBlockPtr block = table->find(id);
    if (!block) {
        fw::MsgBox(QStringLiteral(
            "Fatal Error: DeleteBlock() can't continue because the requested block doesn't exist in the list!"));
        return false;
    }
    return DeleteBlock(block);
}

void BlockDocument::ConvertBlock(const HRVBlockPtr& oldBlock, const HRVBlockPtr& newBlock)
{
    if (!oldBlock || !newBlock) {
        fw::MsgBox(QStringLiteral("Fatal Error: ConvertBlock() was given a nil block!"));
        return;
    }
    newBlock->BlockIDLocation = oldBlock->BlockIDLocation;
    newBlock->Data = oldBlock->Data;
    newBlock->setDocument(oldBlock->Document());
    newBlock->Pointer = oldBlock->Pointer;
    newBlock->DoRollback();
    RemoveBlockFromDatabase(oldBlock);
    AddBlockToDatabase(newBlock);
    oldBlock->BlockIDLocation = HRVBlock::kUnset;
    oldBlock->Data = fw::MemoryBlock();
    oldBlock->setDocument(nullptr);
    oldBlock->Pointer = HRVBlock::kUnset;
    oldBlock->DoClose();
}

void BlockDocument::Close()
{
    if (Header && Header->isChanged() && CanSave())
        Header->DoCommit();
    closeBlocksQuietly();
    releaseFile();
}

void BlockDocument::MatchForList(FillableList& list)
{
    list.initWithDictionaryList(MakeBlockTable(QStringLiteral("TIME")));
}

bool BlockDocument::Open(const fw::FolderItem& file)
{
    mFile = file;
    return ParseFile();
}

void BlockDocument::reportWriteFailure(const QString& reason)
{
    fw::MsgBox(QStringLiteral("Horavel could not write to the file ") + mFile.NativePath() + QStringLiteral(": ")
               + reason);
}

void BlockDocument::reportCannotSave(const QString& why)
{
    fw::MsgBox(QStringLiteral("Horavel cannot save changes to ") + mFile.NativePath() + QStringLiteral(": ") + why);
}

void BlockDocument::readOnlyBecause(const QString& why)
{
    if (mSaving != Saving::Open)
        return;
    mSaving = Saving::ReadOnly;
    mReadOnlyWhy = why;
}

void BlockDocument::holdJournal()
{
    // Without its journal nothing can be written safely (a folder that
    // takes no new file): the file is then open for reading only, as one
    // that cannot be opened for writing is, and nothing is written unasked.
    QString why;
    if (mSaving == Saving::Open && mJournal && !mJournal->Hold(&why))
        readOnlyBecause(why);
}

bool BlockDocument::CanSave()
{
    holdJournal();
    return mSaving == Saving::Open;
}

namespace {

QString inUseText(const fw::FolderItem& file)
{
    return file.Name() + QStringLiteral(" is open in another copy of Horavel.");
}

// Lets the journal's lock go when it leaves scope.
struct JournalTurn {
    Journal& journal;
    ~JournalTurn() { journal.End(); }
};

} // namespace

bool BlockDocument::holdFile(QString* reason, bool* inUse, bool* replaced)
{
    *inUse = false;
    if (replaced)
        *replaced = false;
    if (mHeld && mHeld->file().NativePath() == mFile.NativePath())
        return true;
    releaseFile();
    HeldFile::Result result = HeldFile::Result::Failed;
    mHeld = HeldFile::Open(mFile, ProvideExclusiveUse(), &result, reason);
    if (!mHeld) {
        *inUse = result == HeldFile::Result::InUse;
        if (replaced)
            *replaced = result == HeldFile::Result::Replaced;
        return false;
    }
    mJournal = std::make_unique<Journal>(mFile);
    mLength = mHeld->stream().Length();
    mSaving = Saving::Open;
    mReadOnlyWhy.clear();
    if (!mHeld->writable())
        readOnlyBecause(mHeld->readOnlyReason());
    return true;
}

void BlockDocument::releaseFile()
{
    // A record whose write could not be undone stays for the next opening,
    // and so does the note of a salvage not written whole; any other speaks
    // of a write that is whole or undone.
    if (mJournal && mSaving != Saving::Stopped && mJournal->holdsRecord() && !mJournal->holdsNote())
        mJournal->Void();
    mJournal.reset();
    mHeld.reset();
}

bool BlockDocument::copyOfFile(const fw::FolderItem& target, QString* reason)
{
    if (!mHeld)
        return mFile.CopyFileTo(target, reason);
    // Read through the descriptor held: on NFS, closing another descriptor
    // of the file would drop its lock.
    const fw::FolderItem destination = target.isFolder() ? target.Child(mFile.Name()) : target;
    return fw::CopyStreamTo(mHeld->stream(), destination, reason, mHeld->mode());
}

bool BlockDocument::Create(const fw::FolderItem& file)
{
    releaseFile();
    mFile = file;
    HRVBlockPtr header = NewBlockForType(ProvideHeaderSignature());
    if (!header) {
        fw::MsgBox(QStringLiteral("Fatal Error: Create() found no header block for this kind of document!"));
        return false;
    }
    header->setDocument(this);
    header->storeIntoPayload();
    const QByteArray code = header->type().toUtf8();
    const fw::MemoryBlock& payload = header->Data;
    if (code.size() != 4 || payload.isNull()) {
        fw::MsgBox(QStringLiteral("Fatal Error: Create() found no header block for this kind of document!"));
        header->DoClose();
        return false;
    }
    QByteArray frame(payload.Size() + kFrameHead, Qt::Uninitialized);
    qToLittleEndian<qint32>(qint32(frame.size()), frame.data());
    std::memcpy(frame.data() + 4, code.constData(), 4);
    std::memcpy(frame.data() + kFrameHead, payload.constData(), size_t(payload.Size()));

    // The old file's journal belongs to another file.
    Journal::Remove(file);
    // The header is written beside the name and renamed into place, so a
    // kill leaves no file or a whole one, never one that fails the next start.
    QString reason;
    const bool written = fw::WriteFileSafely(
        file,
        [&frame](fw::BinaryStream& out) {
            return out.Write(frame) ? 0 : (out.LastErrorCode() ? out.LastErrorCode() : EIO);
        },
        &reason);
    bool inUse = false;
    if (!written || !holdFile(&reason, &inUse)) {
        header->DoClose();
        if (inUse)
            fw::MsgBox(inUseText(mFile));
        else
            reportWriteFailure(reason);
        return false;
    }
    header->Pointer = 0;
    Header = header;
    AddBlockToDatabase(header);
    return true;
}

bool BlockDocument::WriteBlock(HRVBlock& block)
{
    const HRVBlockPtr self = block.weak_from_this().lock();
    if (!self) {
        fw::MsgBox(QStringLiteral("Fatal Error: WriteBlock() was given a block not made by HRVBlock::New!"));
        return false;
    }
    const QString type = block.type();
    const QByteArray code = type.toUtf8();
    if (code.size() != 4) {
        fw::MsgBox(QStringLiteral("Fatal Error: WriteBlock() can't write a block whose type code \"") + type
                   + QStringLiteral("\" is not four bytes long!"));
        return false;
    }
    if (block.Data.isNull()) {
        fw::MsgBox(QStringLiteral("Fatal Error: WriteBlock() can't write a block without data!"));
        return false;
    }
    const bool append = block.Pointer == HRVBlock::kUnset;
    if (!append && block.Pointer < 0) {
        fw::MsgBox(QStringLiteral("Fatal Error: WriteBlock() was given a block with a bad file position!"));
        return false;
    }
    const qint64 frameLength = block.Data.Size() + kFrameHead;

    QString reason;
    bool inUse = false;
    if (!mHeld && !holdFile(&reason, &inUse)) {
        if (inUse)
            fw::MsgBox(inUseText(mFile));
        else
            reportWriteFailure(reason);
        return false;
    }
    // Each refused change says why, so that a window left open after one
    // is never left without a word.
    holdJournal();
    switch (mSaving) {
    case Saving::Open:
        break;
    case Saving::ReadOnly:
        reportCannotSave(QStringLiteral("it is open for reading only (") + mReadOnlyWhy + QStringLiteral(")."));
        return false;
    case Saving::Stopped:
        reportCannotSave(QStringLiteral("a change to it could not be taken back. Quit Horavel and open the file "
                                        "again to repair it."));
        return false;
    }
    if (!mJournal->Begin(&reason)) {
        reportCannotSave(QStringLiteral("it ") + reason);
        return false;
    }
    const JournalTurn turn{*mJournal};

    // The path, the length and the append position are read under the
    // journal's lock; another file at the path, or a length this document
    // did not leave, is another program's doing (where the file could not
    // be locked).
    if (mHeld->StillNamed(&reason) != HeldFile::Naming::Same) {
        reportWriteFailure(reason);
        return false;
    }
    fw::BinaryStream& stream = mHeld->stream();
    const qint64 length = stream.Length();
    if (length < 0) {
        reportWriteFailure(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (length != mLength) {
        reportWriteFailure(QStringLiteral("it was changed by another program"));
        return false;
    }
    const qint64 position = append ? length : block.Pointer;
    QByteArray before;
    if (!append) {
        // A frame never changes length: the bytes there must be this
        // block's frame, or the rewrite would run over its neighbours.
        stream.setPosition(position);
        before = stream.Read(frameLength);
        if (before.size() != frameLength || lengthAt(before.constData()) != frameLength) {
            fw::MsgBox(QStringLiteral("Fatal Error: WriteBlock() can't rewrite a block whose frame in the file "
                                      "doesn't match it!"));
            return false;
        }
    }

    QByteArray frame(frameLength, Qt::Uninitialized);
    qToLittleEndian<qint32>(qint32(frameLength), frame.data());
    std::memcpy(frame.data() + 4, code.constData(), 4);
    std::memcpy(frame.data() + kFrameHead, block.Data.constData(), size_t(block.Data.Size()));

    switch (mJournal->Write(stream, position, before, frame, &reason)) {
    case Journal::Outcome::Written:
        break;
    case Journal::Outcome::NotJournaled:
        fw::MsgBox(QStringLiteral("Horavel could not write to the file ") + Journal::FileFor(mFile).NativePath()
                   + QStringLiteral(": ") + reason + QStringLiteral(". Nothing was changed in ") + mFile.NativePath()
                   + QStringLiteral("."));
        return false;
    case Journal::Outcome::Undone:
        reportWriteFailure(reason);
        return false;
    case Journal::Outcome::Kept:
        // Another write would replace the record that the next opening
        // needs to put the file right.
        mSaving = Saving::Stopped;
        reportWriteFailure(reason
                           + QStringLiteral(". The change could not be taken back, so nothing more can be saved to "
                                            "this file: quit Horavel and open the file again to repair it."));
        return false;
    }
    if (append) {
        block.Pointer = position;
        mLength = position + frameLength;
    }
    AddBlockToDatabase(self);
    return true;
}

void BlockDocument::removeStrayFiles()
{
    // Left by a kill during a safe write: "<name>.tmp-XXXXXX", and the same
    // for a damaged copy, "<name>.damaged-<stamp>.tmp-XXXXXX".
    const QString name = mFile.Name();
    const fw::FolderItem folder = mFile.Parent();
    if (name.isEmpty() || folder.isNull())
        return;
    static const QRegularExpression tail(QStringLiteral("^(\\.damaged-[^/]*)?\\.tmp-[A-Za-z0-9]{6}$"));
    // No name filter: a file name may hold the filter's wildcards.
    const QStringList names = QDir(folder.NativePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : names)
        if (entry.startsWith(name) && tail.match(QStringView(entry).mid(name.size())).hasMatch())
            folder.Child(entry).Delete();
}

// What reading sees where it may not be the file's bytes: what salvage
// found, written once reading is done, and the repairs that live in memory
// only, and why.
struct BlockDocument::Salvage {
    std::vector<Patch> patches;
    qint64 length = -1; // the length read, when a cut lives in memory
    // Set once salvage may not write: the file is then left as it is.
    bool inMemory = false;
    QString why;
    // Something was found to salvage.
    bool salvaging = false;
    // Where the damaged tail is cut; -1: nowhere.
    qint64 cut = -1;
    // An earlier salvage that stopped before the person was told (noted in
    // the journal), and the copy it set aside while that is still there.
    bool noted = false;
    fw::FolderItem notedCopy;
    // The copy of the file as it was, and what failed.
    fw::FolderItem copy;
    QString copyFailure;
    QString repairFailure;

    // A head in what is read, in place of one found there before.
    void setHead(const Patch& head)
    {
        for (Patch& p : patches)
            if (p.offset == head.offset) {
                p.bytes = head.bytes;
                return;
            }
        patches.push_back(head);
    }
};

// Where a record that others name may lie: a damaged span of exactly one
// such record's length (read on as the free frame it became, which is held
// back until it is known to be none), or a frame of that length whose code
// no record has.
struct BlockDocument::Candidate {
    qint64 at;
    qint64 length;
    bool unknownCode;
    HRVBlockPtr free;
};

void BlockDocument::recover(Salvage& salvage)
{
    fw::BinaryStream& stream = mHeld->stream();
    const Journal::Finding found = mJournal->Examine(stream);
    const JournalTurn turn{*mJournal};
    // A salvage that stopped before the person was told: its record stays
    // until they are (see tellSalvage).
    salvage.noted = !found.note.isEmpty();
    if (salvage.noted) {
        // The copy lies beside the file; a name that leads elsewhere is none.
        const QString name = QString::fromUtf8(found.note);
        const fw::FolderItem copy = mFile.Parent().Child(name);
        if (name.startsWith(mFile.Name() + QStringLiteral(".damaged-")) && !name.contains(QLatin1Char('/'))
            && copy.Exists() && !copy.isFolder())
            salvage.notedCopy = copy;
    }
    if (found.kind == Journal::Finding::Resolved) {
        if (!salvage.noted)
            mJournal->Void();
        return;
    }
    if (found.kind != Journal::Finding::Torn)
        return;
    QString why;
    if (!mHeld->writable())
        why = mHeld->readOnlyReason();
    else if (Journal::Apply(stream, found, &why)) {
        if (!salvage.noted)
            mJournal->Void();
        return;
    }
    // The repair lives in what is read; the record is kept for an opening
    // that can write it, and nothing may be saved until then.
    if (found.restore.empty())
        salvage.length = found.length;
    for (const Journal::Span& span : found.restore)
        salvage.patches.push_back(Patch{span.offset, span.bytes});
    salvage.inMemory = true;
    salvage.why = why;
    readOnlyBecause(why);
    reportCannotSave(QStringLiteral("a change that was cut off could not be taken back in the file: ") + why
                     + QStringLiteral(". The file is shown as it was before that change and is open for reading "
                                      "only."));
}

// Writes what salvage found, once reading is done: the file as it was is
// copied aside first (unless an earlier salvage noted a copy, or the newest
// copy holds the same bytes), then every head and the cut go in one write.
// What cannot be written lives in memory, and the file is open for reading
// only.
void BlockDocument::writeSalvage(Salvage& salvage)
{
    if (!salvage.salvaging)
        return;
    if (salvage.inMemory) {
        // A repair already lives in memory: the file is not touched.
    } else if (!mHeld->writable()) {
        salvage.inMemory = true;
        salvage.why = mHeld->readOnlyReason();
    } else {
        salvage.copy = salvage.notedCopy.isNull() ? sameDamagedCopy() : salvage.notedCopy;
        if (salvage.copy.isNull()) {
            salvage.copy = damagedCopyName();
            if (!copyOfFile(salvage.copy, &salvage.copyFailure)) {
                salvage.inMemory = true;
                if (salvage.copyFailure.isEmpty())
                    salvage.copyFailure = QString::fromLocal8Bit(std::strerror(EIO));
            }
        }
    }
    if (salvage.inMemory) {
        readOnlyBecause(salvage.copyFailure.isEmpty() ? salvage.why : salvage.copyFailure);
        return;
    }

    // One write through the journal, which notes the copy: a salvage
    // stopped at any moment leaves the file as it was, or whole, and the
    // next opening tells of it.
    fw::BinaryStream& stream = mHeld->stream();
    std::vector<Journal::Change> changes;
    QString reason;
    for (const Patch& head : salvage.patches) {
        stream.setPosition(head.offset);
        const QByteArray before = stream.Read(head.bytes.size());
        if (before.size() != head.bytes.size()) {
            reason = stream.LastError();
            break;
        }
        changes.push_back(Journal::Change{head.offset, before, head.bytes});
    }
    std::sort(changes.begin(), changes.end(),
              [](const Journal::Change& a, const Journal::Change& b) { return a.offset < b.offset; });
    Journal::Outcome outcome = Journal::Outcome::Undone;
    if (changes.size() == salvage.patches.size() && mJournal->Begin(&reason)) {
        outcome = mJournal->WriteAll(stream, changes, salvage.cut, salvage.copy.Name().toUtf8(), &reason);
        mJournal->End();
        if (outcome == Journal::Outcome::NotJournaled)
            reason = QStringLiteral("could not write to ") + Journal::FileFor(mFile).NativePath()
                     + QStringLiteral(": ") + reason;
    }
    if (outcome == Journal::Outcome::Kept)
        mSaving = Saving::Stopped;
    if (outcome != Journal::Outcome::Written) {
        salvage.inMemory = true;
        salvage.repairFailure = reason.isEmpty() ? QString::fromLocal8Bit(std::strerror(EIO)) : reason;
        readOnlyBecause(salvage.repairFailure);
    }
}

// Tells the person once what salvage did, or what an earlier one did that
// stopped before it could say; the journal's note of it goes then.
void BlockDocument::tellSalvage(const Salvage& salvage)
{
    if (!salvage.salvaging && !salvage.noted)
        return;
    const fw::FolderItem& copy = salvage.salvaging ? salvage.copy : salvage.notedCopy;
    const QString readOnly = QStringLiteral(" It is open for reading only: nothing can be saved to it.");
    QString text = QStringLiteral("Part of the file ") + mFile.NativePath() + QStringLiteral(" could not be read");
    if (!salvage.copyFailure.isEmpty())
        text += QStringLiteral(", and a copy of it could not be made at ") + copy.NativePath()
                + QStringLiteral(": ") + salvage.copyFailure + QStringLiteral(". The file is left as it is.")
                + readOnly;
    else if (salvage.salvaging && copy.isNull())
        text += QStringLiteral(", and the file cannot be changed: ") + salvage.why
                + QStringLiteral(". The file is left as it is.") + readOnly;
    else if (copy.isNull())
        text += QStringLiteral(".");
    else if (!salvage.repairFailure.isEmpty())
        text += QStringLiteral(". A copy of the file as it was is kept at ") + copy.NativePath()
                + QStringLiteral(". The file could not be repaired: ") + salvage.repairFailure
                + QStringLiteral(".") + readOnly;
    else
        text += QStringLiteral(". A copy of the file as it was is kept at ") + copy.NativePath()
                + QStringLiteral(".");
    fw::MsgBox(text);
    // A record whose write could not be undone stays for the next opening;
    // so does the note of a salvage that could not be written whole, so
    // that the next one keeps to the copy of the file as it was.
    if (mSaving != Saving::Stopped && salvage.repairFailure.isEmpty() && (salvage.noted || mJournal->holdsNote()))
        mJournal->Void();
}

namespace {

// Whether two files hold the same bytes, holes reading as zeros; only the
// regions where either holds data are read.
bool sameContent(fw::BinaryStream& a, fw::BinaryStream& b)
{
    const qint64 length = a.Length();
    if (length < 0 || b.Length() != length)
        return false;
    constexpr qint64 kChunk = 1 << 20;
    for (qint64 at = 0; at < length;) {
        const qint64 dataA = a.NextData(at);
        const qint64 dataB = b.NextData(at);
        const qint64 from = qMin(dataA, dataB);
        if (from >= length)
            return true;
        // Up to where the file with data at from has a hole, or the other
        // one's data begins.
        const qint64 endA = dataA == from ? a.NextHole(from) : dataA;
        const qint64 endB = dataB == from ? b.NextHole(from) : dataB;
        const qint64 to = qMin(qMin(endA, endB), from + kChunk);
        a.setPosition(from);
        b.setPosition(from);
        const qint64 n = qMax<qint64>(1, to - from);
        if (a.Read(n) != b.Read(n))
            return false;
        at = from + n;
    }
    return true;
}

} // namespace

fw::FolderItem BlockDocument::sameDamagedCopy()
{
    // The newest copy of the file that salvage set aside, if it holds what
    // the file holds now.
    const QString prefix = mFile.Name() + QStringLiteral(".damaged-");
    const fw::FolderItem folder = mFile.Parent();
    if (folder.isNull())
        return fw::FolderItem();
    QFileInfo newest;
    for (const QFileInfo& info :
         QDir(folder.NativePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!info.fileName().startsWith(prefix) || info.fileName().contains(QStringLiteral(".tmp-")))
            continue;
        if (!newest.exists() || info.lastModified() > newest.lastModified())
            newest = info;
    }
    if (!newest.exists())
        return fw::FolderItem();
    const fw::FolderItem copy(newest.filePath());
    auto stream = copy.OpenAsBinaryFile(false);
    if (!stream || !sameContent(mHeld->stream(), *stream))
        return fw::FolderItem();
    return copy;
}

bool BlockDocument::ParseFile()
{
    const QString path = mFile.NativePath();
    // The file is locked before anything beside it is removed, repaired or
    // read: a second document writes nothing.
    QString openReason;
    bool inUse = false, replaced = false;
    if (!holdFile(&openReason, &inUse, &replaced)) {
        if (inUse)
            fw::MsgBox(inUseText(mFile));
        else if (replaced)
            fw::MsgBox(QStringLiteral("Couldn't open file ") + path + QStringLiteral(": ") + openReason);
        else
            fw::MsgBox(QStringLiteral("Couldn't open file ") + path);
        return false;
    }
    removeStrayFiles();
    // A write that reached the disk only in part is undone before anything
    // is read.
    Salvage salvage;
    recover(salvage);

    fw::BinaryStream& stream = mHeld->stream();
    qint64 n = stream.Length();
    if (n < 0) {
        fw::MsgBox(QStringLiteral("Couldn't open file ") + path);
        return false;
    }
    if (salvage.length >= 0)
        n = qMin(n, salvage.length);
    FileWindow window(stream, n, salvage.patches);

    // The header frame.
    const qint64 headerSize = ProvideSizeForHeader();
    const char* first = window.at(0, qMin<qint64>(n, kFrameHead));
    if (n < 4 || !first || qint64(lengthAt(first)) - kFrameHead != headerSize || n < kFrameHead) {
        fw::MsgBox(headerTooSmall());
        return false;
    }
    const QString signature = ProvideHeaderSignature();
    if (!SameType(QString::fromUtf8(first + 4, 4), signature)) {
        fw::MsgBox(QStringLiteral("Not a valid file."));
        return false;
    }
    const qint64 headerLength = headerSize + kFrameHead;
    if (n < headerLength) {
        fw::MsgBox(headerTooSmall());
        return false;
    }
    const fw::MemoryBlock headerPayload = window.payload(kFrameHead, headerSize);
    HRVBlockPtr header = headerPayload.isNull() ? nullptr : NewBlockForType(signature);
    if (!header) {
        fw::MsgBox(QStringLiteral("Not a valid file."));
        return false;
    }
    header->setDocument(this);
    try {
        header->initWithBlock(headerPayload, 0);
    } catch (const fw::RuntimeException&) {
        header->DoClose();
        fw::MsgBox(QStringLiteral("Not a valid file."));
        return false;
    }
    Header = header;
    if (ProvideVersionFromHeader(*Header) != ProvideCurrentVersion()) {
        BadVersion = true;
        return false;
    }

    // A first walk counts the frames of each code, so every table is sized
    // once; it stops where the frames stop making sense.
    TypeCodeCache codes;
    for (qint64 pos = headerLength; n - pos >= kFrameHead;) {
        const char* head = window.at(pos, kFrameHead);
        const qint64 length = head ? lengthAt(head) : 0;
        if (length < kFrameHead + 1 || length > n - pos)
            break;
        ++codes.at(head + 4).frames;
        pos += length;
    }

    // Where damage may become a free frame and reading resume after it.
    const QStringList known = ProvideTypeCodes();
    const bool canFree = known.contains(QStringLiteral("FREE"));
    std::vector<KnownCode> frameCodes;
    for (const QString& type : known) {
        const QByteArray code = type.toUtf8();
        const qint64 fixed = ProvideFixedPayloadSize(type);
        if (code.size() == 4)
            frameCodes.push_back(KnownCode{code, fixed > 0 ? fixed + kFrameHead : 0});
    }
    FrameScan scan(window, n, std::move(frameCodes), canFree);

    // The body frames, each checked against what remains before anything
    // is made from it. What salvage finds is kept in what is read and
    // written once reading is done (see writeSalvage).
    const auto addHeads = [&](const std::vector<Patch>& heads) {
        salvage.salvaging = true;
        salvage.patches.insert(salvage.patches.end(), heads.begin(), heads.end());
        window.forget();
    };
    // The frame lengths of records that others may name.
    const QStringList named = namedTypes();
    std::vector<qint64> namedLengths;
    for (const QString& type : named)
        namedLengths.push_back(ProvideFixedPayloadSize(type) + kFrameHead);
    const auto namedLength = [&namedLengths](qint64 length) {
        return std::find(namedLengths.begin(), namedLengths.end(), length) != namedLengths.end();
    };
    std::vector<Candidate> candidates;
    bool unknownData = false;
    qint64 pos = headerLength;
    // Heads salvage has just found are read as found, not judged again.
    qint64 writtenTo = -1;
    while (pos < n) {
        const char* head = n - pos >= kFrameHead ? window.at(pos, kFrameHead) : nullptr;
        TypeCodeCache::Code* code = head ? &codes.at(head + 4) : nullptr;
        const FrameScan::Found found =
            pos < writtenTo ? FrameScan::Found{FrameScan::Found::Frame, lengthAt(head), -1, -1}
                            : scan.at(pos, code ? ProvideFixedPayloadSize(code->text) : 0,
                                      code && SameType(code->text, QStringLiteral("FREE")));
        if (found.kind == FrameScan::Found::DamagedLength) {
            // A record whose length alone is damaged keeps its place: its
            // head gets back the one length it can have, and the record is
            // read from there.
            addHeads({FrameScan::frameHead(pos, found.length, window.at(pos, kFrameHead) + 4)});
            writtenTo = pos + found.length;
            continue;
        }
        bool damaged = found.kind != FrameScan::Found::Frame;
        const qint64 length = found.length;
        if (!damaged) {
            if (HRVBlockPtr block = NewBlockForType(code->text)) {
                block->setDocument(this);
                // A free frame's bytes are never read again, and salvage
                // may have made it as large as a file's hole.
                const bool freeFrame = dynamic_cast<HRVFreeBlock*>(block.get()) != nullptr;
                const fw::MemoryBlock payload =
                    freeFrame ? fw::MemoryBlock() : window.payload(pos + kFrameHead, length - kFrameHead);
                damaged = !freeFrame && payload.isNull();
                if (!damaged) {
                    try {
                        block->initWithBlock(payload, pos);
                    } catch (const fw::RuntimeException&) {
                        damaged = true;
                    }
                }
                if (damaged) {
                    block->DoClose();
                } else if (freeFrame && !candidates.empty() && candidates.back().at == pos
                           && !candidates.back().unknownCode) {
                    candidates.back().free = block;
                } else {
                    if (!code->reserved) {
                        BlockMap& table = MakeBlockTable(block->type());
                        table.reserve(table.count() + code->frames);
                        code->reserved = true;
                    }
                    AddBlockToDatabase(block);
                }
            } else if (namedLength(length)) {
                candidates.push_back(Candidate{pos, length, true, nullptr});
            } else {
                unknownData = true;
            }
        }
        if (!damaged) {
            pos += length;
            fw::BackgroundTask();
            continue;
        }

        // Damage at pos.
        salvage.salvaging = true;
        const qint64 resume = found.kind == FrameScan::Found::Damage ? found.resume : scan.resumeAfter(pos);
        if (resume > 0) {
            // The damaged span becomes free frames, as many as its length
            // needs (a lost record's a frame of its own); its bytes stay.
            if (found.lost > 0) {
                addHeads(FrameScan::freeFrameHeads(pos, found.lost));
                addHeads(FrameScan::freeFrameHeads(found.lost, resume));
            } else {
                addHeads(FrameScan::freeFrameHeads(pos, resume));
                if (namedLength(resume - pos))
                    candidates.push_back(Candidate{pos, resume - pos, false, nullptr});
            }
            writtenTo = resume;
            continue; // read on from the free frame
        }
        // Nothing whole follows: the damaged tail is cut.
        salvage.cut = pos;
        n = pos;
        scan.setLength(n);
    }

    const bool unknownLeft = bringBack(window, named, candidates, salvage);
    if (unknownData || unknownLeft)
        fw::MsgBox(QStringLiteral("Unknown data was found in the document ") + path);

    writeSalvage(salvage);
    tellSalvage(salvage);
    mLength = salvage.inMemory ? -1 : n;
    return true;
}

// A record that others name, its head or its code damaged, is that record
// again: the ID it holds is one they name and no record has. Answers
// whether a frame of a code no record has stays unknown data.
bool BlockDocument::bringBack(FileWindow& window, const QStringList& named, std::vector<Candidate>& candidates,
                              Salvage& salvage)
{
    bool unknownData = false;
    QHash<QString, QSet<qint64>> namedIDs;
    const auto isNamed = [&](const QString& type, qint64 id) {
        auto it = namedIDs.find(type);
        if (it == namedIDs.end())
            it = namedIDs.insert(type, idsNamed(type));
        return it->contains(id);
    };
    QStringList typesBack;
    for (Candidate& c : candidates) {
        bool back = false;
        const fw::MemoryBlock payload = window.payload(c.at + kFrameHead, c.length - kFrameHead);
        for (const QString& type : named) {
            const QByteArray code = type.toUtf8();
            if (payload.isNull() || ProvideFixedPayloadSize(type) + kFrameHead != c.length || code.size() != 4)
                continue;
            HRVBlockPtr block = NewBlockForType(type);
            if (!block)
                continue;
            block->setDocument(this);
            bool read = true;
            try {
                block->initWithBlock(payload, c.at);
            } catch (const fw::RuntimeException&) {
                read = false;
            }
            if (!read || FindBlock(type, block->ID()) || !isNamed(type, block->ID())) {
                block->DoClose();
                continue;
            }
            salvage.salvaging = true;
            salvage.setHead(FrameScan::frameHead(c.at, c.length, code.constData()));
            AddBlockToDatabase(block);
            if (!typesBack.contains(type))
                typesBack << type;
            back = true;
            break;
        }
        if (back) {
            if (c.free)
                c.free->DoClose();
        } else if (c.free) {
            // Filed as reading them in order would: the last in the file
            // stands for them all under one ID.
            const HRVBlockPtr filed = FindBlock(c.free->type(), c.free->ID());
            if (filed && filed->Pointer > c.free->Pointer)
                c.free->DoClose();
            else
                AddBlockToDatabase(c.free);
        } else if (c.unknownCode) {
            unknownData = true;
        }
    }
    for (const QString& type : typesBack)
        inFileOrder(MakeBlockTable(type));
    return unknownData;
}

// Files the table's blocks again in the order of their frames, as reading
// them in order would have.
void BlockDocument::inFileOrder(BlockMap& table)
{
    const auto inFile = [](const HRVBlockPtr& a, const HRVBlockPtr& b) { return a->Pointer < b->Pointer; };
    std::vector<HRVBlockPtr> blocks = table.blocks();
    if (std::is_sorted(blocks.begin(), blocks.end(), inFile))
        return;
    std::stable_sort(blocks.begin(), blocks.end(), inFile);
    table.clear();
    for (const HRVBlockPtr& block : blocks)
        table.insert(block->ID(), block);
}

fw::FolderItem BlockDocument::damagedCopyName() const
{
    const QString path = mFile.NativePath();
    // The clock counts wall-clock seconds, so read them back as UTC to get
    // the local date and time unchanged.
    const QString stamp = QDateTime::fromSecsSinceEpoch(qint64(fw::NowTotalSeconds()), Qt::UTC)
                              .toString(QStringLiteral("yyyyMMdd-HHmmss"));
    fw::FolderItem copy(path + QStringLiteral(".damaged-") + stamp);
    for (int i = 2; copy.Exists(); ++i)
        copy = fw::FolderItem(path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(i));
    return copy;
}

bool BlockDocument::ConvertVersionCheck()
{
    auto header = std::dynamic_pointer_cast<HRVHeader>(Header);
    if (!header)
        return false;
    return CanConvertDocumentVersion(header->Version());
}

bool BlockDocument::ConvertDocumentToCurrentVersion()
{
    auto header = std::dynamic_pointer_cast<HRVHeader>(Header);
    if (!header)
        return false;
    header->setVersion(ProvideCurrentVersion());
    PerformConversionToCurrentVersion(0);
    if (!header->DoCommit())
        return false;
    return ParseFile();
}

bool BlockDocument::CreateBackup(const fw::FolderItem& target)
{
    const auto copyTo = [this](const fw::FolderItem& destination) {
        QString reason;
        if (copyOfFile(destination, &reason))
            return true;
        fw::MsgBox(QStringLiteral("Horavel could not make a backup copy of the file ") + mFile.NativePath()
                   + QStringLiteral(" at ") + destination.NativePath() + QStringLiteral(": ") + reason);
        return false;
    };
    if (!target.isNull())
        return copyTo(target);
    const fw::FolderItem folder = mFile.Parent();
    const fw::FolderItem backup = folder.Child(QStringLiteral("~") + mFile.Name());
    if (!backup.Exists())
        return copyTo(backup);
    fw::SaveLocationRequest request;
    request.prompt = QStringLiteral("Backup file already exists, choose new name for new backup file.");
    request.suggestedName = QStringLiteral("Backup ") + mFile.Name();
    request.title = QStringLiteral("Save Backup File");
    request.folder = folder;
    const fw::FolderItem chosen = fw::AskSaveLocation(request);
    if (chosen.isNull()) {
        fw::MsgBox(QStringLiteral("No backup will be saved."));
        return true;
    }
    return copyTo(chosen);
}

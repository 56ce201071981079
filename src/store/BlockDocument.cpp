#include "store/BlockDocument.h"

#include "fw/core/BackgroundTask.h"
#include "fw/core/Clock.h"
#include "fw/core/Exceptions.h"
#include "fw/core/MessageService.h"
#include "fw/core/SafeFileWrite.h"
#include "fw/core/SaveLocationService.h"
#include "fw/core/TextFunctions.h"
#include "store/HRVFreeBlock.h"
#include "store/HRVHeader.h"
#include "store/Journal.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace {

constexpr qint64 kFrameHead = 8; // length + type code

const QString& headerTooSmall()
{
    static const QString text = QStringLiteral("Not a valid file.  Header too small.");
    return text;
}

qint32 lengthAt(const char* p)
{
    return qFromLittleEndian<qint32>(p);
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
    Code& at(const char* p)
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

// Reads a file through one bounded window, so that the file's size never
// decides what is allocated.
class FileWindow {
public:
    static constexpr qint64 kSize = 1 << 16;

    FileWindow(fw::BinaryStream& stream, qint64 length) : mStream(stream), mLength(length) {}

    // count (at most kSize) bytes at pos; null when the file holds fewer.
    const char* at(qint64 pos, qint64 count)
    {
        if (count > kSize || pos < 0 || count > mLength - pos)
            return nullptr;
        if (mStart < 0 || pos < mStart || pos + count > mStart + mBuffer.size()) {
            mBuffer.resize(qMin(kSize, mLength - pos));
            mStream.setPosition(pos);
            const qint64 got = mStream.ReadInto(mBuffer.data(), mBuffer.size());
            if (got < count) {
                forget();
                return nullptr;
            }
            mBuffer.resize(got);
            mStart = pos;
        }
        return mBuffer.constData() + (pos - mStart);
    }
    // count bytes at pos as a new payload; nil when they cannot be read.
    fw::MemoryBlock payload(qint64 pos, qint64 count)
    {
        if (count <= kSize) {
            const char* p = at(pos, count);
            return p ? fw::MemoryBlock(p, count) : fw::MemoryBlock();
        }
        fw::MemoryBlock block(count);
        mStream.setPosition(pos);
        if (mStream.ReadInto(block.data(), count) != count)
            return fw::MemoryBlock();
        return block;
    }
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
    fw::BinaryStream& mStream;
    qint64 mLength;
    qint64 mStart = -1;
    QByteArray mBuffer;
};

bool printableCode(const char* p)
{
    for (int i = 0; i < 4; ++i)
        if (quint8(p[i]) < 0x20 || quint8(p[i]) > 0x7e)
            return false;
    return true;
}

// Where reading may resume after damage at damageAt: the first position
// R >= damageAt + 9 holding a whole frame of one of the anchors (a type
// code spelled exactly, of exactly its frame length) followed by frames
// that make sense (printable code, length of at least 9, inside the file)
// up to the end, a torn tail or eight frames. -1 when there is none.
struct Anchor {
    QByteArray code;
    qint64 frameLength;
};

qint64 findResume(FileWindow& window, qint64 damageAt, qint64 n, const std::vector<Anchor>& anchors)
{
    constexpr int kFollowers = 8;
    const qint64 last = qMin<qint64>(n, damageAt + std::numeric_limits<qint32>::max());
    qint64 from = damageAt + kFrameHead + 1;
    while (from + kFrameHead <= last) {
        // The next place a known code sits at R + 4.
        qint64 r = -1;
        for (qint64 chunk = from + 4; chunk + 4 <= n && r < 0;) {
            const qint64 size = qMin(FileWindow::kSize, n - chunk);
            const char* p = window.at(chunk, size);
            if (!p)
                return -1;
            qint64 best = -1;
            for (const Anchor& a : anchors) {
                const void* hit = ::memmem(p, size_t(size), a.code.constData(), 4);
                if (hit) {
                    const qint64 at = static_cast<const char*>(hit) - p;
                    if (best < 0 || at < best)
                        best = at;
                }
            }
            if (best >= 0)
                r = chunk + best - 4;
            else if (chunk + size >= n)
                break;
            else
                chunk += size - 3;
        }
        if (r < 0 || r + kFrameHead > last)
            return -1;
        from = r + 1;
        const char* head = window.at(r, kFrameHead);
        if (!head)
            return -1;
        const qint64 length = lengthAt(head);
        bool anchored = false;
        for (const Anchor& a : anchors)
            anchored = anchored || (std::memcmp(head + 4, a.code.constData(), 4) == 0 && length == a.frameLength);
        if (!anchored || length > n - r)
            continue;
        qint64 q = r + length;
        bool ok = true;
        for (int k = 0; k < kFollowers && ok; ++k) {
            if (n - q < kFrameHead)
                break; // the end, or a torn tail
            const char* h = window.at(q, kFrameHead);
            const qint64 len = h ? lengthAt(h) : 0;
            ok = h && printableCode(h + 4) && len >= kFrameHead + 1;
            if (ok && len > n - q)
                break; // a torn tail
            q += len;
        }
        if (ok)
            return r;
    }
    return -1;
}

} // namespace

BlockDocument::BlockDocument() = default;

BlockDocument::~BlockDocument()
{
    closeBlocksQuietly();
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
    if (Header && Header->isChanged())
        Header->DoCommit();
    closeBlocksQuietly();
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

bool BlockDocument::Create(const fw::FolderItem& file)
{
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
    if (!written) {
        header->DoClose();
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
    auto stream = mFile.OpenAsBinaryFile(true, &reason);
    if (!stream) {
        reportWriteFailure(reason);
        return false;
    }
    qint64 position = block.Pointer;
    QByteArray before;
    if (append) {
        position = stream->Length();
        if (position < 0) {
            reportWriteFailure(stream->LastError());
            return false;
        }
    } else {
        // A frame never changes length: the bytes there must be this
        // block's frame, or the rewrite would run over its neighbours.
        stream->setPosition(position);
        before = stream->Read(frameLength);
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

    // The journal puts the file back as it was when the write fails.
    if (!Journal::Write(mFile, *stream, position, before, frame, &reason)) {
        stream->Close();
        reportWriteFailure(reason);
        return false;
    }
    stream->Close();
    if (append)
        block.Pointer = position;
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

bool BlockDocument::ParseFile()
{
    const QString path = mFile.NativePath();
    removeStrayFiles();
    // A write that reached the disk only in part is undone before anything
    // is read.
    Journal::Recover(mFile);

    auto stream = mFile.OpenAsBinaryFile(false);
    qint64 n = stream ? stream->Length() : -1;
    if (n < 0) {
        fw::MsgBox(QStringLiteral("Couldn't open file ") + path);
        return false;
    }
    FileWindow window(*stream, n);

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
    std::vector<Anchor> anchors;
    for (const QString& type : known) {
        const QByteArray code = type.toUtf8();
        const qint64 fixed = ProvideFixedPayloadSize(type);
        if (code.size() == 4 && fixed > 0)
            anchors.push_back(Anchor{code, fixed + kFrameHead});
    }

    // The body frames, each checked against what remains before anything
    // is made from it.
    bool toldUnknown = false;
    fw::FolderItem copy;
    std::unique_ptr<fw::BinaryStream> writer;
    qint64 pos = headerLength;
    while (pos < n) {
        const qint64 remaining = n - pos;
        bool damaged = remaining < kFrameHead;
        qint64 length = 0;
        TypeCodeCache::Code* code = nullptr;
        const char* head = damaged ? nullptr : window.at(pos, kFrameHead);
        if (!damaged) {
            damaged = !head;
            length = head ? lengthAt(head) : 0;
            damaged = damaged || length < kFrameHead + 1 || length > remaining;
        }
        if (!damaged) {
            code = &codes.at(head + 4);
            const qint64 fixed = ProvideFixedPayloadSize(code->text);
            damaged = fixed > 0 && length - kFrameHead < fixed;
        }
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
                } else {
                    if (!code->reserved) {
                        BlockMap& table = MakeBlockTable(block->type());
                        table.reserve(table.count() + code->frames);
                        code->reserved = true;
                    }
                    AddBlockToDatabase(block);
                }
            } else if (!toldUnknown) {
                toldUnknown = true;
                fw::MsgBox(QStringLiteral("Unknown data was found in the document ") + path);
            }
        }
        if (!damaged) {
            pos += length;
            fw::BackgroundTask();
            continue;
        }

        // Damage at pos. The file as it was is copied aside first, once;
        // without the copy the file is left alone and not opened.
        if (copy.isNull()) {
            copy = damagedCopyName();
            QString reason;
            if (!mFile.CopyFileTo(copy, &reason)) {
                fw::MsgBox(QStringLiteral("Part of the file ") + path
                           + QStringLiteral(" could not be read, and a copy of it could not be made at ")
                           + copy.NativePath() + QStringLiteral(": ") + reason);
                return false;
            }
            QString why;
            writer = mFile.OpenAsBinaryFile(true, &why);
            if (!writer) {
                reportWriteFailure(why);
                return false;
            }
            // The old record speaks of a file that salvage is about to change.
            Journal::Invalidate(mFile);
        }
        const qint64 resume = canFree ? findResume(window, pos, n, anchors) : -1;
        QString reason;
        if (resume > 0) {
            // The damaged span becomes one free frame; its bytes stay.
            QByteArray freeHead(kFrameHead, Qt::Uninitialized);
            qToLittleEndian<qint32>(qint32(resume - pos), freeHead.data());
            std::memcpy(freeHead.data() + 4, "FREE", 4);
            writer->setPosition(pos);
            const QByteArray before = writer->Read(kFrameHead);
            if (before.size() != kFrameHead || !Journal::Write(mFile, *writer, pos, before, freeHead, &reason)) {
                reportWriteFailure(reason.isEmpty() ? writer->LastError() : reason);
                return false;
            }
            window.forget();
            continue; // read on from the free frame
        }
        // Nothing whole follows: the damaged tail is cut.
        if (!writer->SetLength(pos) || !writer->Sync()) {
            reportWriteFailure(writer->LastError());
            return false;
        }
        n = pos;
        window.setLength(n);
    }
    if (!copy.isNull()) {
        fw::MsgBox(QStringLiteral("Part of the file ") + path
                   + QStringLiteral(" could not be read. A copy of the file as it was is kept at ")
                   + copy.NativePath() + QStringLiteral("."));
    }
    return true;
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
        if (mFile.CopyFileTo(destination, &reason))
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

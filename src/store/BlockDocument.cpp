#include "store/BlockDocument.h"

#include "fw/core/BackgroundTask.h"
#include "fw/core/Clock.h"
#include "fw/core/Exceptions.h"
#include "fw/core/MessageService.h"
#include "fw/core/SaveLocationService.h"
#include "fw/core/TextFunctions.h"
#include "store/HRVFreeBlock.h"
#include "store/HRVHeader.h"

#include <QDateTime>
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

std::shared_ptr<HRVBlockTable> BlockDocument::BlockTable(const QString& type) const
{
    const qsizetype i = tableIndex(type);
    return i < 0 ? nullptr : mBlockDatabase[size_t(i)].table;
}

HRVBlockTable& BlockDocument::MakeBlockTable(const QString& type)
{
    const qsizetype i = tableIndex(type);
    if (i >= 0)
        return *mBlockDatabase[size_t(i)].table;
    mBlockDatabase.push_back(TypeTable{type, std::make_shared<HRVBlockTable>()});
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
    if (auto table = BlockTable(block->type()))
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
    HRVBlockTable& table = MakeBlockTable(type);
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

void BlockDocument::MatchForList(HRVFillableList& list)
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
    QString reason;
    auto stream = file.CreateBinaryFile(QStringLiteral("HoravelData"), &reason);
    if (!stream) {
        reportWriteFailure(reason);
        return false;
    }
    stream->Close();
    HRVBlockPtr header = NewBlockForType(ProvideHeaderSignature());
    if (!header) {
        fw::MsgBox(QStringLiteral("Fatal Error: Create() found no header block for this kind of document!"));
        file.Delete();
        return false;
    }
    Header = header;
    header->setDocument(this);
    if (!header->DoCommit()) {
        // No empty or half-made file is left to fail the next start.
        file.Delete();
        return false;
    }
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

    stream->setPosition(position);
    if (!stream->Write(frame) || !stream->Sync()) {
        reason = stream->LastError();
        // Put the file back as it was: cut an append off, restore the old
        // frame of a rewrite.
        if (append) {
            stream->SetLength(position);
        } else {
            stream->setPosition(position);
            stream->Write(before);
        }
        stream->Sync();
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

bool BlockDocument::ParseFile()
{
    const QString path = mFile.NativePath();
    QByteArray bytes;
    {
        auto stream = mFile.OpenAsBinaryFile(false);
        if (!stream || !stream->ReadAll(bytes)) {
            fw::MsgBox(QStringLiteral("Couldn't open file ") + path);
            return false;
        }
    }
    const char* p = bytes.constData();
    const qint64 n = bytes.size();

    // The header frame.
    const qint64 headerSize = ProvideSizeForHeader();
    if (n < 4 || qint64(lengthAt(p)) - kFrameHead != headerSize || n < kFrameHead) {
        fw::MsgBox(headerTooSmall());
        return false;
    }
    const QString signature = ProvideHeaderSignature();
    if (!SameType(QString::fromUtf8(p + 4, 4), signature)) {
        fw::MsgBox(QStringLiteral("Not a valid file."));
        return false;
    }
    const qint64 headerLength = headerSize + kFrameHead;
    if (n < headerLength) {
        fw::MsgBox(headerTooSmall());
        return false;
    }
    HRVBlockPtr header = NewBlockForType(signature);
    if (!header) {
        fw::MsgBox(QStringLiteral("Not a valid file."));
        return false;
    }
    header->setDocument(this);
    try {
        header->initWithBlock(fw::MemoryBlock(p + kFrameHead, headerSize), 0);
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
        const qint64 length = lengthAt(p + pos);
        if (length < kFrameHead + 1 || length > n - pos)
            break;
        ++codes.at(p + pos + 4).frames;
        pos += length;
    }

    // The body frames, each checked against what remains before anything
    // is made from it.
    bool toldUnknown = false;
    qint64 pos = headerLength;
    while (pos < n) {
        const qint64 remaining = n - pos;
        bool damaged = remaining < kFrameHead;
        qint64 length = 0;
        TypeCodeCache::Code* code = nullptr;
        if (!damaged) {
            length = lengthAt(p + pos);
            damaged = length < kFrameHead + 1 || length > remaining;
        }
        if (!damaged) {
            code = &codes.at(p + pos + 4);
            const qint64 fixed = ProvideFixedPayloadSize(code->text);
            damaged = fixed > 0 && length - kFrameHead < fixed;
        }
        if (!damaged) {
            if (HRVBlockPtr block = NewBlockForType(code->text)) {
                block->setDocument(this);
                try {
                    block->initWithBlock(fw::MemoryBlock(p + pos + kFrameHead, length - kFrameHead), pos);
                } catch (const fw::RuntimeException&) {
                    block->DoClose();
                    damaged = true;
                }
                if (!damaged) {
                    if (!code->reserved) {
                        HRVBlockTable& table = MakeBlockTable(block->type());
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
        if (damaged)
            return handleDamage(pos, n);
        pos += length;
        fw::BackgroundTask();
    }
    return true;
}

bool BlockDocument::handleDamage(qint64 damageAt, qint64 fileLength)
{
    Q_UNUSED(fileLength);
    const QString path = mFile.NativePath();
    // The clock counts wall-clock seconds, so read them back as UTC to get
    // the local date and time unchanged.
    const QString stamp = QDateTime::fromSecsSinceEpoch(qint64(fw::NowTotalSeconds()), Qt::UTC)
                              .toString(QStringLiteral("yyyyMMdd-HHmmss"));
    fw::FolderItem copy(path + QStringLiteral(".damaged-") + stamp);
    for (int i = 2; copy.Exists(); ++i)
        copy = fw::FolderItem(path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(i));

    QString reason;
    if (!mFile.CopyFileTo(copy, &reason)) {
        // Without the copy the file is left alone and not opened: a write
        // after a damaged tail could not be read back.
        fw::MsgBox(QStringLiteral("Part of the file ") + path
                   + QStringLiteral(" could not be read, and a copy of it could not be made at ")
                   + copy.NativePath() + QStringLiteral(": ") + reason);
        return false;
    }
    auto stream = mFile.OpenAsBinaryFile(true, &reason);
    if (!stream || !stream->SetLength(damageAt) || !stream->Sync()) {
        reportWriteFailure(stream ? stream->LastError() : reason);
        return false;
    }
    stream->Close();
    fw::MsgBox(QStringLiteral("Part of the file ") + path
               + QStringLiteral(" could not be read. A copy of the file as it was is kept at ")
               + copy.NativePath() + QStringLiteral("."));
    return true;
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

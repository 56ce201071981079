/*
 * Ties a block's payload to its document. A block gets an ID from its document in init, or takes
 * payload, position and ID from stored bytes in initWithBlock. On commit the ID is written into
 * the payload at BlockIDLocation before the document is asked to write the block. DoClose detaches
 * the block, and DoCommit then refuses it.
 */
#include "store/HRVBlock.h"

#include "fw/core/MessageService.h"
#include "store/BlockDocument.h"

#include <cstring>

bool HRVBlock::payloadHoldsOwnID() const
{
    return BlockIDLocation >= 0 && !Data.isNull() && Data.readInt32(BlockIDLocation) == mBlockID;
}

bool HRVBlock::Delete()
{
    BlockDocument* document = Document();
    if (!document)
        return false;
    // A block not owned through a shared pointer cannot lock itself, so it cannot be deleted.
    const HRVBlockPtr self = weak_from_this().lock();
    if (!self)
        return false;
    if (!document->DeleteBlock(self))
        return false;
    mDeleted = true;
    return true;
}

void HRVBlock::DoClose()
{
    Close();
    setDocument(nullptr);
    Data = fw::MemoryBlock();
    // Clearing Pointer makes a later commit skip saving the stored bytes.
    Pointer = kUnset;
    mClosed = true;
}

void HRVBlock::storeIntoPayload()
{
    if (Data.isNull())
        return;
    if (BlockIDLocation >= 0)
        Data.writeInt32(BlockIDLocation, qint32(mBlockID));
    Commit();
}

bool HRVBlock::DoCommit()
{
    if (mClosed) {
        fw::MsgBox(QStringLiteral("Fatal Error: Attempting to Commit() a closed block!"));
        return false;
    }
    BlockDocument* document = Document();
    // The stored bytes, to put back should the document refuse the write.
    const bool written = document && Pointer != kUnset && !Data.isNull();
    const QByteArray stored = written ? QByteArray(Data.constData(), Data.Size()) : QByteArray();
    storeIntoPayload();
    if (!document) {
        fw::MsgBox(QStringLiteral("Fatal Error: Called Commit while .Document is nil."));
        return false;
    }
    if (document->WriteBlock(*this))
        return true;
    // The old bytes are copied back only when the payload size is unchanged, so the copy stays
    // inside the payload.
    if (written && !Data.isNull() && Data.Size() == stored.size())
        std::memcpy(Data.data(), stored.constData(), size_t(stored.size()));
    return false;
}

void HRVBlock::DoRollback()
{
    if (Data.isNull())
        return;
    // Rereading the ID keeps mBlockID equal to the stored payload's before Rollback runs.
    if (BlockIDLocation >= 0)
        mBlockID = Data.readInt32(BlockIDLocation);
    Rollback();
}

void HRVBlock::init()
{
    BlockDocument* document = Document();
    if (!document) {
        fw::MsgBox(QStringLiteral("HRVBlock:Init() was called before the .Document was set!"));
        return;
    }
    // The document assigns an ID only once; an ID read from a payload is kept.
    if (mBlockID == kUnset)
        mBlockID = document->GetNextID(*this);
}

void HRVBlock::initWithBlock(const fw::MemoryBlock& payload, qint64 position)
{
    Data = payload;
    Pointer = position;
    if (BlockIDLocation >= 0)
        mBlockID = Data.readInt32(BlockIDLocation);
    DoRollback();
}

bool HRVBlock::isChanged()
{
    if (Data.isNull())
        return false;
    bool changed = hasBeenChanged();
    // A block whose payload does not hold its own ID yet (new, never
    // committed) does not count as changed.
    if (changed && BlockIDLocation >= 0 && !payloadHoldsOwnID())
        changed = false;
    return changed;
}

QString HRVBlock::type()
{
    return ProvideType();
}

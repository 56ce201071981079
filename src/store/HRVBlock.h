#pragma once

#include "fw/core/MemoryBlock.h"

#include <QString>
#include <QtGlobal>
#include <memory>

class BlockDocument;
class HRVBlock;
using HRVBlockPtr = std::shared_ptr<HRVBlock>;

// The base of every block a BlockDocument holds: its ID, its payload, the
// place of its frame in the file and its life cycle (init, commit, roll
// back, close, delete). What differs between block types comes from the
// events below, which subclasses override; the base versions give the
// defaults (nothing, false, empty text).
//
// Make blocks only through HRVBlock::New<T>(...): it constructs the object
// and then raises Open, which a C++ constructor cannot dispatch to a
// subclass. The document files blocks by shared_ptr, so a block made any
// other way cannot be committed.
//
// -1000 marks an ID, file position or ID location not yet assigned.
class HRVBlock : public std::enable_shared_from_this<HRVBlock> {
public:
    static constexpr qint64 kUnset = -1000;

    template <class T, class... Args>
    static std::shared_ptr<T> New(Args&&... args)
    {
        auto block = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<HRVBlock*>(block.get())->Open();
        return block;
    }

    HRVBlock() = default;
    virtual ~HRVBlock() = default;
    HRVBlock(const HRVBlock&) = delete;
    HRVBlock& operator=(const HRVBlock&) = delete;

    // Offset in the payload where the ID sits as a signed 32-bit integer;
    // -1000 when the payload keeps no ID.
    qint64 BlockIDLocation = kUnset;
    // The payload: the block's bytes without the frame. Nil after DoClose.
    fw::MemoryBlock Data;
    // File offset of the block's frame; -1000 = never written (the next
    // write appends the frame and sets it).
    qint64 Pointer = kUnset;

    // Deletes the block from its document (its frame becomes a free frame)
    // and marks it deleted. False when the block has no document or the
    // file could not be written (the block then stays as it was).
    virtual bool Delete();
    // Releases the block: no document, no payload, Pointer -1000; it can
    // no longer be committed.
    virtual void DoClose();
    // Stores the ID and the properties into the payload and writes the
    // block through to the file. False when nothing was written (a
    // closed block, no document, a failed write; each is reported). When
    // the document refuses the write of a block already in the file, the
    // payload gets back its bytes from before the commit (in place: the
    // buffer may be shared), so the block still answers isChanged and
    // DoRollback gives the stored values.
    virtual bool DoCommit();
    // What DoCommit does before it writes: the ID and the properties into
    // the payload (raises Commit). Nothing is written.
    void storeIntoPayload();
    virtual BlockDocument* Document() const { return mDocument; }
    // Reloads the ID and the properties from the payload.
    virtual void DoRollback();
    virtual qint64 ID() const { return mBlockID; }
    // Gives a new block its ID from its document (unless Open fixed one).
    virtual void init();
    // Attaches a payload read from the file with its frame's offset and
    // loads the ID and the properties from it.
    virtual void initWithBlock(const fw::MemoryBlock& payload, qint64 position);
    // Whether the properties differ from the payload. A block whose
    // payload does not yet hold its own ID never counts as changed.
    virtual bool isChanged();
    virtual bool isDeleted() const { return mDeleted; }
    virtual void relocate() {}
    virtual void setDocument(BlockDocument* document) { mDocument = document; }
    // The four-character type code, from ProvideType.
    virtual QString type();

    bool isClosed() const { return mClosed; }

protected:
    // Events. Commit, Rollback and hasBeenChanged are raised only while the
    // block has a payload, so they need not check for a nil one.
    // Raised by DoClose.
    virtual void Close() {}
    // Raised by DoCommit: store the properties into Data.
    virtual void Commit() {}
    // Raised by isChanged: whether a property differs from Data.
    virtual bool hasBeenChanged() { return false; }
    // Raised once by New, right after construction: make Data, set
    // BlockIDLocation and the defaults; may fix the ID in mBlockID.
    virtual void Open() {}
    // Raised by type: the four-character type code.
    virtual QString ProvideType() { return QString(); }
    // Raised by DoRollback: reload the properties from Data.
    virtual void Rollback() {}

    qint64 mBlockID = kUnset;
    // The document the block belongs to: a plain back-pointer, cleared by
    // DoClose (a document closes its blocks before it goes).
    BlockDocument* mDocument = nullptr;
    bool mClosed = false;
    bool mDeleted = false;

    // Whether Data holds the block's own ID at BlockIDLocation.
    bool payloadHoldsOwnID() const;
};

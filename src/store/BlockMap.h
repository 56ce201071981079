#pragma once

#include "store/HRVBlock.h"

#include <QtGlobal>
#include <cstdint>
#include <vector>

// The blocks of one type code, keyed by block ID, in insertion order.
// Finding by ID is O(1); replacing the block of an ID keeps its place;
// removing leaves no gap in the walk. The "nextID" counter that hands out
// new IDs for the type lives here as a separate optional field.
//
// Walking: `for (const auto& e : table)` gives each entry (e.id, e.block)
// in insertion order. Removing entries while walking is safe; inserting
// while walking is not.
class BlockMap {
public:
    struct Entry {
        qint64 id;
        HRVBlockPtr block; // null only in a removed place, never seen by a walk
    };

    class const_iterator {
    public:
        const_iterator(const BlockMap* table, size_t index) : mTable(table), mIndex(index) { skip(); }
        const Entry& operator*() const { return mTable->mEntries[mIndex]; }
        const Entry* operator->() const { return &mTable->mEntries[mIndex]; }
        const_iterator& operator++()
        {
            ++mIndex;
            skip();
            return *this;
        }
        bool operator==(const const_iterator& other) const
        {
            return atEnd() ? other.atEnd() : (!other.atEnd() && mIndex == other.mIndex);
        }
        bool operator!=(const const_iterator& other) const { return !(*this == other); }

    private:
        bool atEnd() const { return mIndex >= mTable->mEntries.size(); }
        void skip()
        {
            while (mIndex < mTable->mEntries.size() && !mTable->mEntries[mIndex].block)
                ++mIndex;
        }
        const BlockMap* mTable;
        size_t mIndex;
    };

    BlockMap() = default;
    BlockMap(const BlockMap&) = delete;
    BlockMap& operator=(const BlockMap&) = delete;

    // The number of blocks (the counter is not an entry).
    qsizetype count() const { return qsizetype(mEntries.size() - mHoles); }
    bool isEmpty() const { return count() == 0; }
    bool contains(qint64 id) const { return slotOf(id) >= 0; }
    // The block with that ID, or null.
    HRVBlockPtr find(qint64 id) const;
    // Files block under id; an entry with that ID is replaced in its place.
    // A null block is ignored.
    void insert(qint64 id, HRVBlockPtr block);
    // Removes the entry with that ID and answers its block (null when absent).
    HRVBlockPtr remove(qint64 id);
    // Drops every entry and the counter.
    void clear();
    // Makes room for n blocks in all, so filing them needs no regrowth.
    void reserve(qsizetype n);

    // The blocks in insertion order.
    std::vector<HRVBlockPtr> blocks() const;

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, mEntries.size()); }

    // The type's next ID candidate ("nextID"): absent until an ID was
    // handed out for the type since the document was opened.
    bool hasNextID() const { return mHasNextID; }
    qint64 nextID() const { return mNextID; }
    void setNextID(qint64 value)
    {
        mNextID = value;
        mHasNextID = true;
    }
    void clearNextID() { mHasNextID = false; }

private:
    struct Hash {
        size_t home;
        uint8_t tag;
    };
    Hash hashOf(qint64 id) const;
    qsizetype slotOf(qint64 id) const;
    void rebuildIndex(size_t capacity);
    void growFor(size_t live);
    void compactIfSparse();

    std::vector<Entry> mEntries;
    // Open addressing, linear probing: each slot holds an index into
    // mEntries; its tag byte is 0 for an empty slot, else 0x80 and seven
    // bits of the ID's hash, so a probe reads an entry only when the tag
    // matches. Both sizes are a power of two (or 0). IDs are mostly dense
    // runs, so an ID is its own home slot and a file's blocks fill the
    // slots in order; should IDs ever pile up (a probe longer than a few
    // dozen slots) the table switches to a mixing hash for good.
    std::vector<int32_t> mSlots;
    std::vector<uint8_t> mTags;
    size_t mHoles = 0;
    qint64 mNextID = 0;
    bool mHasNextID = false;
    bool mMixedHash = false;
};

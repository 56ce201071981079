/*
 * Maps block IDs to blocks with an open-addressing hash index over an entry vector. mEntries holds
 * each ID and its block in insertion order. mSlots, a power-of-two array, holds entry indices or
 * kEmpty and is probed linearly from the ID's hashed home. A removed entry stays in mEntries as a
 * hole with a null block, so the other slots' indices stay valid until compactIfSparse packs the
 * vector and rebuilds the index. The slots are kept at most three-quarters full, so every probe
 * meets an empty slot and ends.
 */
#include "store/HRVBlockTable.h"

namespace {

// Mixes the high bits into the low ones, since a slot is taken from the low bits by masking with
// capacity - 1.
inline size_t hashID(qint64 id)
{
    quint64 x = quint64(id);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return size_t(x);
}

} // namespace

qsizetype HRVBlockTable::slotOf(qint64 id) const
{
    if (mSlots.empty())
        return -1;
    const size_t mask = mSlots.size() - 1;
    for (size_t s = hashID(id) & mask;; s = (s + 1) & mask) {
        const int32_t e = mSlots[s];
        if (e == kEmpty)
            return -1;
        if (mEntries[size_t(e)].id == id)
            return qsizetype(s);
    }
}

HRVBlockPtr HRVBlockTable::find(qint64 id) const
{
    const qsizetype s = slotOf(id);
    return s < 0 ? HRVBlockPtr() : mEntries[size_t(mSlots[size_t(s)])].block;
}

// Every live entry is placed again because its slot depends on the mask, so capacity must be a
// power of two.
void HRVBlockTable::rebuildIndex(size_t capacity)
{
    mSlots.assign(capacity, kEmpty);
    const size_t mask = capacity - 1;
    for (size_t i = 0; i < mEntries.size(); ++i) {
        if (!mEntries[i].block)
            continue;
        size_t s = hashID(mEntries[i].id) & mask;
        while (mSlots[s] != kEmpty)
            s = (s + 1) & mask;
        mSlots[s] = int32_t(i);
    }
}

void HRVBlockTable::compactIfSparse()
{
    // Packs only when there are at least 16 holes and they make up half or more of the entries: 20
    // holes among 40 entries compact, 15 among 20 do not.
    if (mHoles < 16 || mHoles * 2 < mEntries.size())
        return;
    size_t out = 0;
    for (size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].block)
            mEntries[out++] = std::move(mEntries[i]);
    mEntries.resize(out);
    mHoles = 0;
    rebuildIndex(mSlots.size());
}

void HRVBlockTable::insert(qint64 id, HRVBlockPtr block)
{
    if (!block)
        return;
    const qsizetype s = slotOf(id);
    if (s >= 0) {
        mEntries[size_t(mSlots[size_t(s)])].block = std::move(block);
        return;
    }
    compactIfSparse();
    // Keep the load at most 3/4 of the slots filled.
    const size_t live = size_t(count()) + 1;
    if (mSlots.empty() || live * 4 > mSlots.size() * 3) {
        // Grows by doubling from 8: with 6 live in 8 slots, a seventh gives 7 x 4 = 28 > 24, so
        // the table moves to 16 slots.
        size_t capacity = mSlots.empty() ? 8 : mSlots.size() * 2;
        while (live * 4 > capacity * 3)
            capacity *= 2;
        mEntries.push_back(Entry{id, std::move(block)});
        rebuildIndex(capacity);
        return;
    }
    mEntries.push_back(Entry{id, std::move(block)});
    const size_t mask = mSlots.size() - 1;
    size_t slot = hashID(id) & mask;
    while (mSlots[slot] != kEmpty)
        slot = (slot + 1) & mask;
    mSlots[slot] = int32_t(mEntries.size() - 1);
}

HRVBlockPtr HRVBlockTable::remove(qint64 id)
{
    const qsizetype found = slotOf(id);
    if (found < 0)
        return HRVBlockPtr();
    size_t hole = size_t(found);
    const size_t entry = size_t(mSlots[hole]);
    HRVBlockPtr block = std::move(mEntries[entry].block);
    mEntries[entry].block.reset();
    ++mHoles;
    // Backward-shift deletion keeps every probe chain unbroken.
    const size_t mask = mSlots.size() - 1;
    size_t next = (hole + 1) & mask;
    while (mSlots[next] != kEmpty) {
        const size_t home = hashID(mEntries[size_t(mSlots[next])].id) & mask;
        // Move the entry back when its home is not cyclically in (hole, next].
        const bool inRange = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (!inRange) {
            mSlots[hole] = mSlots[next];
            hole = next;
        }
        next = (next + 1) & mask;
    }
    mSlots[hole] = kEmpty;
    return block;
}

void HRVBlockTable::clear()
{
    mEntries.clear();
    mSlots.clear();
    mHoles = 0;
    // Also forgets the stored next ID.
    mHasNextID = false;
    mNextID = 0;
}

std::vector<HRVBlockPtr> HRVBlockTable::blocks() const
{
    std::vector<HRVBlockPtr> out;
    out.reserve(size_t(count()));
    for (const auto& e : *this)
        out.push_back(e.block);
    return out;
}

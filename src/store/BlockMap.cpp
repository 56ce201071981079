/*
 * Maps block IDs to blocks with an insertion-ordered entry vector and a separate open-addressed
 * index of slots and tag bytes that point into it. Lookups probe the index from an ID's home slot.
 * Removal nulls the entry, leaving a hole that walks skip, and shift-deletes the slot. Inserts
 * compact the entries once holes dominate, grow the index to keep it at most 70% full, and switch
 * to a mixing hash after one overlong probe.
 */
#include "store/BlockMap.h"

namespace {

// Spreads the ID's bits through shifts and multiplies, so IDs that crowd into a few home slots
// under the identity hash land apart.
inline quint64 mix(qint64 id)
{
    quint64 x = quint64(id);
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

// Longer probes than this make the table change to the mixing hash.
constexpr size_t kLongProbe = 48;

// At most 7 of 10 slots filled.
inline bool tooFull(size_t live, size_t capacity)
{
    // Integer form of live/capacity > 0.7; for example 6 live of 8 slots is 60 > 56, too full.
    return live * 10 > capacity * 7;
}

} // namespace

BlockMap::Hash BlockMap::hashOf(qint64 id) const
{
    if (mMixedHash) {
        const quint64 h = mix(id);
        return Hash{size_t(h), uint8_t(0x80 | (h >> 57))};
    }
    // Without mixing, the ID is its own home, so dense IDs such as 1000..1099 fill consecutive
    // slots. Setting bit 0x80 keeps every tag nonzero, since 0 marks an empty slot.
    return Hash{size_t(quint64(id)), uint8_t(0x80 | ((quint64(id) * 0x9E3779B97F4A7C15ULL) >> 57))};
}

qsizetype BlockMap::slotOf(qint64 id) const
{
    if (mSlots.empty())
        return -1;
    const Hash h = hashOf(id);
    const uint8_t tag = h.tag;
    const size_t mask = mSlots.size() - 1;
    // The loop always ends at an empty slot, because tooFull keeps at least three slots in ten
    // empty.
    for (size_t s = h.home & mask;; s = (s + 1) & mask) {
        const uint8_t t = mTags[s];
        if (t == 0)
            return -1;
        if (t == tag && mEntries[size_t(mSlots[s])].id == id)
            return qsizetype(s);
    }
}

HRVBlockPtr BlockMap::find(qint64 id) const
{
    const qsizetype s = slotOf(id);
    return s < 0 ? HRVBlockPtr() : mEntries[size_t(mSlots[size_t(s)])].block;
}

void BlockMap::rebuildIndex(size_t capacity)
{
    mSlots.assign(capacity, 0);
    mTags.assign(capacity, 0);
    const size_t mask = capacity - 1;
    for (size_t i = 0; i < mEntries.size(); ++i) {
        if (!mEntries[i].block)
            continue;
        const Hash h = hashOf(mEntries[i].id);
        size_t s = h.home & mask;
        for (size_t steps = 0; mTags[s] != 0; ++steps) {
            // Switching sets mMixedHash before the rebuild, so the recursive rebuildIndex can
            // never switch again.
            if (steps > kLongProbe && !mMixedHash) {
                mMixedHash = true;
                rebuildIndex(capacity);
                return;
            }
            s = (s + 1) & mask;
        }
        mSlots[s] = int32_t(i);
        mTags[s] = h.tag;
    }
}

void BlockMap::growFor(size_t live)
{
    if (!mSlots.empty() && !tooFull(live, mSlots.size()))
        return;
    // Doubles until the load fits: 6 live in an empty table starts at 8, which is too full, so it
    // becomes 16.
    size_t capacity = mSlots.empty() ? 8 : mSlots.size() * 2;
    while (tooFull(live, capacity))
        capacity *= 2;
    rebuildIndex(capacity);
}

void BlockMap::reserve(qsizetype n)
{
    if (n <= count())
        return;
    mEntries.reserve(mEntries.size() + size_t(n - count()));
    growFor(size_t(n));
}

void BlockMap::compactIfSparse()
{
    // Compacts only with at least 16 holes making up half the entries or more; 20 holes in 40
    // entries qualifies, 15 in 20 does not.
    if (mHoles < 16 || mHoles * 2 < mEntries.size())
        return;
    size_t out = 0;
    for (size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].block)
            mEntries[out++] = std::move(mEntries[i]);
    mEntries.resize(out);
    mHoles = 0;
    // Compaction keeps order but shifts entry indices, so every slot is refiled at the same
    // capacity.
    rebuildIndex(mSlots.size());
}

void BlockMap::insert(qint64 id, HRVBlockPtr block)
{
    if (!block)
        return;
    const qsizetype found = slotOf(id);
    if (found >= 0) {
        mEntries[size_t(mSlots[size_t(found)])].block = std::move(block);
        return;
    }
    // Compacting runs before the push, so the new entry's index, size minus one, stays valid.
    compactIfSparse();
    mEntries.push_back(Entry{id, std::move(block)});
    const size_t live = size_t(count());
    if (mSlots.empty() || tooFull(live, mSlots.size())) {
        growFor(live); // files the new entry too
        return;
    }
    const Hash h = hashOf(id);
    const size_t mask = mSlots.size() - 1;
    size_t s = h.home & mask;
    for (size_t steps = 0; mTags[s] != 0; ++steps) {
        if (steps > kLongProbe && !mMixedHash) {
            mMixedHash = true;
            rebuildIndex(mSlots.size()); // files the new entry too
            return;
        }
        s = (s + 1) & mask;
    }
    mSlots[s] = int32_t(mEntries.size() - 1);
    mTags[s] = h.tag;
}

HRVBlockPtr BlockMap::remove(qint64 id)
{
    const qsizetype found = slotOf(id);
    if (found < 0)
        return HRVBlockPtr();
    size_t hole = size_t(found);
    const size_t entry = size_t(mSlots[hole]);
    HRVBlockPtr block = std::move(mEntries[entry].block);
    mEntries[entry].block.reset();
    // The nulled entry stays as a hole: walks skip it, and count subtracts mHoles.
    ++mHoles;
    // Backward-shift deletion keeps every probe chain unbroken.
    const size_t mask = mSlots.size() - 1;
    size_t next = (hole + 1) & mask;
    while (mTags[next] != 0) {
        const size_t home = hashOf(mEntries[size_t(mSlots[next])].id).home & mask;
        // Move the entry back when its home is not cyclically in (hole, next].
        const bool inRange = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (!inRange) {
            mSlots[hole] = mSlots[next];
            mTags[hole] = mTags[next];
            hole = next;
        }
        next = (next + 1) & mask;
    }
    mTags[hole] = 0;
    return block;
}

void BlockMap::clear()
{
    mEntries.clear();
    // Also releases the vector's memory, not just its contents.
    mEntries.shrink_to_fit();
    mSlots.clear();
    mTags.clear();
    mHoles = 0;
    mHasNextID = false;
    mNextID = 0;
    mMixedHash = false;
}

std::vector<HRVBlockPtr> BlockMap::blocks() const
{
    std::vector<HRVBlockPtr> out;
    out.reserve(size_t(count()));
    for (const auto& e : *this)
        out.push_back(e.block);
    return out;
}

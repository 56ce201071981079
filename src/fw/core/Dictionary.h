#pragma once

#include "fw/core/Exceptions.h"

#include <QHash>
#include <QtGlobal>
#include <optional>
#include <utility>
#include <vector>

namespace fw {

// A dictionary that keeps its keys in insertion order. Replacing the value
// of a key keeps the key's place; a removed key that is set again goes to
// the end. Finding a key is O(1) on average, and so is reaching the n-th
// key (0-based) once removals have been settled (the first index access
// after removals compacts the entries once).
//
// K needs qHash and operator==. Walking by index while removing is safe
// for the entries before the index; inserting while walking is not.
template <class K, class V>
class Dictionary {
public:
    qsizetype Count() const { return qsizetype(mEntries.size()) - mHoles; }
    bool HasKey(const K& key) const { return mIndex.contains(key); }

    // The value for key; throws KeyNotFoundException when it is missing.
    const V& Value(const K& key) const
    {
        auto it = mIndex.constFind(key);
        if (it == mIndex.cend())
            throw KeyNotFoundException();
        return mEntries[size_t(*it)]->second;
    }
    V& Value(const K& key)
    {
        auto it = mIndex.constFind(key);
        if (it == mIndex.cend())
            throw KeyNotFoundException();
        return mEntries[size_t(*it)]->second;
    }
    // The value for key, or fallback when it is missing.
    V Lookup(const K& key, const V& fallback = V()) const
    {
        auto it = mIndex.constFind(key);
        return it == mIndex.cend() ? fallback : mEntries[size_t(*it)]->second;
    }
    // Sets the value; a new key goes to the end, a known key keeps its place.
    void setValue(const K& key, V value)
    {
        auto it = mIndex.constFind(key);
        if (it != mIndex.cend()) {
            mEntries[size_t(*it)]->second = std::move(value);
            return;
        }
        mIndex.insert(key, qsizetype(mEntries.size()));
        mEntries.emplace_back(std::in_place, key, std::move(value));
    }
    // Removes key; false when it was not there.
    bool Remove(const K& key)
    {
        auto it = mIndex.find(key);
        if (it == mIndex.end())
            return false;
        mEntries[size_t(*it)].reset();
        mIndex.erase(it);
        ++mHoles;
        if (mIndex.isEmpty()) {
            mEntries.clear();
            mHoles = 0;
        }
        return true;
    }
    void Clear()
    {
        mEntries.clear();
        mIndex.clear();
        mHoles = 0;
    }

    // The n-th key and value in insertion order (0-based); throws
    // OutOfBoundsException outside 0 .. Count() - 1.
    const K& Key(qsizetype index) const { return entryAt(index).first; }
    const V& ValueAt(qsizetype index) const { return entryAt(index).second; }
    V& ValueAt(qsizetype index) { return const_cast<std::pair<K, V>&>(entryAt(index)).second; }

    std::vector<K> Keys() const
    {
        std::vector<K> keys;
        keys.reserve(size_t(Count()));
        for (const auto& e : mEntries)
            if (e)
                keys.push_back(e->first);
        return keys;
    }
    std::vector<V> Values() const
    {
        std::vector<V> values;
        values.reserve(size_t(Count()));
        for (const auto& e : mEntries)
            if (e)
                values.push_back(e->second);
        return values;
    }

private:
    const std::pair<K, V>& entryAt(qsizetype index) const
    {
        if (index < 0 || index >= Count())
            throw OutOfBoundsException("Dictionary index out of bounds");
        if (mHoles > 0)
            compact();
        return *mEntries[size_t(index)];
    }
    void compact() const
    {
        std::vector<std::optional<std::pair<K, V>>> kept;
        kept.reserve(size_t(Count()));
        for (auto& e : mEntries)
            if (e) {
                mIndex[e->first] = qsizetype(kept.size());
                kept.push_back(std::move(e));
            }
        mEntries.swap(kept);
        mHoles = 0;
    }

    mutable std::vector<std::optional<std::pair<K, V>>> mEntries;
    mutable QHash<K, qsizetype> mIndex;
    mutable qsizetype mHoles = 0;
};

} // namespace fw

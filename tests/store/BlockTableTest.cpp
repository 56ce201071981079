/*
 * Checks BlockMap, the ID-to-block table, against a std::map plus a vector of insertion order.
 * Random insert, remove and contains calls must leave the same entries in the same order. Removing
 * entries while walking must not break the walk. The next-ID counter must survive the table
 * becoming empty.
 */
#include "StoreFixtures.h"
#include "store/BlockMap.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <map>
#include <random>

namespace {

// Checks the table against a plain model: the IDs in insertion order.
void expectSame(const BlockMap& table, const std::vector<qint64>& order,
                const std::map<qint64, HRVBlockPtr>& blocks)
{
    // Walk order must match first-insertion order, and every ID must find its block.
    ASSERT_EQ(table.count(), qsizetype(order.size()));
    size_t i = 0;
    for (const auto& e : table) {
        ASSERT_LT(i, order.size());
        EXPECT_EQ(e.id, order[i]);
        EXPECT_EQ(e.block, blocks.at(e.id));
        ++i;
    }
    EXPECT_EQ(i, order.size());
    for (const auto& [id, block] : blocks)
        EXPECT_EQ(table.find(id), block);
}

} // namespace

TEST(BlockTable, MatchesAPlainModelUnderMixedOperations)
{
    // Dense IDs, sparse IDs and IDs that all share their low bits (which
    // pile up in one place until the table changes its hash).
    const std::vector<std::pair<const char*, std::function<qint64(std::mt19937_64&)>>> idKinds = {
        {"dense", [](std::mt19937_64& r) { return qint64(1000 + r() % 3000); }},
        {"sparse", [](std::mt19937_64& r) { return qint64(r() % 1000000000) - 500000000; }},
        {"same low bits", [](std::mt19937_64& r) { return qint64(r() % 4000) << 24; }},
    };
    for (const auto& [name, nextID] : idKinds) {
        SCOPED_TRACE(name);
        // A fixed seed makes each ID kind replay the same 20000 steps when it fails.
        std::mt19937_64 rng(12345);
        BlockMap table;
        std::vector<qint64> order;
        std::map<qint64, HRVBlockPtr> blocks;
        for (int step = 0; step < 20000; ++step) {
            const qint64 id = nextID(rng);
            // About six steps in ten insert, three remove and one looks up.
            const auto kind = rng() % 10;
            if (kind < 6) {
                auto block = HRVBlock::New<storetest::TestRecord>();
                if (!blocks.count(id))
                    order.push_back(id); // a replaced ID keeps its place
                blocks[id] = block;
                table.insert(id, block);
            } else if (kind < 9) {
                const HRVBlockPtr removed = table.remove(id);
                auto it = blocks.find(id);
                // Removing an ID that is absent returns null.
                EXPECT_EQ(removed, it == blocks.end() ? nullptr : it->second);
                if (it != blocks.end()) {
                    blocks.erase(it);
                    order.erase(std::find(order.begin(), order.end(), id));
                }
            } else {
                EXPECT_EQ(table.contains(id), blocks.count(id) == 1);
            }
        }
        expectSame(table, order, blocks);
        table.clear();
        EXPECT_EQ(table.count(), 0);
        // After clear, even an ID that was present is no longer found.
        EXPECT_FALSE(table.find(order.empty() ? 0 : order.front()));
    }
}

TEST(BlockTable, RemovingWhileWalkingIsSafe)
{
    BlockMap table;
    for (qint64 id = 1; id <= 40; ++id)
        table.insert(id, HRVBlock::New<storetest::TestRecord>());
    // The counter is set before the walk so the test can check it survives emptying.
    table.setNextID(41);
    int seen = 0;
    for (const auto& e : table) {
        ++seen;
        // Each visit removes the current entry and the one after it, so only odd IDs are visited:
        // 20 of the 40.
        table.remove(e.id); // including the one being visited
        table.remove(e.id + 1);
    }
    EXPECT_EQ(seen, 20);
    EXPECT_EQ(table.count(), 0);
    // Emptying the table keeps the next-ID counter.
    EXPECT_TRUE(table.hasNextID());
    EXPECT_EQ(table.nextID(), 41);
    table.insert(7, HRVBlock::New<storetest::TestRecord>());
    EXPECT_EQ(table.blocks().size(), 1u);
    table.insert(8, nullptr); // ignored
    EXPECT_EQ(table.count(), 1);
}

/*
 * Tests fw::Dictionary, a map that also keeps its entries in insertion order and can read them by
 * position through Key and ValueAt. Replacing a value keeps the entry's place, removing an entry
 * closes the gap, and a removed key added again goes to the end. Value, Key and ValueAt throw on a
 * missing key or position, while Lookup returns the given fallback.
 */
#include "fw/core/Dictionary.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

std::vector<QString> keysByIndex(const fw::Dictionary<QString, int>& d)
{
    std::vector<QString> keys;
    for (qsizetype i = 0; i < d.Count(); ++i)
        keys.push_back(d.Key(i));
    return keys;
}

} // namespace

TEST(Dictionary, KeepsInsertionOrderThroughReplaceAndRemove)
{
    fw::Dictionary<QString, int> d;
    d.setValue("c", 1);
    d.setValue("a", 2);
    d.setValue("b", 3);
    d.setValue("a", 20); // keeps its place
    EXPECT_EQ(keysByIndex(d), (std::vector<QString>{"c", "a", "b"}));
    EXPECT_EQ(d.ValueAt(1), 20);

    EXPECT_TRUE(d.Remove("c"));
    EXPECT_FALSE(d.Remove("c"));
    EXPECT_EQ(keysByIndex(d), (std::vector<QString>{"a", "b"}));
    d.setValue("c", 5); // a removed key comes back at the end
    EXPECT_EQ(d.Keys(), (std::vector<QString>{"a", "b", "c"}));
    EXPECT_EQ(d.Values(), (std::vector<int>{20, 3, 5}));
    EXPECT_EQ(d.Count(), 3);
    EXPECT_EQ(d.Value("b"), 3);
    EXPECT_EQ(d.Lookup("zz", -1), -1);
    EXPECT_TRUE(d.HasKey("a"));
    EXPECT_FALSE(d.HasKey("A")); // keys compare exactly

    d.Clear();
    EXPECT_EQ(d.Count(), 0);
    EXPECT_FALSE(d.HasKey("a"));
}

TEST(Dictionary, MissingKeysAndIndexesThrow)
{
    fw::Dictionary<qint64, QString> d;
    d.setValue(1000, "x");
    EXPECT_THROW(d.Value(7), fw::KeyNotFoundException);
    EXPECT_THROW(d.Key(1), fw::OutOfBoundsException);
    EXPECT_THROW(d.ValueAt(-1), fw::OutOfBoundsException);
    EXPECT_EQ(d.Key(0), 1000);
}

TEST(Dictionary, ManyRemovalsKeepLookupsAndIndexesRight)
{
    fw::Dictionary<int, int> d;
    for (int i = 0; i < 1000; ++i)
        d.setValue(i, i * 10);
    // Removing the multiples of 3 from 0 to 999 takes out 334 keys and leaves 666. Walking by
    // index must skip exactly those keys, and one skip per step is enough because no two multiples
    // of 3 are adjacent.
    for (int i = 0; i < 1000; i += 3)
        d.Remove(i);
    int expected = 0;
    for (qsizetype n = 0; n < d.Count(); ++n) {
        if (expected % 3 == 0)
            ++expected;
        EXPECT_EQ(d.Key(n), expected);
        EXPECT_EQ(d.Value(expected), expected * 10);
        ++expected;
    }
    EXPECT_EQ(d.Count(), 666);
}

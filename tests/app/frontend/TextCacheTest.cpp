/*
 * Exercises the text cache's two limits, the number of runs and the bytes they hold, giving the
 * other limit room to spare in each test.
 */
#include <gtest/gtest.h>

#include "frontend/TextCache.h"

namespace fd::test {
namespace {

TextCache::Run RunOf(int bytes) {
    return {bytes, 1, std::vector<std::uint8_t>(static_cast<std::size_t>(bytes))};
}

TEST(TextCache, DropsTheLeastRecentlyUsedRun) {
    TextCache cache(2, 1 << 20);
    cache.Insert("a", 10, RunOf(4));
    cache.Insert("b", 10, RunOf(4));
    ASSERT_NE(cache.Find("a", 10), nullptr);  // "b" is now the oldest
    cache.Insert("c", 10, RunOf(4));
    EXPECT_NE(cache.Find("a", 10), nullptr);
    EXPECT_EQ(cache.Find("b", 10), nullptr);
    EXPECT_NE(cache.Find("c", 10), nullptr);
    EXPECT_EQ(cache.Find("a", 11), nullptr);  // the size is part of the key
}

TEST(TextCache, KeepsWithinItsByteBudgetButAlwaysTheNewestRun) {
    TextCache cache(100, 1000);
    // Ten runs of 300 bytes come to 3000, so older ones have to go to stay within 1000.
    for (int i = 0; i < 10; ++i) cache.Insert(std::to_string(i), 10, RunOf(300));
    EXPECT_LE(cache.bytes(), 1000u);
    EXPECT_NE(cache.Find("9", 10), nullptr);
    // At 5000 bytes this run is over the budget by itself, yet it stays because it is the newest.
    cache.Insert("huge", 10, RunOf(5000));
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_NE(cache.Find("huge", 10), nullptr);
    cache.Insert("huge", 10, RunOf(10));  // replacing a run frees its bytes
    EXPECT_LT(cache.bytes(), 1000u);
    EXPECT_EQ(cache.size(), 1u);
}

}  // namespace
}  // namespace fd::test

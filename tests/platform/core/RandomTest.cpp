// The seedable random source: a seed gives one sequence, ranges keep their bounds, an empty
// range gives its lower end.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"

namespace {

using engine::Random;

// Draws a run of integers from 0 to 999, which the tests compare to tell whether two generators
// are in step. The generator is taken by reference, so each call moves the caller's sequence on.
// The other tests sample ranges directly and check their bounds and spread, using fixed seeds so
// that every run sees the same numbers.
std::vector<int> draws(Random& random, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(random.range(0, 1000));
    return out;
}

TEST(Random, SameSeedSameSequenceAndReseedingRestarts) {
    Random a(42);
    Random b(42);
    Random c(43);
    const auto first = draws(a, 50);
    EXPECT_EQ(first, draws(b, 50));
    EXPECT_NE(first, draws(c, 50));
    // By now `a` is 50 draws in, so an equal list shows that seeding returns it to the beginning.
    a.seed(42);
    EXPECT_EQ(first, draws(a, 50));
}

TEST(Random, IntegerRangeHitsEveryValueAndNeverTheUpperEnd) {
    Random random(7);
    std::map<int, int> counts;
    // The upper end is left out, so -2 to 3 gives six possible values, and 6000 draws make about
    // 1000 of each.
    for (int i = 0; i < 6000; ++i) ++counts[random.range(-2, 4)];
    ASSERT_EQ(counts.size(), 6u);
    EXPECT_EQ(counts.begin()->first, -2);
    EXPECT_EQ(counts.rbegin()->first, 3);
    for (const auto& [value, count] : counts) {
        EXPECT_GT(count, 800) << value;  // 1,000 expected; far outside means a skewed draw
        EXPECT_LT(count, 1200) << value;
    }
}

TEST(Random, EmptyAndExtremeIntegerRanges) {
    Random random(1);
    EXPECT_EQ(random.range(5, 5), 5);
    // A reversed range counts as empty too and gives its first argument.
    EXPECT_EQ(random.range(5, 2), 5);
    EXPECT_EQ(random.range(0, 1), 0);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        // The width of this range, 2^32 - 1, does not fit in an int. Seeing both signs shows that
        // the draw is not confined to one half.
        const int v = random.range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        sawNegative = sawNegative || v < 0;
        sawPositive = sawPositive || v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(Random, FloatRangesStayInsideTheirBounds) {
    Random random(3);
    // Each starts at the opposite end of the range, so the first draws replace them.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float r = random.range(-1.5f, 2.5f);
        ASSERT_GE(r, -1.5f);
        ASSERT_LE(r, 2.5f);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(random.range(2.0f, 2.0f), 2.0f);
}

TEST(Random, WorldSeedMakesTheWorldsSequence) {
    std::vector<int> first;
    {
        engine::World world(engine::WorldSettings{.seed = 99});
        // The second world must repeat this list, and so must a bare `Random(99)`. That holds only
        // if building a world takes no draws from its generator.
        first = draws(world.random(), 20);
    }
    engine::World world(engine::WorldSettings{.seed = 99});
    Random reference(99);
    const auto again = draws(world.random(), 20);
    EXPECT_EQ(first, again);
    EXPECT_EQ(again, draws(reference, 20));
}

}  // namespace

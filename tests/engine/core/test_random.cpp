// The shared engine's whole numbers: the same for a seed on every standard
// library, always in range, and fair across the range.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/core/random.h"

namespace {

using eng::randomInt;
using eng::seedRandom;

// Reseeds the shared engine before drawing, so whatever was drawn earlier has no effect and the
// same arguments give the same list. It leaves the engine n calls further on, so a test that needs
// a known state afterwards must seed again.
std::vector<int> draws(std::uint32_t seed, int low, int high, int n) {
    seedRandom(seed);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(randomInt(low, high));
    return out;
}

// The last two cases share seed 42. 1273642419 and 1935803228 from the full range lie above
// 1073741823, the top of the narrower one, so its list goes from -538846106 straight to
// -1359637234.
TEST(RandomInt, ASeedGivesTheSameNumbersOnEveryStandardLibrary) {
    struct Case {
        const char* what;
        std::uint32_t seed;
        int low, high;
        std::vector<int> golden;
    } cases[] = {
        {"a die", 42, 1, 6, {1, 6, 5, 5, 1, 6, 5, 3, 5, 6, 5, 5}},
        {"three pictures", 7, 0, 2, {0, 1, 1, 2, 1, 0, 2, 2, 1, 2}},
        {"a nudge either way", 42, -50, 50, {-12, -18, 44, 5, -48, -29, -40, -38}},
        // The whole int range takes the engine's draws as they come.
        {"every int", 42, INT_MIN, INT_MAX, {-538846106, 1273642419, 1935803228, -1359637234}},
        // Three quarters of the draws fit: the second and third are drawn
        // again, not folded onto the low end.
        {"three quarters of the draws",
         42,
         INT_MIN,
         (1 << 30) - 1,
         {-538846106, -1359637234, 996406378, 423734972, 415968276, -1477388698}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The golden list sets how many numbers are drawn, so adding values to it lengthens the
        // check.
        EXPECT_EQ(draws(c.seed, c.low, c.high, static_cast<int>(c.golden.size())), c.golden);
    }
}

TEST(RandomInt, EveryDrawIsInItsRangeAndSmallRangesAreReachedWhole) {
    struct Case {
        const char* what;
        int low, high;
    } cases[] = {
        {"one value", 5, 5},
        {"a die", 1, 6},
        {"negative", -10, -3},
        {"across zero", -2, 2},
        {"every int", INT_MIN, INT_MAX},
        {"the lowest two", INT_MIN, INT_MIN + 1},
        {"the highest three", INT_MAX - 2, INT_MAX},
        {"most of the ints", INT_MIN, (1 << 30) - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<int> seen;
        for (int v : draws(3, c.low, c.high, 600)) {
            ASSERT_GE(v, c.low);
            ASSERT_LE(v, c.high);
            seen.insert(v);
        }
        // Counted in long long: the full range holds 4294967296 values, and high - low would
        // already overflow an int.
        const long long width = static_cast<long long>(c.high) - c.low + 1;
        // 600 draws can be expected to reach all of at most ten values, but not all of a wide
        // range, which is checked for its bounds alone.
        if (width <= 10) {
            EXPECT_EQ(static_cast<long long>(seen.size()), width);
        }
    }
}

TEST(RandomInt, ARangeOfOneTakesADrawAndAnUpsideDownRangeAnswersItsLowEndAndTakesNone) {
    const std::vector<int> plain = draws(42, 1, 6, 3);

    // If either upside-down call took a draw, the three dice after it would be shifted against
    // plain.
    seedRandom(42);
    EXPECT_EQ(randomInt(9, 2), 9);
    EXPECT_EQ(randomInt(INT_MAX, INT_MIN), INT_MAX);
    // A braced list is evaluated left to right, so the three draws land in the order they were
    // taken.
    EXPECT_EQ((std::vector<int>{randomInt(1, 6), randomInt(1, 6), randomInt(1, 6)}), plain);

    // The range of one uses up the draw behind plain[0], so the dice that follow are plain[1] and
    // plain[2], here 6 and 5.
    seedRandom(42);
    EXPECT_EQ(randomInt(4, 4), 4);
    EXPECT_EQ((std::vector<int>{randomInt(1, 6), randomInt(1, 6)}),
              (std::vector<int>{plain[1], plain[2]}));
}

}  // namespace

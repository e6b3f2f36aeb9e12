/*
 * Checks the Random generator through its public calls, with fixed seeds so that a failure repeats
 * exactly. Some tests pin exact outputs or replay a seed, some probe the bounds of the ranges, and
 * the rest sort draws into equally likely bins and judge the counts with chiSquare. Each test
 * makes its own generators, so nothing is shared between tests, but inside a test the order of
 * draws matters because each result depends on the draws before it.
 */
#include "engine/device/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

namespace eng {
namespace {

// Pearson's chi-square of observed counts against equal expected counts.
double chiSquare(const std::vector<int>& counts, int draws) {
    // With 60000 draws over 6 bins this is 10000 each, and a bin holding 10100 adds 100 * 100 /
    // 10000 = 1 to the sum.
    const double expected = static_cast<double>(draws) / static_cast<double>(counts.size());
    double sum = 0.0;
    for (int c : counts) sum += (c - expected) * (c - expected) / expected;
    return sum;
}

TEST(Random, MatchesThePcg32ReferenceSequence) {
    // First outputs of the reference implementation for seed 42, stream 54.
    Random rng;
    rng.seed(42, 54);
    const uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (uint32_t e : expected) EXPECT_EQ(rng.nextU32(), e);
}

TEST(Random, SameSeedSameSequence) {
    Random a(1234);
    Random b(1234);
    Random other(1235);
    int differences = 0;
    // The same mix of calls on a and b shows that each kind of call moves both generators on by
    // the same amount.
    for (int i = 0; i < 200; ++i) {
        const int ia = a.range(0, 1000);
        ASSERT_EQ(ia, b.range(0, 1000));
        ASSERT_EQ(a.value(), b.value());
        const RandomVec3 va = a.onUnitSphere();
        const RandomVec3 vb = b.onUnitSphere();
        ASSERT_EQ(va.x, vb.x);
        ASSERT_EQ(va.y, vb.y);
        ASSERT_EQ(va.z, vb.z);
        // Unrelated draws from 1000 values agree about once in 1000, so nearly all 200 should
        // differ.
        differences += ia != other.range(0, 1000) ? 1 : 0;
        // These results are dropped; the calls keep other making the same calls as a.
        other.value();
        other.onUnitSphere();
    }
    EXPECT_GT(differences, 150);

    const uint32_t first = Random(77).nextU32();
    // a has already made hundreds of draws, so state left behind by seed would show here.
    a.seed(77);
    EXPECT_EQ(a.nextU32(), first);
}

TEST(Random, IntRangeStaysInsideAndReachesEveryValue) {
    struct Case {
        int min, maxExclusive;
    };
    const Case cases[] = {{0, 1}, {0, 6}, {-3, 3}, {10, 13}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 3}};
    Random rng(9);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.maxExclusive);
        // Subtracting in 64 bits cannot overflow, whatever two ints a case holds.
        std::vector<int> seen(static_cast<size_t>(static_cast<int64_t>(c.maxExclusive) - c.min), 0);
        for (int i = 0; i < 2000; ++i) {
            const int v = rng.range(c.min, c.maxExclusive);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.maxExclusive);
            ++seen[static_cast<size_t>(static_cast<int64_t>(v) - c.min)];
        }
        for (int count : seen) EXPECT_GT(count, 0);
    }
}

TEST(Random, IntRangeOverTheWholeIntSpan) {
    Random rng(3);
    int negative = 0;
    for (int i = 0; i < 4000; ++i) negative += rng.range(INT_MIN, INT_MAX) < 0 ? 1 : 0;
    // The spread of this count is about 32, so 200 is roughly six times that.
    EXPECT_NEAR(negative, 2000, 200);
}

TEST(Random, EmptyOrReversedIntRangeGivesMin) {
    Random rng(5);
    EXPECT_EQ(rng.range(5, 5), 5);
    EXPECT_EQ(rng.range(5, 2), 5);
    // INT_MIN - (-1), read as unsigned, would look like a huge valid span.
    EXPECT_EQ(rng.range(-1, INT_MIN), -1);
}

TEST(Random, FloatsStayInsideTheirInclusiveBounds) {
    Random rng(11);
    for (int i = 0; i < 20000; ++i) {
        const float v = rng.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float r = rng.range(-15.0f, 15.0f);
        ASSERT_GE(r, -15.0f);
        ASSERT_LE(r, 15.0f);
        // Unlike the int overload, which returns min, reversed float bounds still give a value
        // between them.
        const float reversed = rng.range(1.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 1.0f);
        // Only about a dozen floats lie between these bounds, so rounding could easily step
        // outside.
        const float tiny = rng.range(0.1f, 0.1000001f);
        ASSERT_GE(tiny, 0.1f);
        ASSERT_LE(tiny, 0.1000001f);
    }
    EXPECT_EQ(rng.range(2.5f, 2.5f), 2.5f);
}

TEST(Random, DrawsAreRoughlyUniform) {
    // Fixed seeds make these exact; the limits are chi-square at p = 0.001.
    Random rng(2024);
    const int draws = 60000;
    std::vector<int> dice(6, 0);
    for (int i = 0; i < draws; ++i) ++dice[static_cast<size_t>(rng.range(1, 7) - 1)];
    EXPECT_LT(chiSquare(dice, draws), 20.5);

    std::vector<int> tenths(10, 0);
    // value() may return exactly 1, which would index bin 10 without the min.
    for (int i = 0; i < draws; ++i) ++tenths[std::min(9, static_cast<int>(rng.value() * 10.0f))];
    EXPECT_LT(chiSquare(tenths, draws), 27.9);
}

TEST(Random, SphereDirectionsAreUnitAndEvenlySpread) {
    Random rng(8);
    const int draws = 30000;
    double sx = 0, sy = 0, sz = 0, sxx = 0, syy = 0, szz = 0;
    std::vector<int> bands(8, 0); // equal-area bands of z (Archimedes)
    for (int i = 0; i < draws; ++i) {
        const RandomVec3 v = rng.onUnitSphere();
        ASSERT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1.0, 1e-5);
        sx += v.x;
        sy += v.y;
        sz += v.z;
        sxx += v.x * v.x;
        syy += v.y * v.y;
        szz += v.z * v.z;
        // z = -1 falls in band 0; z = 1 gives 8 and is brought back to 7.
        ++bands[std::min(7, static_cast<int>((v.z + 1.0f) * 4.0f))];
    }
    EXPECT_NEAR(sx / draws, 0.0, 0.02);
    EXPECT_NEAR(sy / draws, 0.0, 0.02);
    EXPECT_NEAR(sz / draws, 0.0, 0.02);
    // The three squares add up to 1, so an even spread gives each an average of a third.
    EXPECT_NEAR(sxx / draws, 1.0 / 3.0, 0.02);
    EXPECT_NEAR(syy / draws, 1.0 / 3.0, 0.02);
    EXPECT_NEAR(szz / draws, 1.0 / 3.0, 0.02);
    EXPECT_LT(chiSquare(bands, draws), 24.3);
}

TEST(Random, CircleDirectionsAreUnitAndEvenlySpread) {
    Random rng(13);
    const int draws = 30000;
    std::vector<int> sectors(12, 0);
    for (int i = 0; i < draws; ++i) {
        const RandomVec2 v = rng.onUnitCircle();
        ASSERT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 1.0, 1e-5);
        const double angle = std::atan2(v.y, v.x) + std::numbers::pi;
        ++sectors[std::min(11, static_cast<int>(angle / (2.0 * std::numbers::pi) * 12.0))];
    }
    EXPECT_LT(chiSquare(sectors, draws), 31.3);
}

} // namespace
} // namespace eng

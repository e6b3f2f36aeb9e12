/*
 * Checks curve evaluation between, on and outside the keys, and the tangents and key order that
 * the curve builders produce. Single evaluations are rows of a parameter table run through one
 * test body; the key lists are inspected directly. A key is written as time, value, in tangent,
 * out tangent, and segments follow cubic Hermite interpolation.
 */
#include "engine/anim/value_curve.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

struct CurveCase {
    const char* what;
    ValueCurve curve;
    float time;
    float expected;
};

class ValueCurveCases : public ::testing::TestWithParam<CurveCase> {};

TEST_P(ValueCurveCases, Evaluates) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.curve.evaluate(c.time), c.expected, 1e-5f) << c.what << " at " << c.time;
}

// Tangents left out are zero, so each half is a smoothstep: at 0.4 the segment is 0.8 done, and 3
// * 0.64 - 2 * 0.512 = 0.896.
const ValueCurve kHump{{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}};
// Slopes 2 leaving 0 and -2 arriving at 1 on a flat 0..0 segment: h10 - h11 weights.
const ValueCurve kTangents{{0.f, 0.f, 0.f, 2.f}, {1.f, 0.f, -2.f, 0.f}};

// The single key has slopes of 5 yet gives 7 at time -4, because values outside the keys are held
// and not extrapolated. For kTangents at 0.25 the weights are 0.140625 and -0.046875, so 2 *
// 0.140625 + 2 * 0.046875 = 0.375.
INSTANTIATE_TEST_SUITE_P(
    Keys, ValueCurveCases,
    ::testing::Values(CurveCase{"no keys", ValueCurve{}, 0.3f, 0.f},
                      CurveCase{"one key", ValueCurve{{2.f, 7.f, 5.f, 5.f}}, -4.f, 7.f},
                      CurveCase{"on a key", kHump, 0.5f, 1.f},
                      CurveCase{"hump quarter (smoothstep)", kHump, 0.25f, 0.5f},
                      CurveCase{"hump 0.4 (smoothstep of 0.8)", kHump, 0.4f, 0.896f},
                      CurveCase{"hump 0.9 (smoothstep of 0.2, falling)", kHump, 0.9f, 0.104f},
                      CurveCase{"before the first key: held", kHump, -3.f, 0.f},
                      CurveCase{"after the last key: held", ValueCurve{{0.f, 1.f}, {1.f, 4.f}}, 9.f, 4.f},
                      CurveCase{"a line is exact", ValueCurve::line(0.f, -375.f, 1.f, 375.f), 0.3f, -150.f},
                      CurveCase{"tangents bulge the middle", kTangents, 0.5f, 0.5f},
                      CurveCase{"out tangent leads", kTangents, 0.25f, 0.375f},
                      CurveCase{"keys given out of order", ValueCurve{{1.f, 0.f}, {0.f, 0.f}, {0.5f, 1.f}}, 0.25f,
                                0.5f}));

TEST(ValueCurve, ASmoothCurveRestsOnItsPointsWithNeighbourSlopes) {
    const ValueCurve curve = ValueCurve::smooth({{0.f, 0.f}, {1.f, 2.f}, {2.f, 0.f}, {4.f, 4.f}});
    // An inner slope joins the two neighbours, as (4 - 2) / (4 - 1) = 2/3 for the third point. An
    // end point has one neighbour and takes the slope of its only segment.
    const float expectedSlopes[] = {2.f, 0.f, 2.f / 3.f, 2.f};
    ASSERT_EQ(curve.keys().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(curve.keys()[i].inTangent, expectedSlopes[i]) << "key " << i;
        EXPECT_FLOAT_EQ(curve.keys()[i].outTangent, expectedSlopes[i]) << "key " << i;
        EXPECT_FLOAT_EQ(curve.evaluate(curve.keys()[i].time), curve.keys()[i].value);
    }
    // Evenly rising points make a straight line.
    EXPECT_NEAR(ValueCurve::smooth({{0.f, 0.f}, {1.f, 1.f}, {2.f, 2.f}}).evaluate(1.3f), 1.3f, 1e-6f);
}

TEST(ValueCurve, KeysAreKeptInTimeOrder) {
    ValueCurve curve{{1.f, 3.f}, {0.f, 1.f}};
    // Covers both ways in: the constructor sorts its list, and a later key goes between the
    // existing ones.
    curve.addKey({0.5f, 2.f});
    ASSERT_EQ(curve.keys().size(), 3u);
    EXPECT_EQ(curve.keys()[0].time, 0.f);
    EXPECT_EQ(curve.keys()[1].time, 0.5f);
    EXPECT_EQ(curve.keys()[2].time, 1.f);
}

} // namespace
} // namespace eng

/*
 * Checks the easing curves at their ends, at the middle and, for two of them, at their peak. The
 * end test walks kAllEases, so a curve added to that list is covered without a change here. The
 * middle test covers only the curves in its own table.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/easing.h"

namespace eng {
namespace {

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_FLOAT_EQ(applyEase(e, 0.f), 0.f);
        EXPECT_FLOAT_EQ(applyEase(e, 1.f), 1.f);
        // Progress outside 0..1 is clamped, so a late frame never overshoots the end.
        EXPECT_FLOAT_EQ(applyEase(e, -0.5f), 0.f);
        EXPECT_FLOAT_EQ(applyEase(e, 1.5f), 1.f);
    }
}

TEST(Easing, CurvesHaveTheirShapeAtTheMiddle) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    // Each value follows from the curve's formula at 0.5: QuadIn is 0.5 * 0.5 = 0.25, QuadOut 1 -
    // 0.25 = 0.75, and ExpoOut 1 - 2^-5 = 0.96875.
    const Case cases[] = {
        {Ease::Linear, 0.5f},      {Ease::QuadIn, 0.25f},     {Ease::QuadOut, 0.75f},
        {Ease::QuadInOut, 0.5f},   {Ease::CubicIn, 0.125f},   {Ease::CubicOut, 0.875f},
        {Ease::QuartIn, 0.0625f},  {Ease::QuartOut, 0.9375f}, {Ease::SineInOut, 0.5f},
        {Ease::ExpoOut, 0.96875f}, {Ease::BounceOut, 0.765625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(applyEase(c.ease, 0.5f), c.atHalf, 1e-5f);
    }
}

TEST(Easing, BackAndElasticOvershootOnTheWay) {
    float backPeak = 0.f, elasticPeak = 0.f;
    // Samples only between the ends, which are 0 and 1 themselves, in steps of 0.01.
    for (int i = 1; i < 100; ++i) {
        backPeak = std::max(backPeak, applyEase(Ease::BackOut, i / 100.f));
        elasticPeak = std::max(elasticPeak, applyEase(Ease::ElasticOut, i / 100.f));
    }
    // The limits lie well above 1, so a rounding error cannot pass for an overshoot.
    EXPECT_GT(backPeak, 1.05f);
    EXPECT_GT(elasticPeak, 1.1f);
}

} // namespace
} // namespace eng

/*
 * Checks how a window size turns into the rectangle the game's screen takes up in it. A table pins
 * exact viewports for chosen sizes, from ones that are filled to ones that get bars. A sweep over
 * many sizes then checks rules that hold whatever the numbers: whole pixels, inside the window, an
 * allowed shape, and no thin bars.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/screen_layout.h"

namespace eng::test {
namespace {

struct LayoutCase {
    const char* what;
    int width, height;
    Rect viewport;
};

TEST(ScreenLayoutTest, TheScreenFillsNearlyPortraitWindowsAndIsFramedInOthers) {
    // For 1366x768 the width is 768 * 9 / 16 = 432, leaving (1366 - 432) / 2 = 467 on the left.
    // For 1000x1000 it is 562.5, expected as 563, and the odd spare pixel goes right: 218 on the
    // left, 219 on the right.
    const LayoutCase cases[] = {
        {"the design's own shape", 450, 800, {0.f, 0.f, 450.f, 800.f}},
        {"a large window of the design's shape", 918, 1632, {0.f, 0.f, 918.f, 1632.f}},
        {"one spare column", 451, 800, {0.f, 0.f, 451.f, 800.f}},
        {"three spare rows", 450, 803, {0.f, 0.f, 450.f, 803.f}},
        {"a window a pixel or two off each way", 452, 803, {0.f, 0.f, 452.f, 803.f}},
        {"fullscreen on a display a little taller than 9:16", 1080, 1925, {0.f, 0.f, 1080.f, 1925.f}},
        {"a window just too wide to fill", 456, 800, {3.f, 0.f, 450.f, 800.f}},
        {"a wide window", 500, 800, {25.f, 0.f, 450.f, 800.f}},
        {"a landscape display", 1366, 768, {467.f, 0.f, 432.f, 768.f}},
        {"a square window", 1000, 1000, {218.f, 0.f, 563.f, 1000.f}},
        {"a tall window", 800, 2000, {0.f, 289.f, 800.f, 1422.f}},
    };
    for (const LayoutCase& c : cases) {
        const ScreenLayout layout = ScreenLayout::letterbox(c.width, c.height);
        EXPECT_EQ(layout.viewport, c.viewport) << c.what << " " << c.width << "x" << c.height;
    }
}

// Over every window from the smallest the game allows to a large one: the screen lies
// in the window on whole pixels, is within the snap share of the design's shape, and
// the bars are either absent or wider than a hairline on both sides.
TEST(ScreenLayoutTest, BarsAreNeverHairlines) {
    for (int height = 320; height <= 2000; height += 7) {
        for (int width = 180; width <= 1400; width += 3) {
            const ScreenLayout layout = ScreenLayout::letterbox(width, height);
            const Rect& v = layout.viewport;
            SCOPED_TRACE(::testing::Message() << width << "x" << height);
            // Casting to int drops a fraction, so equality holds just for whole numbers.
            ASSERT_EQ(v.x, float(int(v.x)));
            ASSERT_EQ(v.y, float(int(v.y)));
            ASSERT_EQ(v.width, float(int(v.width)));
            ASSERT_EQ(v.height, float(int(v.height)));
            ASSERT_GE(v.x, 0.f);
            ASSERT_GE(v.y, 0.f);
            ASSERT_LE(v.xMax(), float(width));
            ASSERT_LE(v.yMax(), float(height));
            const float aspect = v.width / v.height;
            ASSERT_GE(aspect, ScreenLayout::kPortraitAspect * (1.f - ScreenLayout::kSnapShare) - 1e-3f);
            ASSERT_LE(aspect, ScreenLayout::kWidestAspect + 1e-3f);
            // The thinnest bar accepted is half the snap share of the window's width, less one
            // pixel for rounding.
            const float side = float(width) * ScreenLayout::kSnapShare * 0.5f - 1.f;
            const float right = float(width) - v.xMax(), bottom = float(height) - v.yMax();
            // One bar present is enough to test both, so a bar on a single side fails.
            if (v.x > 0.f || right > 0.f) {
                ASSERT_GE(std::min(v.x, right), side);
            }
            const float top = float(height) * ScreenLayout::kSnapShare * 0.5f - 1.f;
            if (v.y > 0.f || bottom > 0.f) {
                ASSERT_GE(std::min(v.y, bottom), top);
            }
        }
    }
}

} // namespace
} // namespace eng::test

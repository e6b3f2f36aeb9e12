/*
 * Checks the debug overlay's button: a press is reported in the frame a touch begins inside it,
 * and its box is drawn even without input. Buttons are placed from the top-left while touches and
 * drawn items count from the bottom, so the cases pin down that flip.
 */
#include "engine/render/debug_overlay.h"

#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/render/text_painter.h"

namespace eng {
namespace {

// A 100 x 40 button 20 pixels from the left and 30 from the top of a 750 x 1334 screen.
constexpr Vec2 kScreen{750.f, 1334.f};
constexpr Vec2 kTopLeft{20.f, 30.f};
constexpr Vec2 kSize{100.f, 40.f};

bool pressWith(Input& input) {
    DrawList list;
    // A new overlay for each call, so what tells a new touch from a held one must come from the
    // Input.
    DebugOverlay overlay(list, nullptr, TextPainter::shared(), kScreen, &input);
    return overlay.button(kTopLeft, kSize, "Remove");
}

TEST(DebugOverlay, AButtonAnswersOnlyTheFrameATouchBeginsInsideIt) {
    struct Case {
        const char* what;
        Vec2 touch; // input pixels, from the bottom-left
        bool pressed;
    };
    // From the bottom the button spans y 1264 to 1304. The corner touch at (20, 1304) counts as
    // inside; 71 pixels from the top is one below the lower edge. The mirrored touch would hit if
    // y were not flipped.
    const Case cases[] = {
        {"its middle", {70.f, 1334.f - 50.f}, true},
        {"its top-left corner", {20.f, 1334.f - 30.f}, true},
        {"just below it", {70.f, 1334.f - 71.f}, false},
        {"just right of it", {121.f, 1334.f - 50.f}, false},
        {"mirrored about the middle line", {70.f, 50.f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input input;
        input.queueTouchDown(0, c.touch);
        input.beginFrame();
        EXPECT_EQ(pressWith(input), c.pressed);
        input.beginFrame(); // still held: no second press
        EXPECT_FALSE(pressWith(input));
    }
}

TEST(DebugOverlay, AButtonWithoutInputIsNeverPressedButStillDrawn) {
    DrawList list;
    DebugOverlay overlay(list, nullptr, TextPainter::shared(), kScreen);
    EXPECT_FALSE(overlay.button(kTopLeft, kSize, "Log"));
    ASSERT_FALSE(list.items().empty());
    EXPECT_EQ(list.items()[0].shape, DrawShape::Rect);
    EXPECT_EQ(list.items()[0].bounds, (Rect{20.f, 1334.f - 70.f, 100.f, 40.f}));
}

} // namespace
} // namespace eng

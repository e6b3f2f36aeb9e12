/*
 * Drives a slider through its setters and through touches, and checks its value, its notifications
 * and its drawn parts against each other. The fixture hands the slider a fill and a handle and
 * logs the notified values in one list. The first test runs no frame, so the rectangles must be
 * right as soon as they are read; the second queues touches, each followed by a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

using test::UiTest;

// A 400-wide slider at the screen's centre: a track with a fill and a handle area.
class SliderTest : public UiTest {
protected:
    Image* track = imageBox(root(), "track", {0, 0}, {400, 40});
    Slider* slider = nullptr;
    RectLayout* fill = nullptr;
    RectLayout* handle = nullptr;
    std::vector<float> heard;

    void SetUp() override {
        fill = RectLayout::create(track->object(), "fill");
        fill->stretch();
        fill->object().addComponent<Image>()->raycastTarget = false;
        RectLayout* area = RectLayout::create(track->object(), "handleArea");
        area->stretch();
        handle = RectLayout::create(area->object(), "handle");
        // Hung on the area's left edge over its full height: 40 is the width, and 20 is added to
        // the area's 40, making the handle 60 tall.
        handle->place({0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {40, 20});
        handle->object().addComponent<Image>();
        slider = track->object().addComponent<Slider>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->onValueChanged.subscribe(this, [this](float v) { heard.push_back(v); });
    }
};

TEST_F(SliderTest, ValuesAreClampedAndRoundedAndHeardOnlyWhenTheyChange) {
    struct Case {
        float min, max;
        bool whole;
        float set;
        float value;
        float normalized;
    };
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f, 0.25f},  {0, 1, false, 1.5f, 1.f, 1.f},   {0, 1, false, -3.f, 0.f, 0.f},
        {10, 20, false, 12.5f, 12.5f, 0.25f}, {0, 10, true, 3.4f, 3.f, 0.3f},  {0, 10, true, 3.6f, 4.f, 0.4f},
        {0, 10, true, 12.f, 10.f, 1.f},      {-5, 5, true, -0.4f, 0.f, 0.5f}, {2, 2, false, 7.f, 2.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << "," << c.max << "]" << (c.whole ? " whole " : " ") << c.set);
        // Rounding goes off first so that 0.5 is kept as it is and the cases share one starting
        // value.
        slider->setWholeNumbers(false);
        slider->setRange(0, 1);
        slider->setValueWithoutNotify(0.5f);
        slider->setRange(c.min, c.max);
        slider->setWholeNumbers(c.whole);
        heard.clear();
        // Read after the new range and rounding, which may already have moved 0.5 to the expected
        // value; no notification is due then.
        const float before = slider->value();
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value);
        EXPECT_NEAR(slider->normalizedValue(), c.normalized, 1e-6f);
        EXPECT_EQ(heard.size(), before == c.value ? 0u : 1u);
        heard.clear();
        // 3.4 differs from the stored 3, yet setting it again must be silent: the rounded value is
        // what counts.
        slider->setValue(c.set);
        EXPECT_TRUE(heard.empty()) << "the same value again";
        // The fill reaches the value and the handle sits on it.
        EXPECT_NEAR(fill->screenRect().width, 400.f * c.normalized, 0.01f);
        // The track runs from 375 - 200 = 175 to 575, so a normalized 0.25 puts the handle's
        // centre at 275.
        EXPECT_NEAR(handle->screenRect().centre().x, 175.f + 400.f * c.normalized, 0.01f);
    }
}

TEST_F(SliderTest, APressJumpsToThePointAndADragFollowsTheFinger) {
    slider->setRange(0, 100);
    slider->setWholeNumbers(true);
    down(at(-100, 0)); // a quarter along
    EXPECT_FLOAT_EQ(slider->value(), 25.f);
    // 102 of the 400 units along, which is 25.5 before rounding.
    moveTo(at(-98, 5)); // a slider drags at once, without a threshold
    EXPECT_FLOAT_EQ(slider->value(), 26.f);
    moveTo(at(500, 0)); // past the end, off the slider
    EXPECT_FLOAT_EQ(slider->value(), 100.f);
    up(at(500, 0));
    EXPECT_EQ(heard, (std::vector<float>{25.f, 26.f, 100.f}));

    slider->interactable = false;
    // The middle of the track would give 50 if the slider still took the press.
    tap(at(0, 0));
    EXPECT_FLOAT_EQ(slider->value(), 100.f);
}

} // namespace
} // namespace eng

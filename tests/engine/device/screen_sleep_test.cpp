/*
 * Checks that ScreenSleep keeps the wish for an awake screen on its own and passes it to a device
 * callback while one is set.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/device/screen_sleep.h"

namespace eng {
namespace {

TEST(ScreenSleep, TheWishReachesTheScreenWhenItComesAndOnEveryChange) {
    Engine engine;
    ScreenSleep& sleep = ScreenSleep::of(engine);
    EXPECT_FALSE(sleep.keepAwake());
    sleep.setKeepAwake(true); // before any screen: only kept
    std::vector<bool> told;
    sleep.setDevice([&told](bool awake) { told.push_back(awake); });
    EXPECT_EQ(told, std::vector<bool>{true}) << "a screen that comes later hears the wish at once";
    sleep.setKeepAwake(false);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    // With no device the wish still changes, but the old callback hears nothing.
    sleep.setDevice(nullptr);
    sleep.setKeepAwake(true);
    EXPECT_EQ(told.size(), 2u);
    EXPECT_TRUE(sleep.keepAwake());
}

} // namespace
} // namespace eng

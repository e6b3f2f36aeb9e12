#include "engine/device/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace eng {
namespace {

// Switches the process time zone for one test and puts the old one back.
class TimeZoneFixture : public testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
    }
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    static void useZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

using SystemClockTest = TimeZoneFixture;

TEST_F(SystemClockTest, ReadsLocalTimeOfTheZone) {
    SystemClock clock;
    useZone("UTC0");
    const time_t before = time(nullptr);
    const DateTime utc = clock.now();
    const time_t after = time(nullptr);
    // time() may read a coarser clock than the game's, a moment behind or ahead of it at a
    // second's turn: a second's margin either way.
    EXPECT_GE(utc.ticks, DateTime::kUnixEpochTicks + static_cast<int64_t>(before - 1) * DateTime::kTicksPerSecond);
    EXPECT_LT(utc.ticks, DateTime::kUnixEpochTicks + static_cast<int64_t>(after + 1) * DateTime::kTicksPerSecond);

    useZone("<+09>-9"); // nine hours east of UTC, no daylight saving
    const DateTime east = clock.now();
    // Only the zone differs between the readings; a generous margin covers the time between them.
    EXPECT_NEAR(secondsBetween(utc, east), 9 * 3600.0, 60.0);
}

TEST(ManualClock, SetsAndAdvances) {
    ManualClock clock(DateTime::fromParts(2026, 3, 9, 23, 59));
    clock.advanceSeconds(120);
    EXPECT_EQ(clock.now(), DateTime::fromParts(2026, 3, 10, 0, 1));
    clock.advanceDays(-2);
    EXPECT_EQ(clock.now(), DateTime::fromParts(2026, 3, 8, 0, 1));
    clock.set(DateTime{0});
    EXPECT_EQ(clock.now().ticks, 0);
}

TEST(MonotonicClock, NeverGoesBackwards) {
    MonotonicClock clock;
    double last = clock.realSeconds();
    EXPECT_GE(last, 0.0);
    for (int i = 0; i < 1000; ++i) {
        const double now = clock.realSeconds();
        ASSERT_GE(now, last);
        last = now;
    }
}

TEST(ManualMonotonicClock, AdvancesOnlyWhenTold) {
    ManualMonotonicClock clock;
    EXPECT_EQ(clock.realSeconds(), 0.0);
    clock.advance(0.25);
    clock.advance(0.5);
    EXPECT_DOUBLE_EQ(clock.realSeconds(), 0.75);
}

} // namespace
} // namespace eng

/*
 * Checks that notification calls reach whichever backend is set, a recording one unless the app
 * picks another, and that the engine's frames drive its poll. LocalNotifications belongs to an
 * engine, so each test makes its own engine and shares nothing.
 */
#include "engine/device/local_notifications.h"

#include <gtest/gtest.h>

#include "engine/device/recording_notification_backend.h"
#include "tests/engine/core/probe.h"

namespace eng {
namespace {

// Counts the frames it was polled in.
class PolledBackend final : public NotificationBackend {
public:
    // The counter lives outside, because ownership of the backend passes to setBackend and the
    // test could not ask it afterwards.
    explicit PolledBackend(int* polls) : polls_(polls) {}
    void send(const LocalNotification&) override {}
    void cancel(int) override {}
    void clearAll() override {}
    void poll() override { ++*polls_; }

private:
    int* polls_;
};

TEST(LocalNotifications, RecordsUntilTheAppPicksABackend) {
    Engine engine;
    auto& notifications = LocalNotifications::of(engine);
    auto* recording = dynamic_cast<RecordingNotificationBackend*>(&notifications.backend());
    ASSERT_NE(recording, nullptr);
    notifications.send({.id = 2, .delaySeconds = 60, .title = "t"});
    notifications.send({.id = 3, .delaySeconds = 60, .title = "u"});
    notifications.cancel(2);
    EXPECT_EQ(recording->scheduled().size(), 1u);
    EXPECT_EQ(recording->scheduled().count(3), 1u);
    notifications.clearAll();
    EXPECT_TRUE(recording->scheduled().empty());
    // Two sends, a cancel and a clearAll: the list of calls keeps growing while scheduled() is
    // emptied.
    EXPECT_EQ(recording->calls().size(), 4u);
}

TEST(LocalNotifications, TheBackendIsPolledOnceAFrame) {
    Engine engine;
    int polls = 0;
    LocalNotifications::of(engine).setBackend(std::make_unique<PolledBackend>(&polls));
    test::runFrames(engine, 3);
    EXPECT_EQ(polls, 3);
    LocalNotifications::of(engine).setBackend(nullptr); // back to recording
    EXPECT_NE(dynamic_cast<RecordingNotificationBackend*>(&LocalNotifications::of(engine).backend()), nullptr);
}

} // namespace
} // namespace eng

/*
 * Checks which reminders the game hands to the notification service, when they fire and which
 * events add or remove them. The fixture runs an engine on a manual clock with a recording
 * backend, so a test sets the time, sends an event or calls the component, then reads the calls
 * made and the reminders still scheduled. Leaving the game or destroying the component schedules a
 * set; creating the component or coming back removes it. Calls pile up from creation on, so a test
 * that counts later ones forgets them first.
 */
#include "game/shell/game_push_notification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/device/local_notifications.h"
#include "engine/device/recording_notification_backend.h"
#include "tests/engine/core/probe.h"

namespace game {
namespace {

using eng::DateTime;
using Calls = std::vector<eng::RecordingNotificationBackend::Call>;
using Kind = eng::RecordingNotificationBackend::CallKind;

class GamePushNotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.setClock(&clock);
        engine.log().setConsole(nullptr);
        auto made = std::make_unique<eng::RecordingNotificationBackend>();
        recording = made.get();
        eng::LocalNotifications::of(engine).setBackend(std::move(made));
    }

    GamePushNotification* create() {
        eng::Object* o = engine.createObject("GamePushNotification");
        engine.keepAcrossLoads(o);
        return o->addComponent<GamePushNotification>();
    }

    // When each scheduled reminder fires, by id.
    std::vector<std::pair<int, DateTime>> firing() const {
        std::vector<std::pair<int, DateTime>> out;
        // The backend holds a delay, not a date, so this is right only while the clock stands
        // where it stood at scheduling: 118800 s from Monday 10:00 is Tuesday 19:00.
        for (const auto& [id, n] : recording->scheduled()) out.emplace_back(id, clock.now().addSeconds(n.delaySeconds));
        return out;
    }

    // Removing everything means cancelling ids 1 to 6 in order and then clearing, seven calls and
    // no more. The size check comes first because the lines after it index up to 6.
    static bool isRemoveAll(const Calls& calls) {
        if (calls.size() != 7) return false;
        for (int id = 1; id <= 6; ++id) {
            if (calls[size_t(id - 1)].kind != Kind::Cancel || calls[size_t(id - 1)].id != id) return false;
        }
        return calls[6].kind == Kind::ClearAll;
    }

    // Declared before the engine so that it is destroyed after it: the engine keeps its address,
    // and ending the game schedules reminders from the current time.
    eng::ManualClock clock{DateTime::fromParts(2026, 1, 5, 10, 0)}; // a Monday
    eng::Engine engine;
    eng::RecordingNotificationBackend* recording = nullptr;
};

DateTime at19(int month, int day, int year = 2026) { return DateTime::fromParts(year, month, day, 19); }

// Reminders fall at 19:00, 1, 2, 5 and 7 days ahead (ids 2 to 5), plus the next Friday at 19:00
// (id 6) when none of the four lands on that date. From Thursday 8 January the 1-day reminder
// already takes Friday the 9th, so id 6 is left out; from Saturday the 10th the Friday is the
// 16th, between the 15th and the 17th, so it stays. The lists are in order of id, not of time.
TEST_F(GamePushNotificationTest, SchedulesFourReminderDaysAndFridayUnlessItIsTaken) {
    struct Case {
        const char* when;
        DateTime now;
        std::vector<std::pair<int, DateTime>> expected;
    };
    const Case cases[] = {
        {"Monday 10:00", DateTime::fromParts(2026, 1, 5, 10),
         {{2, at19(1, 6)}, {3, at19(1, 7)}, {4, at19(1, 10)}, {5, at19(1, 12)}, {6, at19(1, 9)}}},
        {"Thursday: Friday is the 1-day reminder's day", DateTime::fromParts(2026, 1, 8, 10),
         {{2, at19(1, 9)}, {3, at19(1, 10)}, {4, at19(1, 13)}, {5, at19(1, 15)}}},
        {"Friday 18:00: this Friday at 19:00", DateTime::fromParts(2026, 1, 9, 18),
         {{2, at19(1, 10)}, {3, at19(1, 11)}, {4, at19(1, 14)}, {5, at19(1, 16)}, {6, at19(1, 9)}}},
        {"Friday 20:00: next Friday is the 7-day reminder's day", DateTime::fromParts(2026, 1, 9, 20),
         {{2, at19(1, 10)}, {3, at19(1, 11)}, {4, at19(1, 14)}, {5, at19(1, 16)}}},
        {"Sunday: the coming Friday is the 5-day reminder's day", DateTime::fromParts(2026, 1, 11, 10),
         {{2, at19(1, 12)}, {3, at19(1, 13)}, {4, at19(1, 16)}, {5, at19(1, 18)}}},
        {"Saturday: next week's Friday, 6 days on", DateTime::fromParts(2026, 1, 10, 10),
         {{2, at19(1, 11)}, {3, at19(1, 12)}, {4, at19(1, 15)}, {5, at19(1, 17)}, {6, at19(1, 16)}}},
        {"Wednesday over the new year: Friday is the 2-day reminder's day", DateTime::fromParts(2025, 12, 31, 10),
         {{2, at19(1, 1)}, {3, at19(1, 2)}, {4, at19(1, 5)}, {5, at19(1, 7)}}},
    };
    GamePushNotification* push = create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        clock.set(c.now);
        // Without this the Monday case's id 6 could still be there for the Thursday case, which
        // expects no Friday reminder.
        push->RemoveNotifications();
        push->AddNotifications();
        const auto got = firing();
        // Fatal on a mismatch, since the loop uses the same index for both lists.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, c.expected[i].first);
            EXPECT_EQ(got[i].second.toText(), c.expected[i].second.toText()) << "id " << got[i].first;
        }
    }
}

TEST_F(GamePushNotificationTest, EachReminderCarriesItsTextTitleColourAndAction) {
    GamePushNotification* push = create();
    push->title = "Marble Journey";
    push->AddNotifications();
    struct Expected {
        int id;
        std::string_view text;
        const char* identifier;
    };
    const Expected expected[] = {{2, GamePushNotification::msg24H1, "24h"},
                                 {3, GamePushNotification::msg2d, "d2"},
                                 {4, GamePushNotification::msg5d, "d5"},
                                 {5, GamePushNotification::msg7d, "d7"},
                                 {6, GamePushNotification::msgFriday, "Friday"}};
    ASSERT_EQ(recording->scheduled().size(), 5u);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.id);
        const eng::LocalNotification& n = recording->scheduled().at(e.id);
        // The two texts trade places: the reminder's sentence goes out as the title and the
        // component's title as the message.
        EXPECT_EQ(n.title, e.text);
        EXPECT_EQ(n.message, "Marble Journey");
        EXPECT_EQ(n.color, (eng::Color{1.f, 68.f / 255.f, 68.f / 255.f, 1.f}));
        EXPECT_TRUE(n.sound && n.vibration && n.lights);
        EXPECT_EQ(n.largeIcon, "");
        EXPECT_EQ(n.soundName, "");
        EXPECT_EQ(n.channel, "default");
        ASSERT_EQ(n.actions.size(), 1u);
        EXPECT_EQ(n.actions[0].identifier, e.identifier);
        EXPECT_EQ(n.actions[0].title, "title");
        EXPECT_EQ(n.actions[0].handler.get(), push);
    }
    EXPECT_EQ(GamePushNotification::msg2d.back(), ' '); // the text keeps its trailing space
}

// Nothing was scheduled and no frame runs, so the removal has to happen while the component is
// added, without looking whether there is anything to remove.
TEST_F(GamePushNotificationTest, CreatingItRemovesAnyReminderLeftOver) {
    create();
    EXPECT_TRUE(isRemoveAll(recording->calls()));
}

TEST_F(GamePushNotificationTest, LeavingSchedulesAndComingBackCancelsAll) {
    struct Case {
        const char* how;
        void (eng::Engine::*send)(bool);
        bool leave;  // the value that means the player left
    };
    // The two events have opposite senses: pause sends true when the player leaves, focus sends
    // false.
    const Case cases[] = {{"minimised and restored", &eng::Engine::sendAppPause, true},
                          {"focus lost and regained", &eng::Engine::sendAppFocus, false}};
    create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        recording->forgetCalls();
        (engine.*c.send)(c.leave);
        EXPECT_EQ(recording->calls().size(), 5u);
        EXPECT_EQ(recording->scheduled().size(), 5u);

        recording->forgetCalls();
        (engine.*c.send)(!c.leave);
        EXPECT_TRUE(isRemoveAll(recording->calls()));
        EXPECT_TRUE(recording->scheduled().empty());
    }
}

// Both events report the same departure, so the second must add nothing; sending the set again
// would push the count past five.
TEST_F(GamePushNotificationTest, MinimisingAfterTheFocusWentSchedulesOneSet) {
    create();
    recording->forgetCalls();
    engine.sendAppFocus(false);
    engine.sendAppPause(true);
    EXPECT_EQ(recording->calls().size(), 5u);
}

TEST_F(GamePushNotificationTest, RemindersStayScheduledWhenTheGameEnds) {
    GamePushNotification* push = create();
    // No leave event was sent, so the set comes from the destruction itself. A Send as the last
    // call shows that no cancel or clear follows it.
    engine.destroy(&push->object());
    eng::test::runFrames(engine, 1);
    EXPECT_EQ(recording->scheduled().size(), 5u);
    EXPECT_EQ(recording->calls().back().kind, Kind::Send);
}

TEST_F(GamePushNotificationTest, EndingAfterLeavingKeepsTheSetAlreadyScheduled) {
    GamePushNotification* push = create();
    engine.sendAppFocus(false);
    // Drops the record of the first sends but not the reminders, so a call seen afterwards would
    // come from the destruction.
    recording->forgetCalls();
    engine.destroy(&push->object());
    eng::test::runFrames(engine, 1);
    EXPECT_TRUE(recording->calls().empty());
    EXPECT_EQ(recording->scheduled().size(), 5u);
}

// Days count from 1 for Monday to 7 for Sunday, and the result is strictly later than now. On
// Wednesday 7 January at 12:00, asking for day 3 at 12 gives the 14th, while Monday at 7:00 still
// gets 8:00 the same day.
TEST_F(GamePushNotificationTest, DayOfNextWeekAndHourCountsSundayIntoTheComingWeek) {
    struct Case {
        DateTime now;
        int dayofweek;
        int hour;
        DateTime expected;
    };
    const Case cases[] = {
        {DateTime::fromParts(2026, 1, 11, 9), 1, 8, DateTime::fromParts(2026, 1, 12, 8)},   // Sunday -> tomorrow
        {DateTime::fromParts(2026, 1, 5, 9), 1, 8, DateTime::fromParts(2026, 1, 12, 8)},    // Monday after 8:00
        {DateTime::fromParts(2026, 1, 5, 7), 1, 8, DateTime::fromParts(2026, 1, 5, 8)},     // Monday before 8:00
        {DateTime::fromParts(2026, 1, 7, 12), 3, 12, DateTime::fromParts(2026, 1, 14, 12)}, // exactly now: next week
        {DateTime::fromParts(2026, 1, 10, 23), 7, 23, DateTime::fromParts(2026, 1, 11, 23)}, // Sunday as day 7
    };
    GamePushNotification* push = create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toText());
        clock.set(c.now);
        EXPECT_EQ(push->DayOfNextWeekAndHour(c.dayofweek, c.hour).toText(), c.expected.toText());
    }
}

TEST_F(GamePushNotificationTest, PushLogWritesDateDelayAndText) {
    std::vector<std::string> lines;
    const int listener =
        engine.log().addListener([&](eng::LogLevel, std::string_view m, std::string_view) { lines.emplace_back(m); });
    GamePushNotification* push = create();
    push->AddNotifications();
    ASSERT_EQ(lines.size(), 5u);
    // Tuesday 19:00 is 33 hours after Monday 10:00, written as one day and nine hours.
    EXPECT_EQ(lines[0], "推送:日期:2026-01-06 19:00:00.000:剩余时间:1.09:00:00:内容:" +
                            std::string(GamePushNotification::msg24H1));
    EXPECT_EQ(lines[4], "推送:日期:2026-01-09 19:00:00.000:剩余时间:4.09:00:00:内容:" +
                            std::string(GamePushNotification::msgFriday));
    lines.clear();
    // 32707 seconds, under a day, so the remaining time has no day part in front.
    push->PushLog(DateTime::fromParts(2026, 1, 5, 19), 9 * 3600 + 5 * 60 + 7, "x");
    EXPECT_EQ(lines.at(0), "推送:日期:2026-01-05 19:00:00.000:剩余时间:09:05:07:内容:x");
    engine.log().removeListener(listener); // the end of the game logs again, after `lines` is gone
}

} // namespace
} // namespace game

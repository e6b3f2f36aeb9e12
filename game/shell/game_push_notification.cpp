/*
 * Turns the player's leaving and returning into local notifications being scheduled and cancelled.
 * Pause, focus and destruction events all end in leave() or comeBack(), which share the away_ flag
 * so that overlapping departure events schedule one set. AddNotifications() works out calendar due
 * times and send() turns each into a delay from the current moment.
 */
#include "game/shell/game_push_notification.h"

#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/device/local_notifications.h"

namespace game {

namespace {

constexpr int kReminderHour = 19;

struct Reminder {
    int id;
    int days;
    std::string_view text;
    std::string_view identifier;
};

// Ids here and kFridayId must stay within the 1 to 6 that RemoveNotifications() cancels one by
// one.
constexpr Reminder kReminders[] = {
    {2, 1, GamePushNotification::msg24H1, "24h"},
    {3, 2, GamePushNotification::msg2d, "d2"},
    {4, 5, GamePushNotification::msg5d, "d5"},
    {5, 7, GamePushNotification::msg7d, "d7"},
};
constexpr int kFridayId = 6;

// A span of time as "[-][d.]hh:mm:ss".
std::string spanText(double seconds) {
    const bool negative = seconds < 0.0;
    // Rounds to whole seconds before splitting, so no field can show 60: 93784.6 becomes 93785 and
    // prints as "1.02:03:05".
    long long total = std::llround(std::fabs(seconds));
    const long long days = total / 86400;
    total %= 86400;
    char text[48];
    if (days > 0) {
        std::snprintf(text, sizeof text, "%s%lld.%02lld:%02lld:%02lld", negative ? "-" : "", days, total / 3600,
                      total / 60 % 60, total % 60);
    } else {
        std::snprintf(text, sizeof text, "%s%02lld:%02lld:%02lld", negative ? "-" : "", total / 3600, total / 60 % 60,
                      total % 60);
    }
    return text;
}

} // namespace

void GamePushNotification::onCreated() { RemoveNotifications(); }

void GamePushNotification::onAppPause(bool paused) {
    if (paused) leave();
    else comeBack();
}

void GamePushNotification::onAppFocus(bool hasFocus) {
    if (hasFocus) comeBack();
    else leave();
}

void GamePushNotification::onDestroyed() { leave(); }

void GamePushNotification::leave() {
    // Minimising also takes the focus: one departure, one set of reminders.
    if (away_) return;
    away_ = true;
    AddNotifications();
}

// Does not test away_, so reminders left from an earlier run are cancelled too when the first
// focus event arrives.
void GamePushNotification::comeBack() {
    away_ = false;
    RemoveNotifications();
}

void GamePushNotification::RemoveNotifications() {
    auto& notifications = eng::LocalNotifications::of(engine());
    for (int id = 1; id <= 6; ++id) notifications.cancel(id);
    notifications.clearAll();
}

void GamePushNotification::AddNotifications() {
    // Days count from the calendar date, not from the moment of leaving: leaving Monday at 23:00
    // puts the first reminder 20 hours ahead, on Tuesday at 19:00.
    const eng::DateTime today = engine().clock().now().date();
    for (const Reminder& r : kReminders) send(r.id, today.addDays(r.days).addHours(kReminderHour), r.text, r.identifier);

    const eng::DateTime friday = DayOfNextWeekAndHour(5, kReminderHour);
    // Leaving on a Wednesday makes the two-day reminder fall on Friday, so the Friday one is
    // dropped. From a Monday the others fall on Tuesday, Wednesday, Saturday and Monday, and it is
    // sent.
    for (const Reminder& r : kReminders) {
        if (today.addDays(r.days).date() == friday.date()) return;
    }
    send(kFridayId, friday, msgFriday, "Friday");
}

void GamePushNotification::send(int id, eng::DateTime at, std::string_view text, std::string_view identifier) {
    const double delay = eng::secondsBetween(engine().clock().now(), at);
    eng::LocalNotification n;
    n.id = id;
    n.delaySeconds = delay;
    n.title = std::string(text);
    n.message = title;
    n.color = color;
    n.sound = true;
    n.vibration = true;
    n.lights = true;
    n.channel = "default";
    n.actions.push_back({std::string(identifier), "title", this});
    eng::LocalNotifications::of(engine()).send(n);
    PushLog(at, delay, text);
}

eng::DateTime GamePushNotification::DayOfNextWeekAndHour(int dayofweek, int h) const {
    const eng::DateTime now = engine().clock().now();
    const eng::DateTime today = now.date();
    const int w = now.parts().dayOfWeek; // Sunday 0: its week is the one that starts tomorrow
    // Steps back to Monday, then forward to the wanted day. For Friday, a Wednesday (3) gives -2 +
    // 4, two days ahead; a Sunday (0) gives 1 + 4, five days ahead.
    const eng::DateTime thisWeek = today.addDays(1 - w).addDays(dayofweek - 1).addHours(h);
    if (now < thisWeek) return thisWeek;
    // Reached when the hour has struck or passed: Friday at 19:00 sharp gives 3 + 4, a full week
    // ahead.
    return today.addDays(8 - w).addDays(dayofweek - 1).addHours(h);
}

void GamePushNotification::PushLog(eng::DateTime dt, double ts, std::string_view msg) {
    engine().log().info("推送:日期:" + dt.toText() + ":剩余时间:" + spanText(ts) + ":内容:" + std::string(msg));
}

void GamePushNotification::OnAction(std::string_view /*identifier*/) {}

void GamePushNotification::StatisticsNotification(std::string_view /*identifier*/) {}

} // namespace game

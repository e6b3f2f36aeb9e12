// Reminders for a player who left: up to five local notifications, one, two, five and
// seven days later at 19:00 and the coming Friday at 19:00 (unless that day already has
// one), scheduled whenever the player leaves and all cancelled when they come back.
// On the desktop, leaving is the window minimised, switched away from, or the game ending.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/device/date_time.h"

namespace game {

class GamePushNotification : public eng::Component {
public:
    static constexpr std::string_view msg24H1 =
        "⚡⚡Come back warriors! There are many mysterious things need you to explore!";
    static constexpr std::string_view msg2d =
        "Mysterious events open frequently, enter quorvane to explore the truth! ";
    static constexpr std::string_view msg5d =
        "😟😟😟Master, you haven't opened me for five days, I am so lonely, play with me~";
    static constexpr std::string_view msg7d =
        "😭😭You haven't opened me for a long time, it's better to uninstall me instead of leaving me alone. 😔😔";
    static constexpr std::string_view msgFriday =
        "Your lucky Friday! Play the game to try your luck! /Play the game to try your luck on Friday!⭐⭐⭐";

    eng::Color color = eng::Color::rgb(0xff4444); // 255, 68, 68, 255
    std::string title;                            // the message line of every reminder

    void onCreated() override;
    void onAppPause(bool paused) override;
    // A desktop player leaves by switching windows far more often than by minimising.
    void onAppFocus(bool hasFocus) override;
    // Kept across every scene load, it goes only when the game ends: the player leaves.
    void onDestroyed() override;

    // Cancels the notifications with ids 1 to 6, then clears all of them.
    void RemoveNotifications();
    void AddNotifications();
    // The next date-time on weekday `dayofweek` (1 Monday ... 5 Friday ...) at hour `h`.
    eng::DateTime DayOfNextWeekAndHour(int dayofweek, int h) const;
    // `ts` is the delay in seconds.
    void PushLog(eng::DateTime dt, double ts, std::string_view msg);

    // A tapped action; neither does anything.
    void OnAction(std::string_view identifier);
    void StatisticsNotification(std::string_view identifier);

private:
    void leave();
    void comeBack();
    void send(int id, eng::DateTime at, std::string_view text, std::string_view identifier);

    bool away_ = false; // reminders are out; a second departure event does not resend them
};

} // namespace game

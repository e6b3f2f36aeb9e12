// What a local reminder notification is, and the interface every delivery of them
// implements: the desktop's timers, a recording one for tests, a phone SDK later.
// The game reaches the backend through LocalNotifications (local_notifications.h).
#pragma once

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/ref.h"

namespace eng {

class Component;

// A button on the notification; tapping it would reach `handler`.
struct NotificationAction {
    std::string identifier;
    std::string title;
    Ref<Component> handler;
};

struct LocalNotification {
    int id = 0;                 // a later notification with the same id replaces it
    double delaySeconds = 0.0;  // from now until it fires; 0 or less fires at once
    std::string title;
    std::string message;
    Color color = kWhite;       // background, where the device shows one
    bool sound = true;
    bool vibration = true;
    bool lights = true;
    std::string largeIcon;      // empty: the app's own
    std::string soundName;      // empty: the device's default sound
    std::string channel = "default";
    std::vector<NotificationAction> actions;
};

class NotificationBackend {
public:
    virtual ~NotificationBackend() = default;
    virtual void send(const LocalNotification& notification) = 0;
    virtual void cancel(int id) = 0;
    // Withdraws every notification of the app, scheduled or already shown.
    virtual void clearAll() = 0;
    // Once a frame on the main thread, for backends with work in the background.
    virtual void poll() {}
};

} // namespace eng

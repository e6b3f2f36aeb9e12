// The engine's local notifications: schedule a reminder by id and delay, cancel one,
// clear them all. One service per engine; it records (RecordingNotificationBackend)
// until the app picks the device's backend.
//
//   LocalNotifications::of(engine).setBackend(std::make_unique<DesktopNotificationBackend>(...));
//   LocalNotifications::of(engine).send({.id = 2, .delaySeconds = 3600, .title = "Come back!"});
#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/device/notification_backend.h"

namespace eng {

class LocalNotifications final : public EngineService {
public:
    static LocalNotifications& of(Engine& engine) { return engine.service<LocalNotifications>(); }

    explicit LocalNotifications(Engine& engine);
    ~LocalNotifications() override;
    LocalNotifications(const LocalNotifications&) = delete;
    LocalNotifications& operator=(const LocalNotifications&) = delete;

    void setBackend(std::unique_ptr<NotificationBackend> backend);
    NotificationBackend& backend() const { return *backend_; }

    void send(const LocalNotification& notification) { backend_->send(notification); }
    void cancel(int id) { backend_->cancel(id); }
    void clearAll() { backend_->clearAll(); }

private:
    Engine& engine_;
    int hook_ = 0;
    std::unique_ptr<NotificationBackend> backend_;
};

} // namespace eng

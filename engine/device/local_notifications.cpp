/*
 * Forwards to a replaceable backend and polls it at each frame's begin. The hook looks up backend_
 * at every call, so a new backend is polled without registering again; null brings back recording.
 */
#include "engine/device/local_notifications.h"

#include "engine/device/recording_notification_backend.h"

namespace eng {

LocalNotifications::LocalNotifications(Engine& engine)
    : engine_(engine), backend_(std::make_unique<RecordingNotificationBackend>()) {
    hook_ = engine_.addHook(Phase::FrameBegin, [this] { backend_->poll(); });
}

LocalNotifications::~LocalNotifications() { engine_.removeHook(hook_); }

void LocalNotifications::setBackend(std::unique_ptr<NotificationBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingNotificationBackend>();
}

} // namespace eng

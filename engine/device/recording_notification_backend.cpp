/*
 * Appends each call to a journal and mirrors its effect in a map keyed by id, so a repeated send
 * replaces the entry while the journal keeps both.
 */
#include "engine/device/recording_notification_backend.h"

namespace eng {

void RecordingNotificationBackend::send(const LocalNotification& notification) {
    calls_.push_back({CallKind::Send, notification.id, notification});
    scheduled_[notification.id] = notification;
}

void RecordingNotificationBackend::cancel(int id) {
    calls_.push_back({CallKind::Cancel, id, {}});
    scheduled_.erase(id);
}

void RecordingNotificationBackend::clearAll() {
    calls_.push_back({CallKind::ClearAll, 0, {}});
    scheduled_.clear();
}

} // namespace eng

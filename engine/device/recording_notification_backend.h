// A notification backend that only remembers: every call in order, and what is
// scheduled now. The default of LocalNotifications, for tests and headless runs.
#pragma once

#include <map>
#include <vector>

#include "engine/device/notification_backend.h"

namespace eng {

class RecordingNotificationBackend final : public NotificationBackend {
public:
    enum class CallKind { Send, Cancel, ClearAll };
    struct Call {
        CallKind kind = CallKind::Send;
        int id = 0;                     // Send and Cancel
        LocalNotification notification; // Send
    };

    void send(const LocalNotification& notification) override;
    void cancel(int id) override;
    void clearAll() override;

    const std::vector<Call>& calls() const { return calls_; }
    void forgetCalls() { calls_.clear(); }
    // Scheduled and not cancelled or cleared since, by id.
    const std::map<int, LocalNotification>& scheduled() const { return scheduled_; }

private:
    std::vector<Call> calls_;
    std::map<int, LocalNotification> scheduled_;
};

} // namespace eng

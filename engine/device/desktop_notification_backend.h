// Reminders on a Linux desktop: each one is a per-user transient systemd timer that runs
// notify-send at its time, even after the game has quit, and is stopped when cancelled.
// The schedule is also recorded in the data folder (JSON, written atomically). Where the
// desktop cannot do it (no systemd user session, a program missing, a helper failing) the
// log says so once and only the record is kept. Nothing here ever waits for a helper.
//
//   DesktopNotificationOptions o;
//   o.scheduleFile = dataFolder / "reminders.json";
//   LocalNotifications::of(engine).setBackend(
//       std::make_unique<DesktopNotificationBackend>(o, engine.log()));
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/device/clock.h"
#include "engine/device/helper_processes.h"
#include "engine/device/log.h"
#include "engine/device/notification_backend.h"

namespace eng {

struct DesktopNotificationOptions {
    std::filesystem::path scheduleFile; // the record; its folder is created when missing
    std::string appName = "Marble Journey";
    std::string unitPrefix = "marble-journey-reminder-"; // then "<id>-<unique>"
    // The helper programs: a name with a '/' is a path, a bare name is looked up on PATH.
    std::string systemdRun = "systemd-run";
    std::string systemctl = "systemctl";
    std::string notifySend = "notify-send";
    // Where the systemd user manager listens; empty: $XDG_RUNTIME_DIR.
    std::filesystem::path runtimeFolder;
};

class DesktopNotificationBackend final : public NotificationBackend {
public:
    // `log` and `clock` (null: the system clock) must outlive the backend. Reads the record
    // left by the last run, so cancelling also stops timers that run started.
    DesktopNotificationBackend(DesktopNotificationOptions options, Log& log, const Clock* clock = nullptr);
    // Starts pending stops and writes the record; helpers still running finish on their own.
    ~DesktopNotificationBackend() override;
    DesktopNotificationBackend(const DesktopNotificationBackend&) = delete;
    DesktopNotificationBackend& operator=(const DesktopNotificationBackend&) = delete;

    void send(const LocalNotification& notification) override;
    void cancel(int id) override;
    // Stops every recorded timer. Reminders already shown stay in the desktop's own list:
    // notify-send leaves no handle to withdraw them by.
    void clearAll() override;
    // Collects ended helpers, starts the queued stops and writes the record when it changed.
    void poll() override;

    // False once the desktop turned out unable; from then on only the record is kept.
    bool usesTimers() const { return usesTimers_; }
    std::vector<pid_t> runningHelpers() const { return helpers_.running(); }
    const std::filesystem::path& scheduleFile() const { return options_.scheduleFile; }

private:
    struct Entry {
        LocalNotification notification; // without action handlers
        DateTime at;
        std::string timer; // unit name without ".timer"; empty when none was started
    };

    void readRecord();
    void writeRecord();
    void fallBack(const std::string& reason);
    void startTimer(Entry& entry);
    void queueStop(const Entry& entry);
    void startStops();
    void helperEnded(const HelperProcesses::Exit& exit);
    std::string newTimerName(int id);

    DesktopNotificationOptions options_;
    Log& log_;
    SystemClock systemClock_;
    const Clock* clock_;
    HelperProcesses helpers_;
    std::string systemdRunPath_, systemctlPath_, notifySendPath_;
    bool usesTimers_ = false;
    bool canStop_ = false; // timers of this or an earlier run can be stopped
    bool recordDirty_ = false;
    bool recordFailed_ = false;
    std::vector<Entry> entries_; // by id, at most one each
    std::vector<std::string> stopQueue_;
    std::unordered_map<pid_t, std::string> runningTimers_; // systemd-run helper -> timer it makes
    unsigned serial_ = 0;
};

} // namespace eng

// Crash reports kept in a folder of the data folder (<data>/crashes/): a fatal signal or an
// uncaught exception writes one (time, cause, backtrace) before the process dies, the game
// can file its own, and testers list, read and remove them on the next run.
//
//   CrashReports crashes(dataFolder / "crashes");
//   crashes.install();                      // once, early, on the main thread
//   for (auto& r : crashes.list()) log.info(r.time.toText());
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/clock.h"

namespace eng {

struct CrashReportInfo {
    std::string id; // pass to read() and remove()
    DateTime time;  // local time the report was written
};

class CrashReports {
public:
    // `clock` (outliving this object) stamps reports filed with writeReport; null means
    // the system clock. Fatal reports always use the system time.
    explicit CrashReports(std::filesystem::path folder, const Clock* clock = nullptr);

    const std::filesystem::path& folder() const { return folder_; }

    // Handles SIGSEGV, SIGABRT, SIGFPE, SIGILL and SIGBUS (on an alternate stack for the
    // calling thread, so a stack overflow on it is still reported) and std::terminate.
    // Each writes a report, then the process dies as it would have without us. The handlers
    // are process-wide: the latest install() decides the folder. Creates the folder;
    // throws std::runtime_error naming it when that fails.
    void install() const;

    // Newest first. A missing folder is an empty list; files of other names are ignored.
    std::vector<CrashReportInfo> list() const;
    // Nullopt when there is no such report. An id that is not a report id (a path, say)
    // throws std::invalid_argument; an unreadable file throws std::runtime_error naming it.
    std::optional<std::string> read(std::string_view id) const;
    bool remove(std::string_view id) const;
    int removeAll() const;

    // Files a report that the game writes itself; returns its id.
    std::string writeReport(std::string_view title, std::string_view text) const;

private:
    std::filesystem::path pathOf(std::string_view id) const;

    std::filesystem::path folder_;
    SystemClock systemClock_;
    const Clock* clock_;
};

} // namespace eng

// The engine's log: levelled messages to the console and a log file, each line stamped
// with the local time, and listeners that see every message (the crash screen and the
// quit-on-error handler hang off them). The engine root owns one Log.
//
// The on/off switch silences output only: while disabled nothing is printed or written
// to the file and warnings and plain messages go nowhere, but errors, failed assertions
// and exceptions still reach the listeners, so a silenced build still notices them.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/device/clock.h"

namespace eng {

// The order gives the kinds' numbers: error 0, assertion 1, warning 2, plain log 3, exception 4.
enum class LogLevel { Error, Assert, Warning, Log, Exception };

std::string_view logLevelName(LogLevel level); // "Error", "Assert", "Warning", "Log", "Exception"

using LogListener =
    std::function<void(LogLevel level, std::string_view message, std::string_view stackTrace)>;

class Log {
public:
    // Timestamps come from `clock` (which must outlive the log); null means the system clock.
    explicit Log(const Clock* clock = nullptr);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void setEnabled(bool enabled);
    bool enabled() const;

    // Where lines are printed: stderr unless changed; null prints nothing.
    void setConsole(std::FILE* stream);

    // Starts writing to `file` (its folder is created). A file left by the previous run is
    // kept beside it as "<file>.prev". Throws std::runtime_error naming the path on failure.
    void openFile(const std::filesystem::path& file);
    void closeFile();

    // An error, assertion or exception given without a stack trace gets the caller's.
    void write(LogLevel level, std::string_view message, std::string_view stackTrace = {});
    void error(std::string_view message) { write(LogLevel::Error, message); }
    void warning(std::string_view message) { write(LogLevel::Warning, message); }
    void info(std::string_view message) { write(LogLevel::Log, message); }
    void exception(std::string_view message, std::string_view stackTrace = {}) {
        write(LogLevel::Exception, message, stackTrace);
    }

    // Listeners run on the writing thread, in the order they were added. Adding or removing
    // one from inside a listener is allowed: a removed one hears nothing more, an added one
    // hears the messages written after the current delivery has finished.
    int addListener(LogListener listener);
    void removeListener(int id);

private:
    struct Listener {
        int id = 0;
        LogListener callback;
        bool removed = false;
    };

    void deliver(LogLevel level, std::string_view message, std::string_view stackTrace);
    void applyListenerChanges();

    mutable std::recursive_mutex mutex_;
    SystemClock systemClock_;
    const Clock* clock_;
    bool enabled_ = true;
    std::FILE* console_ = stderr;
    std::FILE* file_ = nullptr;
    std::vector<Listener> listeners_;
    std::vector<Listener> added_; // added during a delivery, joined when it ends
    int deliveryDepth_ = 0;
    int nextListenerId_ = 1;
};

} // namespace eng

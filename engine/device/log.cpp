/*
 * Formats messages for the console and file, then passes them to listeners on the writing thread.
 * One recursive mutex covers the state and is held while listeners run, so a listener may call
 * back into the log, while other threads wait for the delivery to end. Listener changes made
 * during a delivery are put aside and applied when the outermost one finishes.
 */
#include "engine/device/log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/device/stack_trace.h"

namespace eng {

namespace {

bool isFailure(LogLevel level) {
    return level == LogLevel::Error || level == LogLevel::Assert || level == LogLevel::Exception;
}

void print(std::FILE* stream, std::string_view line, std::string_view stackTrace) {
    if (!stream) return;
    std::fwrite(line.data(), 1, line.size(), stream);
    if (!stackTrace.empty()) {
        std::fwrite(stackTrace.data(), 1, stackTrace.size(), stream);
        if (stackTrace.back() != '\n') std::fputc('\n', stream);
    }
    // Flushed per message so that the last lines before a crash are on disk.
    std::fflush(stream);
}

} // namespace

std::string_view logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Error: return "Error";
    case LogLevel::Assert: return "Assert";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Log: return "Log";
    case LogLevel::Exception: return "Exception";
    }
    return "Log";
}

// The fallback clock is a member, so clock_ may point into this very object.
Log::Log(const Clock* clock) : clock_(clock ? clock : &systemClock_) {}

Log::~Log() {
    closeFile();
}

void Log::setEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

bool Log::enabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void Log::setConsole(std::FILE* stream) {
    std::lock_guard lock(mutex_);
    console_ = stream;
}

void Log::openFile(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    // Takes the mutex a second time, which works only because it is recursive.
    closeFile();
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (std::filesystem::exists(file, ec)) {
        // The suffix is appended to the whole name: "game.log" becomes "game.log.prev". This must
        // come before fopen, whose "w" mode empties an existing file.
        std::filesystem::path previous = file;
        previous += ".prev";
        std::filesystem::rename(file, previous, ec);
    }
    file_ = std::fopen(file.c_str(), "w");
    if (!file_) {
        throw std::runtime_error("cannot open log file " + file.string() + ": " + std::strerror(errno));
    }
}

void Log::closeFile() {
    std::lock_guard lock(mutex_);
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void Log::write(LogLevel level, std::string_view message, std::string_view stackTrace) {
    std::lock_guard lock(mutex_);
    // Output and listeners are decided separately. With the log disabled, a warning returns early,
    // while an error with a listener present goes on to delivery without being printed.
    const bool output = enabled_ && (console_ || file_);
    const bool listened = !listeners_.empty() && (enabled_ || isFailure(level));
    if (!output && !listened) return;

    // Declared outside the block because stackTrace becomes a view into it and is read until the
    // end of the function.
    std::string captured;
    if (stackTrace.empty() && isFailure(level)) {
        captured = captureStackTrace(1);
        stackTrace = captured;
    }
    if (output) {
        std::string line = clock_->now().toText();
        line += " [";
        line += logLevelName(level);
        line += "] ";
        line += message;
        line += '\n';
        print(console_, line, stackTrace);
        print(file_, line, stackTrace);
    }
    if (listened) deliver(level, message, stackTrace);
}

void Log::deliver(LogLevel level, std::string_view message, std::string_view stackTrace) {
    // The list is not resized while it is walked (additions wait in added_), so a
    // callback is never moved or destroyed while it runs.
    struct DepthGuard {
        Log& log;
        explicit DepthGuard(Log& l) : log(l) { ++log.deliveryDepth_; }
        ~DepthGuard() {
            if (--log.deliveryDepth_ == 0) log.applyListenerChanges();
        }
    } guard(*this);
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!listeners_[i].removed) listeners_[i].callback(level, message, stackTrace);
    }
}

void Log::applyListenerChanges() {
    // Removals go first and additions are appended, so the remaining listeners keep the order in
    // which they were added.
    std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    for (Listener& l : added_) listeners_.push_back(std::move(l));
    added_.clear();
}

int Log::addListener(LogListener listener) {
    std::lock_guard lock(mutex_);
    const int id = nextListenerId_++;
    (deliveryDepth_ > 0 ? added_ : listeners_).push_back(Listener{id, std::move(listener)});
    return id;
}

void Log::removeListener(int id) {
    std::lock_guard lock(mutex_);
    // A listener added and removed within the same delivery is still waiting here and never gets
    // to hear a message.
    std::erase_if(added_, [id](const Listener& l) { return l.id == id; });
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->id != id) continue;
        if (deliveryDepth_ > 0) {
            // Erasing now would shift or destroy callbacks that deliver() is walking over. The
            // mark silences the listener at once, and the entry goes when the delivery ends.
            it->removed = true;
        } else {
            listeners_.erase(it);
        }
        return;
    }
}

} // namespace eng

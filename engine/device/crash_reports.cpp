/*
 * Writes crash reports as text files and finds them again by name. install() copies the folder
 * path and UTC offset into globals and registers the handlers; from then on a fatal signal or
 * std::terminate leads to writeFatalReport(), which works from those globals without touching the
 * CrashReports object. gReportStarted lets one fatal report through per process, whichever path
 * arrives first. Fatal reports and writeReport() share the name and time formatting, and since the
 * name carries the time at fixed positions, list() can date and sort reports without opening them.
 */
#include "engine/device/crash_reports.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

namespace eng {

namespace {

// Async-signal-safe pieces: no allocation, no locks, no stdio.

constexpr size_t kMaxText = 4096 + 256;
constexpr int kMaxFrames = 64;
// Shared by both writers. Attempt 0 adds no suffix, so the last name tried ends in "-99".
constexpr int kMaxNameAttempts = 100;
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

// A fixed-capacity text that silently stops growing when full.
struct FixedText {
    // data[length] is the terminator after each add, so length stays at or below kMaxText - 1 and
    // data can be passed as a C string.
    char data[kMaxText];
    size_t length = 0;

    FixedText() { data[0] = '\0'; }
    void add(const char* s) {
        while (*s && length + 1 < kMaxText) data[length++] = *s++;
        data[length] = '\0';
    }
    // For text that need not end in a terminator at n, such as the single character of addChar()
    // or the folder prefix.
    void add(const char* s, size_t n) {
        for (size_t i = 0; i < n && length + 1 < kMaxText; ++i) data[length++] = s[i];
        data[length] = '\0';
    }
    void addChar(char c) { add(&c, 1); }
    // Digits come out lowest first and are added in reverse, after zeros up to minDigits: 7 with
    // minDigits 2 gives "07". A longer number is not cut. The 24 places hold the 20 digits of the
    // largest uint64_t.
    void addNumber(uint64_t value, int minDigits = 1) {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0 && n < 24);
        for (int i = n; i < minDigits; ++i) addChar('0');
        while (n > 0) addChar(digits[--n]);
    }
    void addHex(uintptr_t value) {
        add("0x");
        char digits[2 * sizeof(uintptr_t)];
        int n = 0;
        // The loop body runs before the test, so a null address still prints as "0x0".
        do {
            digits[n++] = "0123456789abcdef"[value & 0xfu];
            value >>= 4u;
        } while (value > 0);
        while (n > 0) addChar(digits[--n]);
    }
};

// The report folder and the UTC offset are copied here at install time, since the
// signal path may not allocate or read the time zone database.
char gFolder[kMaxText];
// Bounds what is read from gFolder. A second install() with a shorter path leaves the tail of the
// longer one behind it in the buffer.
size_t gFolderLength = 0;
// Seconds east of UTC at the time of install(), for example 7200 for UTC+2.
long gUtcOffsetSeconds = 0;
// Set by the first fatal path to run and not cleared again. The signal handler and onTerminate()
// both test it with exchange(), so they cannot both claim the report.
std::atomic<bool> gReportStarted{false};
// A handler may interrupt any code, so an atomic built on a lock could deadlock there.
static_assert(std::atomic<bool>::is_always_lock_free);
// After a stack overflow the normal stack has no room for a handler. Reporting a signal holds five
// FixedText objects of over 4 KB each at its deepest, more than 20 KB before the backtrace begins.
alignas(16) char gAlternateStack[128 * 1024]; // roomy: sanitiser builds use much more stack

// write() may take only part of the data or be interrupted by a signal, so this goes on from where
// it stopped. False means an error or no progress; part of the text may already be out.
bool writeAll(int fd, const char* s, size_t n) {
    while (n > 0) {
        const ssize_t written = ::write(fd, s, n);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        s += written;
        n -= static_cast<size_t>(written);
    }
    return true;
}

bool writeAll(int fd, const FixedText& t) {
    return writeAll(fd, t.data, t.length);
}

// "crash-YYYYMMDD-HHMMSS-mmm-PID[-N]"
void addReportName(FixedText& out, const DateParts& p, long pid, int attempt) {
    // The zero-padded widths are a contract with timeFromId(), which reads by position. 2026-03-07
    // 09:05:02.045 in process 812 gives "crash-20260307-090502-045-812", and attempt 2 adds "-2".
    out.add("crash-");
    out.addNumber(static_cast<uint64_t>(p.year), 4);
    out.addNumber(static_cast<uint64_t>(p.month), 2);
    out.addNumber(static_cast<uint64_t>(p.day), 2);
    out.addChar('-');
    out.addNumber(static_cast<uint64_t>(p.hour), 2);
    out.addNumber(static_cast<uint64_t>(p.minute), 2);
    out.addNumber(static_cast<uint64_t>(p.second), 2);
    out.addChar('-');
    out.addNumber(static_cast<uint64_t>(p.millisecond), 3);
    out.addChar('-');
    out.addNumber(static_cast<uint64_t>(pid));
    if (attempt > 0) {
        out.addChar('-');
        out.addNumber(static_cast<uint64_t>(attempt));
    }
}

// Gives a line such as "time: 2026-03-07 09:05:02.045", with its line break.
void addTimeLine(FixedText& out, const DateParts& p) {
    out.add("time: ");
    out.addNumber(static_cast<uint64_t>(p.year), 4);
    out.addChar('-');
    out.addNumber(static_cast<uint64_t>(p.month), 2);
    out.addChar('-');
    out.addNumber(static_cast<uint64_t>(p.day), 2);
    out.addChar(' ');
    out.addNumber(static_cast<uint64_t>(p.hour), 2);
    out.addChar(':');
    out.addNumber(static_cast<uint64_t>(p.minute), 2);
    out.addChar(':');
    out.addNumber(static_cast<uint64_t>(p.second), 2);
    out.addChar('.');
    out.addNumber(static_cast<uint64_t>(p.millisecond), 3);
    out.addChar('\n');
}

// Writes the report of a dying process. `title` is the first line, `detail` (may be
// null) follows the time and pid. Async-signal-safe.
void writeFatalReport(const char* title, const char* detail) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // Adding the stored offset stands in for localtime_r(), which may take a lock. Ticks are 100
    // ns, so the nanoseconds are divided by 100: 45,000,000 ns is 450,000 ticks, or 45 ms.
    const int64_t localSeconds = static_cast<int64_t>(ts.tv_sec) + gUtcOffsetSeconds;
    const DateTime now{DateTime::kUnixEpochTicks + localSeconds * DateTime::kTicksPerSecond +
                       ts.tv_nsec / 100};
    const DateParts parts = now.parts();
    const long pid = static_cast<long>(getpid());

    FixedText path;
    int fd = -1;
    // O_EXCL makes open() fail with EEXIST when the name is taken, so an older report is not
    // overwritten. Only that error is worth another name; a missing folder or a full disk would
    // fail the same way each time.
    for (int attempt = 0; attempt < kMaxNameAttempts && fd < 0; ++attempt) {
        path.length = 0;
        path.add(gFolder, gFolderLength);
        addReportName(path, parts, pid, attempt);
        path.add(".txt");
        fd = ::open(path.data, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        static const char kFailed[] = "crash report could not be written\n";
        writeAll(STDERR_FILENO, kFailed, sizeof kFailed - 1);
        return;
    }

    FixedText head;
    head.add(title);
    head.addChar('\n');
    addTimeLine(head, parts);
    head.add("pid: ");
    head.addNumber(static_cast<uint64_t>(pid));
    head.addChar('\n');
    if (detail) {
        head.add(detail);
        head.addChar('\n');
    }
    head.add("backtrace:\n");
    // Goes out before the stack is walked, so the title, time and pid are in the file even if
    // backtrace() itself faults on a damaged stack.
    writeAll(fd, head);
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    // Writes straight to the descriptor; backtrace_symbols() would allocate its result, which a
    // signal handler must not do.
    backtrace_symbols_fd(frames, count, fd);
    // Pushes the report to the disk before the process goes on to die.
    fsync(fd);
    ::close(fd);

    FixedText notice;
    notice.add(title);
    notice.add("\ncrash report written to ");
    notice.add(path.data, path.length);
    notice.addChar('\n');
    writeAll(STDERR_FILENO, notice);
}

// Returns literals, so the handler needs neither strsignal() nor a buffer.
const char* signalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV (segmentation fault)";
    case SIGABRT: return "SIGABRT (abort)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGBUS: return "SIGBUS (bus error)";
    default: return "unexpected signal";
    }
}

// Runs on the alternate stack where the thread has one. When the report is already claimed, as
// after onTerminate(), it skips straight to dying.
void onFatalSignal(int sig, siginfo_t* info, void*) {
    if (!gReportStarted.exchange(true)) {
        FixedText title;
        title.add("Fatal signal ");
        title.add(signalName(sig));
        FixedText detail;
        detail.add("fault address: ");
        detail.addHex(reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr));
        // SIGABRT is sent by abort() and has no fault address, so its report leaves the detail
        // out.
        writeFatalReport(title.data, sig == SIGABRT ? nullptr : detail.data);
    }
    // Die of the same signal: with the default action back, the re-raised signal (or the
    // faulting instruction, run again on return) ends the process as usual.
    struct sigaction defaultAction{};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    sigaction(sig, &defaultAction, nullptr);
    // The signal is blocked while its own handler runs, so this one stays pending and takes effect
    // when the handler returns.
    raise(sig);
}

// The terminate path runs before the process is doomed, so it may allocate.

std::string demangle(const char* name) {
    // The demangler returns a malloc'd buffer, hence std::free as the deleter. A name it cannot
    // read is used as it stands.
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

// Builds a title such as "Uncaught exception std::runtime_error: disk full". The exception is
// rethrown locally because an exception_ptr gives no other access to what().
std::string describeCurrentException() {
    const std::exception_ptr current = std::current_exception();
    if (!current) return "std::terminate called without an active exception";
    const std::type_info* type = abi::__cxa_current_exception_type();
    std::string text = "Uncaught exception " + (type ? demangle(type->name()) : std::string("of unknown type"));
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        text += ": ";
        text += e.what();
    } catch (...) {
        // Not derived from std::exception: the type is all there is to say.
    }
    return text;
}

// Claims the report before calling abort(), so the title names the exception and not just SIGABRT.
[[noreturn]] void onTerminate() {
    if (!gReportStarted.exchange(true)) {
        const std::string title = describeCurrentException();
        writeFatalReport(title.c_str(), nullptr);
    }
    std::abort(); // the SIGABRT handler sees the report is written and only re-raises
}

// Reading the folder.

bool isReportId(std::string_view id) {
    // With neither '/' nor '.' allowed, an id cannot name a file outside the folder once pathOf()
    // joins it: "crash-../x" is refused.
    if (id.size() > 200 || !id.starts_with("crash-")) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}

// Reads exactly count digits at a position, or gives nullopt if one is missing or not a digit.
// Callers ask for four at most, so value cannot overflow.
std::optional<int> digitsAt(std::string_view s, size_t at, size_t count) {
    if (at + count > s.size()) return std::nullopt;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        value = value * 10 + (s[i] - '0');
    }
    return value;
}

// Reads the time back out of "crash-YYYYMMDD-HHMMSS-mmm-...".
std::optional<DateTime> timeFromId(std::string_view id) {
    // The date fills places 6 to 13, the time 15 to 20 and the milliseconds 22 to 24, with hyphens
    // at 14, 21 and 25. At least one character of the pid must follow, which makes 27.
    if (!isReportId(id) || id.size() < 27 || id[14] != '-' || id[21] != '-' || id[25] != '-') {
        return std::nullopt;
    }
    const auto year = digitsAt(id, 6, 4), month = digitsAt(id, 10, 2), day = digitsAt(id, 12, 2);
    const auto hour = digitsAt(id, 15, 2), minute = digitsAt(id, 17, 2), second = digitsAt(id, 19, 2);
    const auto ms = digitsAt(id, 22, 3);
    if (!year || !month || !day || !hour || !minute || !second || !ms) return std::nullopt;
    // Digits alone may still spell month 13 or February 30. fromParts() throws for those, and the
    // file then counts as no report.
    try {
        return DateTime::fromParts(*year, *month, *day, *hour, *minute, *second, *ms);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

} // namespace

// Leaves the disk alone; install() and writeReport() create the folder.
CrashReports::CrashReports(std::filesystem::path folder, const Clock* clock)
    : folder_(std::move(folder)), clock_(clock ? clock : &systemClock_) {}

// The order matters: all that a handler reads is filled in before the first handler is registered,
// since a signal can arrive right after that.
void CrashReports::install() const {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        throw std::runtime_error("cannot create the crash report folder " + folder_.string() + ": " +
                                 ec.message());
    }
    std::string prefix = folder_.string();
    // The handler appends the report name directly to this prefix, so the separator must be part
    // of it.
    if (prefix.back() != '/') prefix += '/';
    // The 64 bytes are kept for the name: with a seven-digit pid, "-99" and ".txt" it takes 40.
    // FixedText would otherwise cut the path silently.
    if (prefix.size() + 64 >= kMaxText) {
        throw std::runtime_error("crash report folder path is too long: " + folder_.string());
    }
    std::memcpy(gFolder, prefix.data(), prefix.size());
    gFolderLength = prefix.size();

    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    gUtcOffsetSeconds = local.tm_gmtoff;

    // The first backtrace() loads the unwinder, which allocates: do it now, not in a handler.
    void* warmUp[1];
    backtrace(warmUp, 1);

    stack_t stack{};
    stack.ss_sp = gAlternateStack;
    stack.ss_size = sizeof gAlternateStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action{};
    action.sa_sigaction = onFatalSignal;
    // SA_ONSTACK selects the alternate stack, which sigaltstack() sets for the calling thread
    // only; other threads run the handler on their own stack.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Blocks no further signals, so a different fault during a report enters onFatalSignal()
    // again, finds the report claimed and ends the process.
    sigemptyset(&action.sa_mask);
    for (int sig : kFatalSignals) sigaction(sig, &action, nullptr);
    std::set_terminate(onTerminate);
}

std::vector<CrashReportInfo> CrashReports::list() const {
    std::vector<CrashReportInfo> reports;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::filesystem::path& p = entry.path();
        // Also passes over the ".txt.tmp" files that writeReport() has not yet renamed.
        if (p.extension() != ".txt" || !entry.is_regular_file(ec)) continue;
        const std::string id = p.stem().string();
        if (const auto time = timeFromId(id)) reports.push_back({id, *time});
    }
    // Reports of the same millisecond are ordered by id as text, which keeps the order the same
    // from call to call.
    std::sort(reports.begin(), reports.end(), [](const CrashReportInfo& a, const CrashReportInfo& b) {
        return a.time != b.time ? a.time > b.time : a.id > b.id;
    });
    return reports;
}

// Both read() and remove() turn the caller's id into a path here, so the id check covers them
// both.
std::filesystem::path CrashReports::pathOf(std::string_view id) const {
    if (!isReportId(id)) throw std::invalid_argument("not a crash report id: '" + std::string(id) + "'");
    return folder_ / (std::string(id) + ".txt");
}

std::optional<std::string> CrashReports::read(std::string_view id) const {
    const std::filesystem::path path = pathOf(id);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read crash report " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// False means there was no such file; a file that exists but cannot be deleted throws.
bool CrashReports::remove(std::string_view id) const {
    const std::filesystem::path path = pathOf(id);
    std::error_code ec;
    const bool removed = std::filesystem::remove(path, ec);
    if (ec) throw std::runtime_error("cannot remove crash report " + path.string() + ": " + ec.message());
    return removed;
}

// Deletes only what list() recognises, so other files in the folder stay. A failure throws and
// leaves the remaining reports in place.
int CrashReports::removeAll() const {
    int count = 0;
    for (const CrashReportInfo& report : list()) count += remove(report.id) ? 1 : 0;
    return count;
}

std::string CrashReports::writeReport(std::string_view title, std::string_view text) const {
    std::error_code ec;
    // The error is not examined here: without a folder, opening the temporary file below fails and
    // throws.
    std::filesystem::create_directories(folder_, ec);
    const DateTime now = clock_->now();
    const DateParts parts = now.parts();
    const long pid = static_cast<long>(getpid());

    std::string id;
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        FixedText name;
        addReportName(name, parts, pid, attempt);
        if (!std::filesystem::exists(folder_ / (std::string(name.data) + ".txt"), ec)) {
            id = name.data;
            break;
        }
    }
    const std::filesystem::path path = folder_ / (id + ".txt");
    // Still empty only when all the names tried were taken.
    if (id.empty()) throw std::runtime_error("no free crash report name in " + folder_.string());

    // Written aside and renamed, so a list() never sees half a report.
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    FixedText timeLine;
    addTimeLine(timeLine, parts);
    // timeLine brings its own line break, so the one added after it leaves an empty line between
    // the header and the text.
    const std::string content =
        std::string(title) + "\n" + timeLine.data + "\n" + std::string(text) + "\n";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::runtime_error("cannot write crash report " + temporary.string() + ": " +
                                 std::strerror(errno));
    }
    // The data is synced before the rename, so the final name does not appear ahead of its
    // contents.
    const bool written = writeAll(fd, content.data(), content.size()) && fsync(fd) == 0;
    ::close(fd);
    if (written) std::filesystem::rename(temporary, path, ec);
    if (!written || ec) {
        std::filesystem::remove(temporary, ec);
        throw std::runtime_error("cannot write crash report " + path.string());
    }
    return id;
}

} // namespace eng

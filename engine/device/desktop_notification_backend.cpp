/*
 * Delivers reminders through systemd user timers that run notify-send, and keeps a JSON record of
 * them. send() starts a helper process that makes the timer; cancel() and clearAll() only queue
 * stops. poll() then collects finished helpers, sends the queued stops and writes the record if it
 * changed, so it has to be called regularly. The record carries the timer names over to the next
 * run, where they can still be cancelled. If timers cannot be used, fallBack() leaves only the
 * record.
 */
#include "engine/device/desktop_notification_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/store/data_folder.h"
#include "engine/store/store_error.h"

namespace eng {

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Clamps each channel and rounds to the nearest byte: 0.5 becomes 128, written "80". The buffer
// holds '#', eight digits and the terminator.
std::string colorText(Color c) {
    auto byte = [](float v) { return static_cast<unsigned>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return text;
}

// The length is checked because sscanf() would ignore anything after the fourth pair. Text that
// does not fit the form gives white.
Color parseColor(const std::string& text) {
    unsigned r = 255, g = 255, b = 255, a = 255;
    if (text.size() != 9 || std::sscanf(text.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) != 4) return kWhite;
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

// The service manager expands $NAME in a transient unit's command; "$$" stays one "$".
std::string keepDollars(const std::string& text) {
    // "$5 off" becomes "$$5 off", which the manager turns back into "$5 off".
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '$') out += '$';
    }
    return out;
}

} // namespace

DesktopNotificationBackend::DesktopNotificationBackend(DesktopNotificationOptions options, Log& log,
                                                       const Clock* clock)
    : options_(std::move(options)), log_(log), clock_(clock ? clock : &systemClock_) {
    readRecord();
    std::string reason;
    // Leaves the path empty when the program is missing. Only the first problem found is kept as
    // the reason.
    auto locate = [&](const std::string& name, std::string& path) {
        if (auto found = HelperProcesses::findProgram(name)) path = *found;
        else if (reason.empty()) reason = "the program " + name + " is missing";
    };
    locate(options_.systemdRun, systemdRunPath_);
    locate(options_.systemctl, systemctlPath_);
    locate(options_.notifySend, notifySendPath_);

    fs::path runtime = options_.runtimeFolder;
    // A folder given in the options wins over the environment.
    if (runtime.empty()) {
        const char* fromEnvironment = std::getenv("XDG_RUNTIME_DIR");
        if (fromEnvironment) runtime = fromEnvironment;
    }
    std::error_code ec;
    // Either the manager's own socket or the session bus is enough to reach it.
    bool session = !runtime.empty() &&
                   (fs::exists(runtime / "systemd" / "private", ec) || fs::exists(runtime / "bus", ec));
    if (!session && reason.empty()) {
        reason = runtime.empty() ? "there is no user session (XDG_RUNTIME_DIR is not set)"
                                 : "no systemd user manager listens in " + runtime.string();
    }
    // Separate from usesTimers_: with systemd-run or notify-send missing, timers recorded by an
    // earlier run can still be stopped.
    canStop_ = session && !systemctlPath_.empty();
    // Must be set before fallBack(), which does nothing, not even warn, once the flag is false.
    usesTimers_ = true;
    if (!reason.empty()) fallBack(reason);
}

// One last round of poll()'s work. Timers of the remaining entries are not stopped, so their
// reminders can still appear after the game has closed.
DesktopNotificationBackend::~DesktopNotificationBackend() {
    helpers_.reap([this](const HelperProcesses::Exit& e) { helperEnded(e); });
    startStops();
    if (recordDirty_) writeRecord();
}

void DesktopNotificationBackend::send(const LocalNotification& notification) {
    // Sending an id again replaces its reminder, which keeps ids unique in entries_.
    cancel(notification.id);
    Entry entry;
    entry.notification = notification;
    // Handlers are not kept with the entry; the record holds just each action's identifier and
    // title.
    for (NotificationAction& action : entry.notification.actions) action.handler.reset();
    entry.at = clock_->now().addSeconds(notification.delaySeconds);
    // Comes before the move into entries_, because startTimer() writes the timer name into this
    // entry.
    if (usesTimers_) startTimer(entry);
    entries_.push_back(std::move(entry));
    recordDirty_ = true;
}

void DesktopNotificationBackend::cancel(int id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.notification.id == id; });
    if (it == entries_.end()) return;
    queueStop(*it);
    entries_.erase(it);
    recordDirty_ = true;
}

void DesktopNotificationBackend::clearAll() {
    for (const Entry& entry : entries_) queueStop(entry);
    // Keeps a change that is already waiting to be written, even when there are no entries to
    // clear.
    recordDirty_ = recordDirty_ || !entries_.empty();
    entries_.clear();
}

void DesktopNotificationBackend::poll() {
    // Reaping comes first, so a timer whose helper has just finished can be stopped in this same
    // call.
    helpers_.reap([this](const HelperProcesses::Exit& e) { helperEnded(e); });
    startStops();
    if (recordDirty_) writeRecord();
}

void DesktopNotificationBackend::fallBack(const std::string& reason) {
    // usesTimers_ is not set again afterwards, so the warning appears once however many reminders
    // follow.
    if (!usesTimers_) return;
    usesTimers_ = false;
    log_.warning("reminders cannot be delivered by this desktop (" + reason + "); they are only recorded in " +
                 options_.scheduleFile.string());
}

// For id 7 the name is the prefix followed by "7-", the milliseconds and a counter, which tells
// apart names made within the same millisecond.
std::string DesktopNotificationBackend::newTimerName(int id) {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const long long millis = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    // Unique per start: a timer being stopped never shares its name with its successor.
    return options_.unitPrefix + std::to_string(id) + "-" + std::to_string(millis) + "-" + std::to_string(serial_++);
}

// Builds two command lines in one: systemd-run with its options, then the notify-send call the
// timer will run. The calendar time is cut to 19 characters, so "2026-12-31 23:59:00.000" loses
// its milliseconds. Without a delay the timer fires after one second.
void DesktopNotificationBackend::startTimer(Entry& entry) {
    const LocalNotification& n = entry.notification;
    const std::string timer = newTimerName(n.id);
    std::vector<std::string> argv{systemdRunPath_,
                                  "--user",
                                  "--no-ask-password",
                                  "--quiet",
                                  "--collect",
                                  "--unit=" + timer,
                                  "--description=" + options_.appName + " reminder " + std::to_string(n.id)};
    // A calendar time, not a countdown: a machine asleep in between still reminds on time.
    if (n.delaySeconds > 0.0) argv.push_back("--on-calendar=" + entry.at.toText().substr(0, 19));
    else argv.push_back("--on-active=1");
    // systemd's default accuracy of one minute would let the reminder come noticeably late.
    argv.push_back("--timer-property=AccuracySec=1s");
    // The notification must reach the desktop session the game runs in.
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"); bus && *bus) {
        argv.push_back(std::string("--setenv=DBUS_SESSION_BUS_ADDRESS=") + bus);
    }
    // Ends the options of systemd-run; what follows belongs to the command.
    argv.push_back("--");

    std::vector<std::string> command{notifySendPath_, "--app-name=" + options_.appName, "--urgency=normal"};
    if (!n.largeIcon.empty()) command.push_back("--icon=" + n.largeIcon);
    if (!n.sound) command.push_back("--hint=boolean:suppress-sound:true");
    else if (!n.soundName.empty()) command.push_back("--hint=string:sound-name:" + n.soundName);
    command.push_back("--"); // a title that starts with '-' is still a title
    command.push_back(n.title);
    command.push_back(n.message);
    for (const std::string& part : command) argv.push_back(keepDollars(part));

    std::string error;
    // Success means only that the helper is running. Its exit code arrives later in helperEnded(),
    // which finds the timer by this pid. If the start fails, the entry keeps an empty timer name
    // and is still recorded.
    if (auto pid = helpers_.start(argv, 0, &error)) {
        runningTimers_[*pid] = timer;
        entry.timer = timer;
    } else {
        fallBack(error);
    }
}

void DesktopNotificationBackend::queueStop(const Entry& entry) {
    // An empty name means no timer was made for this entry, so there is nothing to stop.
    if (!entry.timer.empty()) stopQueue_.push_back(entry.timer);
}

void DesktopNotificationBackend::startStops() {
    if (stopQueue_.empty()) return;
    if (!canStop_) {
        // Nothing can carry out these stops, so they are dropped instead of piling up.
        stopQueue_.clear();
        return;
    }
    std::vector<std::string> argv{systemctlPath_, "--user", "--no-ask-password", "stop"};
    std::vector<std::string> waiting;
    for (const std::string& timer : stopQueue_) {
        // A timer still being made would outlive a stop that overtook it: stop it once made.
        bool beingMade = std::any_of(runningTimers_.begin(), runningTimers_.end(),
                                     [&](const auto& running) { return running.second == timer; });
        if (beingMade) waiting.push_back(timer);
        else argv.push_back(timer + ".timer");
    }
    // Timers still being made stay queued for a later poll().
    stopQueue_ = std::move(waiting);
    // The first four arguments are fixed, so more than four means at least one timer to stop. One
    // systemctl call handles them all, and its pid is not stored, which is how helperEnded() tells
    // it from a timer start.
    if (argv.size() > 4) helpers_.start(argv, 0);
}

void DesktopNotificationBackend::helperEnded(const HelperProcesses::Exit& exit) {
    auto it = runningTimers_.find(exit.pid);
    if (it == runningTimers_.end()) return; // a stop: a timer already gone is as good as stopped
    const std::string timer = it->second;
    runningTimers_.erase(it);
    // Only a positive code is treated as a failed start.
    if (exit.code <= 0) return;
    for (Entry& entry : entries_) {
        if (entry.timer == timer) {
            // No timer exists under this name, so the entry must not carry it into the record.
            entry.timer.clear();
            recordDirty_ = true;
        }
    }
    // The reminder may have been cancelled while its timer was being made; with no timer, that
    // stop has no purpose.
    std::erase(stopQueue_, timer);
    fallBack("systemd-run ended with exit code " + std::to_string(exit.code));
}

void DesktopNotificationBackend::readRecord() {
    std::error_code ec;
    // No file is the normal state of a first run, so there is no warning.
    if (!fs::exists(options_.scheduleFile, ec)) return;
    std::ifstream in(options_.scheduleFile, std::ios::binary);
    const std::string contents{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The last argument turns parse exceptions off; broken text comes back as a discarded value,
    // tested next.
    Json record = Json::parse(contents, nullptr, false);
    if (record.is_discarded() || !record.is_object() || !record.contains("reminders") ||
        !record["reminders"].is_array()) {
        log_.warning("the reminder record " + options_.scheduleFile.string() + " cannot be read; a new one begins");
        // Makes the next poll() replace the unreadable file.
        recordDirty_ = true;
        return;
    }
    for (const Json& item : record["reminders"]) {
        // An entry without a whole-number id could not be cancelled, so it is skipped and the
        // others are still read.
        if (!item.is_object() || !item.contains("id") || !item["id"].is_number_integer()) continue;
        auto text = [&](const char* key) {
            return item.contains(key) && item[key].is_string() ? item[key].get<std::string>() : std::string();
        };
        // Only a stored false switches a flag off; a missing or mistyped value counts as true.
        auto flag = [&](const char* key) { return !item.contains(key) || !item[key].is_boolean() || item[key].get<bool>(); };
        Entry entry;
        LocalNotification& n = entry.notification;
        n.id = item["id"].get<int>();
        n.title = text("title");
        n.message = text("message");
        n.color = parseColor(text("color"));
        n.sound = flag("sound");
        n.vibration = flag("vibration");
        n.lights = flag("lights");
        n.largeIcon = text("largeIcon");
        n.soundName = text("soundName");
        n.channel = text("channel");
        if (item.contains("actions") && item["actions"].is_array()) {
            for (const Json& action : item["actions"]) {
                if (!action.is_object()) continue;
                NotificationAction a;
                if (action.contains("identifier") && action["identifier"].is_string())
                    a.identifier = action["identifier"].get<std::string>();
                if (action.contains("title") && action["title"].is_string()) a.title = action["title"].get<std::string>();
                n.actions.push_back(std::move(a));
            }
        }
        // The exact ticks are what is read back; the "at" text beside them is not used here.
        if (auto at = DateTime::parseTickText(text("atTicks"))) entry.at = *at;
        // Lets cancel() and send() stop a timer that an earlier run started.
        entry.timer = text("timer");
        // If an id appears twice, the later item wins.
        std::erase_if(entries_, [&](const Entry& e) { return e.notification.id == n.id; });
        entries_.push_back(std::move(entry));
    }
}

void DesktopNotificationBackend::writeRecord() {
    // Cleared before the attempt, so a failed write is not repeated on each poll() but waits for
    // the next change.
    recordDirty_ = false;
    Json reminders = Json::array();
    for (const Entry& entry : entries_) {
        const LocalNotification& n = entry.notification;
        Json actions = Json::array();
        for (const NotificationAction& a : n.actions) actions.push_back({{"identifier", a.identifier}, {"title", a.title}});
        // The delay itself is not stored, since entry.at already holds the moment it led to.
        reminders.push_back({{"id", n.id},
                             {"at", entry.at.toText()},
                             {"atTicks", entry.at.toTickText()},
                             {"title", n.title},
                             {"message", n.message},
                             {"color", colorText(n.color)},
                             {"sound", n.sound},
                             {"vibration", n.vibration},
                             {"lights", n.lights},
                             {"largeIcon", n.largeIcon},
                             {"soundName", n.soundName},
                             {"channel", n.channel},
                             {"actions", std::move(actions)},
                             {"timer", entry.timer}});
    }
    Json record{{"reminders", std::move(reminders)}};
    try {
        std::error_code ec;
        if (options_.scheduleFile.has_parent_path()) fs::create_directories(options_.scheduleFile.parent_path(), ec);
        writeFileAtomically(options_.scheduleFile, record.dump(2) + "\n");
    } catch (const StoreError& e) {
        // Said once: the timers work without the record, and the game goes on.
        if (!recordFailed_) log_.warning(std::string("the reminders are not recorded: ") + e.what());
        recordFailed_ = true;
    }
}

} // namespace eng

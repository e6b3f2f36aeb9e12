/*
 * Runs the desktop backend against shell scripts in place of the real systemd programs and checks
 * what it launches, what it writes to its JSON record and what it warns about. Sending or
 * cancelling changes the record and may start helper processes, whose exits the backend learns of
 * only in poll. A test therefore calls settle before it reads the scripts' argument files. Each
 * test has its own temporary folder and a clock that stands still, so expected times are simply
 * the start time plus the delay.
 */
#include "engine/device/desktop_notification_backend.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "tests/common/temp_folder.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Stand-ins for systemd-run and systemctl write their arguments, one file per run; a
// stand-in runtime folder makes the user manager look present.
class DesktopNotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.setConsole(nullptr);
        // Collects only warnings, so the tests can count them exactly whatever else the backend
        // logs.
        listener = log.addListener([this](LogLevel level, std::string_view message, std::string_view) {
            if (level == LogLevel::Warning) warnings.emplace_back(message);
        });
        fs::create_directories(folder / "run/systemd");
        test::writeBytes(folder / "run/systemd/private", "");
        fs::create_directories(folder / "calls");
        // The data folder is not created here: the backend has to make it when it first writes.
        // Tests that put a record in place beforehand create it themselves.
        options.scheduleFile = folder / "data/reminders.json";
        options.runtimeFolder = folder / "run";
        options.systemdRun = fakeProgram("systemd-run", "run", 0);
        options.systemctl = fakeProgram("systemctl", "ctl", 0);
        options.notifySend = fakeProgram("notify-send", "shown", 0);
    }
    // The listener holds this fixture, so it goes before the members are destroyed. Backends live
    // inside the test bodies and are gone by now, and what they log while going is still heard.
    void TearDown() override { log.removeListener(listener); }

    // Writes a script that stores its arguments, one per line, in calls/<tag>.<pid>; process 4711
    // with tag "run" writes calls/run.4711. The quote is closed before $$ so that the shell puts
    // in its process id, which keeps runs apart. The lines in extra run after the arguments are
    // stored and before the exit. Using the same name again replaces the script.
    std::string fakeProgram(const std::string& name, const std::string& tag, int exitCode,
                            const std::string& extra = "") {
        const std::string path = (folder / name).string();
        test::writeBytes(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                   (folder / "calls").string() + "/" + tag + ".'$$\n" + extra + "exit " +
                                   std::to_string(exitCode) + "\n");
        // Without the execute bit the script could not be started as a program.
        chmod(path.c_str(), 0755);
        return path;
    }

    // Every run of the stand-in tagged `tag`, its arguments line by line.
    std::vector<Args> calls(const std::string& tag) const {
        std::vector<Args> out;
        // A directory is listed in no fixed order, so with several runs the position in the result
        // says nothing about which came first.
        for (const auto& entry : fs::directory_iterator(folder / "calls")) {
            // The dot belongs to the match, so a tag that is the beginning of another one does not
            // pick up its files.
            if (!entry.path().filename().string().starts_with(tag + ".")) continue;
            std::istringstream lines(test::readBytes(entry.path()));
            Args args;
            for (std::string line; std::getline(lines, line);) args.push_back(line);
            out.push_back(args);
        }
        return out;
    }

    // Polls until no helper runs (bounded, so a broken test fails instead of hanging).
    static void settle(DesktopNotificationBackend& backend) {
        // 2000 rounds of 5 ms allow about ten seconds in all.
        for (int i = 0; i < 2000; ++i) {
            backend.poll();
            if (backend.runningHelpers().empty()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        backend.poll();
    }

    // Reads the file afresh on each call, so the result is the state on disk at that moment. A
    // missing or damaged file makes the test fail, since parse throws on invalid JSON.
    nlohmann::json record() const { return nlohmann::json::parse(test::readBytes(options.scheduleFile)); }

    static LocalNotification reminder(int id, double delaySeconds, std::string title = "Come back!") {
        LocalNotification n;
        n.id = id;
        n.delaySeconds = delaySeconds;
        n.title = std::move(title);
        n.message = "Marble Journey";
        n.color = Color::rgb(0xff4444);
        n.actions.push_back({"24h", "title", nullptr});
        return n;
    }

    test::TempFolder folder;
    // A Monday. The clock comes before the log because the log is given its address, and members
    // are destroyed in reverse order.
    ManualClock clock{DateTime::fromParts(2026, 1, 5, 10)};
    Log log{&clock};
    int listener = 0;
    std::vector<std::string> warnings;
    DesktopNotificationOptions options;
};

TEST_F(DesktopNotificationTest, WithoutItsProgramsOrSessionItSaysSoOnceAndOnlyRecords) {
    struct Case {
        const char* what;
        std::string DesktopNotificationOptions::*program; // null: the session is missing
        const char* named;                                  // in the log line
    };
    const Case cases[] = {
        {"systemd-run missing", &DesktopNotificationOptions::systemdRun, "missing-program"},
        {"systemctl missing", &DesktopNotificationOptions::systemctl, "missing-program"},
        {"notify-send missing", &DesktopNotificationOptions::notifySend, "missing-program"},
        {"no user manager", nullptr, "no systemd user manager"},
    };
    // The cases share one record file, so from the second on the backend finds reminder 3 left by
    // the case before. Sending it again replaces it, and the count below stays at 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        warnings.clear();
        DesktopNotificationOptions o = options;
        if (c.program) o.*c.program = (folder / "missing-program").string();
        else o.runtimeFolder = folder / "nobody-here";
        {
            // The backend is gone before the warnings are counted and the record is read, so
            // anything it says or writes while going is included.
            DesktopNotificationBackend backend(o, log, &clock);
            backend.send(reminder(2, 3600));
            backend.send(reminder(3, 7200));
            backend.cancel(2);
            backend.poll();
            EXPECT_FALSE(backend.usesTimers());
            EXPECT_TRUE(backend.runningHelpers().empty());
        }
        // One warning for two sends, a cancel and a poll: the lack is reported once for each
        // backend, not for each reminder.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.named), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("reminders.json"), std::string::npos) << warnings[0];
        const auto kept = record()["reminders"];
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0]["id"], 3);
        EXPECT_EQ(kept[0]["timer"], "");
    }
    // Holds for the notify-send case too: a timer that would later have nothing to run is not even
    // made.
    EXPECT_TRUE(calls("run").empty());
}

TEST_F(DesktopNotificationTest, AReminderIsATransientTimerRunningNotifySendAtItsTime) {
    DesktopNotificationBackend backend(options, log, &clock);
    // 33 hours after Monday 10:00 is Tuesday 19:00; the texts carry a "$" and a leading "-".
    backend.send(reminder(2, 33 * 3600, "-Back for $5?"));
    settle(backend);
    EXPECT_TRUE(backend.usesTimers());
    EXPECT_TRUE(warnings.empty());

    const auto runs = calls("run");
    ASSERT_EQ(runs.size(), 1u);
    const Args& a = runs[0];
    // The first "--" ends systemd-run's own options, and what follows is the command for the
    // timer. That command has a "--" of its own further on, so the search has to run from the
    // front.
    const auto dashes = std::find(a.begin(), a.end(), "--");
    ASSERT_NE(dashes, a.end());
    const Args options_part(a.begin(), dashes);
    const Args command(dashes + 1, a.end());
    auto has = [&](const std::string& arg) {
        return std::find(options_part.begin(), options_part.end(), arg) != options_part.end();
    };
    EXPECT_TRUE(has("--user"));
    // The delay is turned into a fixed point in time using the clock handed to the backend, not
    // the system's.
    EXPECT_TRUE(has("--on-calendar=2026-01-06 19:00:00"));
    // The end of the name is not fixed, so it is taken from the record. The check against --unit
    // then proves that the record names the very timer that was made, which a later cancel depends
    // on.
    const std::string timer = record()["reminders"][0]["timer"];
    EXPECT_TRUE(timer.starts_with("marble-journey-reminder-2-")) << timer;
    EXPECT_TRUE(has("--unit=" + timer));
    ASSERT_GE(command.size(), 3u);
    EXPECT_EQ(command[0], options.notifySend);
    // The service manager reads "$$" as "$"; "--" keeps the title from being an option.
    EXPECT_EQ(Args(command.end() - 3, command.end()), (Args{"--", "-Back for $$5?", "Marble Journey"}));
    EXPECT_TRUE(calls("shown").empty()); // that is the desktop's to run, later
}

TEST_F(DesktopNotificationTest, TheRecordHoldsWhatIsScheduled) {
    DesktopNotificationBackend backend(options, log, &clock);
    backend.send(reminder(2, 33 * 3600));
    // 57 hours after Monday 10:00 is Wednesday 19:00, the time expected in the record below.
    backend.send(reminder(2, 57 * 3600, "Replaced")); // the same id replaces it
    settle(backend);
    const auto kept = record()["reminders"];
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]["title"], "Replaced");
    EXPECT_EQ(kept[0]["message"], "Marble Journey");
    EXPECT_EQ(kept[0]["at"], "2026-01-07 19:00:00.000");
    EXPECT_EQ(kept[0]["atTicks"], DateTime::fromParts(2026, 1, 7, 19).toTickText());
    EXPECT_EQ(kept[0]["color"], "#FF4444FF");
    EXPECT_EQ(kept[0]["channel"], "default");
    EXPECT_EQ(kept[0]["actions"], nlohmann::json::parse(R"([{"identifier": "24h", "title": "title"}])"));
    // The first timer was stopped once it had been made.
    const auto stops = calls("ctl");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].back().find("marble-journey-reminder-2-"), 0u);
    // Two timers for the same id need different names, otherwise stopping the old one would stop
    // its replacement. The record holds the name without the ".timer" ending that systemctl is
    // given.
    EXPECT_NE(stops[0].back(), std::string(kept[0]["timer"]) + ".timer");
}

TEST_F(DesktopNotificationTest, CancellingStopsTheTimersOfThisRunAndTheLast) {
    fs::create_directories(options.scheduleFile.parent_path());
    // Stands for an earlier run: its time is long past and several fields are absent, yet the
    // backend has to keep the entry and its timer name so that it can still be cancelled.
    test::writeBytes(options.scheduleFile, R"({"reminders": [
        {"id": 4, "atTicks": "0", "title": "left by the last run", "timer": "marble-journey-reminder-4-1-0"}]})");
    DesktopNotificationBackend backend(options, log, &clock);
    backend.send(reminder(2, 3600));
    // Lets systemd-run finish first, so that the timer exists by the time it is cancelled.
    settle(backend);
    // The entry read from the file comes first, so the new one has index 1.
    const std::string mine = record()["reminders"][1]["timer"];
    // Only 2 and 4 are known; the other ids must neither fail nor lead to a stop. Nothing is left
    // for clearAll after this.
    for (int id = 1; id <= 6; ++id) backend.cancel(id);
    backend.clearAll();
    settle(backend);

    const auto stops = calls("ctl");
    ASSERT_EQ(stops.size(), 1u); // one systemctl for the lot
    // The names are gathered during the cancelling and handed over together afterwards, in the
    // order of the cancels: 2 before 4.
    EXPECT_EQ(stops[0], (Args{"--user", "--no-ask-password", "stop", mine + ".timer",
                              "marble-journey-reminder-4-1-0.timer"}));
    EXPECT_TRUE(record()["reminders"].empty());
}

TEST_F(DesktopNotificationTest, AFailingSystemdRunTurnsItToRecordingOnly) {
    // Replaces the script from SetUp with one that still stores its arguments but exits with 1.
    options.systemdRun = fakeProgram("systemd-run", "run", 1);
    DesktopNotificationBackend backend(options, log, &clock);
    backend.send(reminder(2, 3600));
    // The failure shows only when poll collects the exit code, so send itself cannot report it.
    settle(backend);
    EXPECT_FALSE(backend.usesTimers());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("exit code 1"), std::string::npos) << warnings[0];
    EXPECT_EQ(record()["reminders"][0]["timer"], "");

    backend.send(reminder(3, 3600));
    settle(backend);
    // Still the one run from before: after the failure a further send launches nothing and warns
    // of nothing.
    EXPECT_EQ(calls("run").size(), 1u);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(DesktopNotificationTest, NeverWaitsForAHelperNotEvenWhenItGoes) {
    // With exec, sleep takes over the shell's process and keeps its id, so killing that id later
    // ends the sleep itself and leaves no orphan.
    options.systemdRun = fakeProgram("systemd-run", "run", 0, "exec sleep 30\n");
    std::vector<pid_t> left;
    {
        DesktopNotificationBackend backend(options, log, &clock);
        backend.send(reminder(2, 3600));
        backend.poll();
        // Copied out, because the backend is gone by the time the ids are needed.
        left = backend.runningHelpers();
        EXPECT_EQ(left.size(), 1u); // send and poll came back while it still runs
    }
    // Going did not wait either: the helper is still there, for the test to end.
    for (pid_t pid : left) {
        EXPECT_EQ(kill(pid, SIGKILL), 0);
        // The helper is a child of this test process and the backend no longer collects it, so
        // without this it would stay behind as a zombie.
        waitpid(pid, nullptr, 0);
    }
}

TEST_F(DesktopNotificationTest, ADamagedRecordIsSaidOnceAndReplaced) {
    fs::create_directories(options.scheduleFile.parent_path());
    // Cut off in the middle of a word, as after an interrupted write.
    test::writeBytes(options.scheduleFile, "{\"reminders\": [tor");
    {
        DesktopNotificationBackend backend(options, log, &clock);
        // Nothing has been sent yet, so the warning comes from the constructor, which reads the
        // record.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("cannot be read"), std::string::npos) << warnings[0];
    }
    EXPECT_TRUE(record()["reminders"].empty());
}

} // namespace
} // namespace eng

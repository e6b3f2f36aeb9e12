/*
 * Checks where a log message goes: to the console and the open file as a line with a time stamp,
 * and to the listeners as level, text and stack trace. Switching the log off silences both outputs
 * but still lets failures through to listeners. Much of the rest is about listeners that change
 * the list, log again or throw while a message is being delivered. The fixture's clock moves only
 * when a test moves it, so whole lines can be compared.
 */
#include "engine/device/log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/common/temp_folder.h"

namespace eng {
namespace {

// Binary mode keeps line ends as they were written. A file that cannot be opened also reads as
// empty text.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Going back to the start is needed between writing and reading the same stream. Reading on to the
// end leaves the position there, so the log can go on appending and a test can read the console
// several times.
std::string readStream(std::FILE* f) {
    std::rewind(f);
    std::string out;
    char buf[512];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    return out;
}

// Holds copies, since the listener is handed views that need not outlive the call.
struct Heard {
    LogLevel level;
    std::string message;
    std::string stackTrace;
};

// A log with a fixed clock, its console captured in a temporary stream, and a recorder.
class LogFixture : public testing::Test {
protected:
    LogFixture() : console_(std::tmpfile(), &std::fclose), log_(&clock_) { log_.setConsole(console_.get()); }

    // The listener keeps a reference to the vector, so the vector has to live as long as messages
    // are logged or until the returned id is removed.
    int record(std::vector<Heard>& into) {
        return log_.addListener([&into](LogLevel level, std::string_view message, std::string_view trace) {
            into.push_back({level, std::string(message), std::string(trace)});
        });
    }
    std::string console() { return readStream(console_.get()); }

    // The log uses both the clock and the console stream, so it is declared after them and
    // destroyed before them.
    ManualClock clock_{DateTime::fromParts(2026, 3, 9, 7, 5, 3, 42)};
    std::unique_ptr<std::FILE, decltype(&std::fclose)> console_;
    Log log_;
};

TEST(LogLevel, KindsKeepTheirNumbersAndNames) {
    struct Case {
        LogLevel level;
        int number;
        const char* name;
    };
    // The numbers do not follow severity, so sorting the enum by weight would fail here.
    const Case cases[] = {{LogLevel::Error, 0, "Error"},
                          {LogLevel::Assert, 1, "Assert"},
                          {LogLevel::Warning, 2, "Warning"},
                          {LogLevel::Log, 3, "Log"},
                          {LogLevel::Exception, 4, "Exception"}};
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.level), c.number);
        EXPECT_EQ(logLevelName(c.level), c.name);
    }
}

TEST_F(LogFixture, PrintsStampedLinesAndTellsListeners) {
    std::vector<Heard> heard;
    record(heard);
    log_.info("hello");
    log_.warning("careful");
    // A trace that is passed in goes to listeners unchanged. On the console it follows the stamped
    // line without a stamp of its own, and its final newline is not doubled.
    log_.exception("thrown", "at frame one\nat frame two\n");

    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].level, LogLevel::Log);
    EXPECT_EQ(heard[0].message, "hello");
    EXPECT_EQ(heard[0].stackTrace, "");
    EXPECT_EQ(heard[1].level, LogLevel::Warning);
    EXPECT_EQ(heard[2].level, LogLevel::Exception);
    EXPECT_EQ(heard[2].stackTrace, "at frame one\nat frame two\n");
    EXPECT_EQ(console(),
              "2026-03-09 07:05:03.042 [Log] hello\n"
              "2026-03-09 07:05:03.042 [Warning] careful\n"
              "2026-03-09 07:05:03.042 [Exception] thrown\n"
              "at frame one\nat frame two\n");
}

TEST_F(LogFixture, FailuresWithoutATraceGetTheCallersStack) {
    std::vector<Heard> heard;
    record(heard);
    log_.error("broken");
    log_.write(LogLevel::Assert, "not true");
    log_.warning("only a warning");
    ASSERT_EQ(heard.size(), 3u);
    // The text of a captured stack differs from build to build, so only its presence is checked.
    EXPECT_NE(heard[0].stackTrace, "");
    EXPECT_NE(heard[1].stackTrace, "");
    EXPECT_EQ(heard[2].stackTrace, "");
}

TEST_F(LogFixture, SwitchedOffItIsSilentButFailuresStillReachListeners) {
    test::TempFolder folder;
    // Opened before the log is switched off, so the empty file below shows that nothing was
    // written, not that no file was open.
    log_.openFile(folder.path() / "log.txt");
    std::vector<Heard> heard;
    record(heard);
    log_.setEnabled(false);
    EXPECT_FALSE(log_.enabled());
    log_.info("plain");
    log_.warning("warning");
    log_.error("error");
    log_.write(LogLevel::Assert, "assert");
    log_.exception("exception");

    EXPECT_EQ(console(), "");
    EXPECT_EQ(readFile(folder.path() / "log.txt"), "");
    std::vector<LogLevel> levels;
    for (const Heard& h : heard) levels.push_back(h.level);
    // The plain message and the warning are dropped; the three kinds of failure arrive in the
    // order they were logged.
    EXPECT_EQ(levels, (std::vector<LogLevel>{LogLevel::Error, LogLevel::Assert, LogLevel::Exception}));

    log_.setEnabled(true);
    log_.info("back");
    // Messages from the silent time are lost for the outputs, not held back and printed later.
    EXPECT_EQ(console(), "2026-03-09 07:05:03.042 [Log] back\n");
}

TEST_F(LogFixture, FileGetsTheLinesAndKeepsThePreviousRun) {
    test::TempFolder folder;
    // The "logs" folder does not exist yet, so openFile has to create it.
    const std::filesystem::path file = folder.path() / "logs" / "game.log";
    log_.openFile(file);
    log_.info("first run");
    // Opening the same path again moves the existing file aside and starts an empty one.
    log_.openFile(file);
    // Moves the stamp from :03 to :04, so the two runs can be told apart.
    clock_.advanceSeconds(1);
    log_.warning("second run");
    // The file is still open in the log here, so each line has to be flushed as it is written.
    EXPECT_EQ(readFile(file), "2026-03-09 07:05:04.042 [Warning] second run\n");
    std::filesystem::path previous = file;
    // += adds to the name without a separator, giving game.log.prev beside game.log.
    previous += ".prev";
    EXPECT_EQ(readFile(previous), "2026-03-09 07:05:03.042 [Log] first run\n");
    log_.closeFile();
    log_.info("after close");
    EXPECT_EQ(readFile(file), "2026-03-09 07:05:04.042 [Warning] second run\n");
}

TEST_F(LogFixture, OpenFileFailureNamesThePath) {
    test::TempFolder folder;
    std::ofstream(folder.path() / "plain-file") << "x";
    // A plain file cannot be a parent folder, so this fails whatever rights the test runs with.
    const std::filesystem::path impossible = folder.path() / "plain-file" / "log.txt";
    try {
        log_.openFile(impossible);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(impossible.string()), std::string::npos) << e.what();
    }
}

TEST_F(LogFixture, ListenerRemovingItselfOrAnotherDuringDelivery) {
    std::vector<std::string> calls;
    int selfId = 0;
    int laterId = 0;
    // The ids are captured by reference, because each is known only after addListener has
    // returned.
    selfId = log_.addListener([&](LogLevel, std::string_view m, std::string_view) {
        calls.push_back("self:" + std::string(m));
        log_.removeListener(selfId);
    });
    log_.addListener([&](LogLevel, std::string_view m, std::string_view) {
        calls.push_back("remover:" + std::string(m));
        log_.removeListener(laterId);
    });
    // In the list when "a" is sent, but removed before its turn, so it must not be called even for
    // that message.
    laterId = log_.addListener([&](LogLevel, std::string_view m, std::string_view) {
        calls.push_back("later:" + std::string(m));
    });
    log_.info("a");
    log_.info("b");
    // On "b" the remover removes an id that is already gone, which has to do no harm.
    EXPECT_EQ(calls, (std::vector<std::string>{"self:a", "remover:a", "remover:b"}));
}

TEST_F(LogFixture, ListenerAddedDuringDeliveryHearsFromTheNextMessage) {
    std::vector<std::string> calls;
    bool added = false;
    int removedBeforeItRan = 0;
    log_.addListener([&](LogLevel, std::string_view m, std::string_view) {
        calls.push_back("first:" + std::string(m));
        // Without this guard each message would add another listener.
        if (added) return;
        added = true;
        log_.addListener([&](LogLevel, std::string_view m2, std::string_view) {
            calls.push_back("new:" + std::string(m2));
        });
        // Added and removed within the same delivery, so it must be dropped from the waiting
        // additions and not turn up with "b".
        removedBeforeItRan = log_.addListener([&](LogLevel, std::string_view, std::string_view) {
            calls.push_back("never");
        });
        log_.removeListener(removedBeforeItRan);
    });
    log_.info("a");
    log_.info("b");
    EXPECT_EQ(calls, (std::vector<std::string>{"first:a", "first:b", "new:b"}));
}

TEST_F(LogFixture, ListenerMayLogItself) {
    std::vector<std::string> calls;
    log_.addListener([&](LogLevel level, std::string_view m, std::string_view) {
        calls.push_back(std::string(m));
        // Only errors are answered. The answer itself has level Log, which ends the recursion
        // after one step.
        if (level == LogLevel::Error) log_.info("noted: " + std::string(m));
    });
    log_.error("disk full");
    EXPECT_EQ(calls, (std::vector<std::string>{"disk full", "noted: disk full"}));
    // A search is used because the error's captured stack also stands on the console and its text
    // is not fixed.
    EXPECT_NE(console().find("[Log] noted: disk full"), std::string::npos);
}

TEST_F(LogFixture, AThrowingListenerLeavesTheListIntact) {
    std::vector<std::string> calls;
    const int thrower = log_.addListener([&](LogLevel, std::string_view m, std::string_view) {
        calls.push_back("thrower:" + std::string(m));
        throw std::runtime_error("listener failed");
    });
    // The exception passes through the log to the caller, so the log has to leave its delivering
    // state on the way out as well.
    EXPECT_THROW(log_.info("a"), std::runtime_error);
    // Changes made now must apply at once, as outside any delivery.
    log_.removeListener(thrower);
    log_.addListener([&](LogLevel, std::string_view m, std::string_view) { calls.push_back("new:" + std::string(m)); });
    log_.info("b");
    EXPECT_EQ(calls, (std::vector<std::string>{"thrower:a", "new:b"}));
}

TEST_F(LogFixture, RemovingUnknownOrRemovedIdsIsHarmless) {
    std::vector<Heard> heard;
    const int id = record(heard);
    // An id that was never given out; the real listener must stay and hear "one".
    log_.removeListener(id + 100);
    log_.info("one");
    log_.removeListener(id);
    log_.removeListener(id);
    log_.info("two");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].message, "one");
}

} // namespace
} // namespace eng

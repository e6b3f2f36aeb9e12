/*
 * Starts small shell scripts through HelperProcesses and checks how arguments go in and exit codes
 * come out. A started program stays in running() until a reap finds that it has ended and reports
 * it, with its tag, to the callback. Nothing blocks, so tests that need the result call reapAll
 * before they look at a script's output.
 */
#include "engine/device/helper_processes.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "tests/common/temp_folder.h"

namespace eng {
namespace {

// Collects exits until none is running; the bound only keeps a broken test from hanging.
std::vector<HelperProcesses::Exit> reapAll(HelperProcesses& helpers) {
    std::vector<HelperProcesses::Exit> exits;
    // At 5 ms a round the limit is about ten seconds.
    for (int i = 0; i < 2000 && !helpers.running().empty(); ++i) {
        helpers.reap([&](const HelperProcesses::Exit& e) { exits.push_back(e); });
        if (!helpers.running().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return exits;
}

std::string script(const test::TempFolder& folder, const std::string& name, const std::string& body) {
    const std::string path = (folder / name).string();
    test::writeBytes(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
    return path;
}

TEST(HelperProcesses, ArgumentsReachTheProgramAsTheyAreWithNoShellInBetween) {
    test::TempFolder folder;
    // The first argument names the output file; shift removes it, and the others are written there
    // one per line.
    const std::string echo =
        script(folder, "args", "out=\"$1\"; shift; for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out\"\n");
    const std::string out = (folder / "out.txt").string();
    const std::string marker = (folder / "touched").string();
    HelperProcesses helpers;
    // A shell would change each of these or act on it, and the first would create the marker file.
    ASSERT_TRUE(helpers.start({echo, out, "$(touch " + marker + ")", "a b", "';' && rm -rf", "`id`", "$HOME"}));
    reapAll(helpers);
    EXPECT_EQ(test::readBytes(out), "$(touch " + marker + ")\na b\n';' && rm -rf\n`id`\n$HOME\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(HelperProcesses, ExitCodesAreReportedOnceWithTheirTag) {
    test::TempFolder folder;
    HelperProcesses helpers;
    ASSERT_TRUE(helpers.start({script(folder, "three", "exit 3\n")}, 7));
    ASSERT_TRUE(helpers.start({script(folder, "zero", "exit 0\n")}, 8));
    auto exits = reapAll(helpers);
    ASSERT_EQ(exits.size(), 2u);
    // Programs may end in any order, so the tags decide which exit is which.
    std::sort(exits.begin(), exits.end(), [](auto& a, auto& b) { return a.tag < b.tag; });
    EXPECT_EQ(exits[0].code, 3);
    EXPECT_EQ(exits[1].code, 0);
    int more = 0;
    // An exit is handed out once; reaping again finds nothing.
    helpers.reap([&](const HelperProcesses::Exit&) { ++more; });
    EXPECT_EQ(more, 0);
}

TEST(HelperProcesses, AProgramThatRunsOnIsNotWaitedFor) {
    test::TempFolder folder;
    HelperProcesses helpers;
    auto pid = helpers.start({script(folder, "slow", "exec sleep 30\n")});
    ASSERT_TRUE(pid);
    // A null callback is allowed, and the call returns although the program still runs.
    helpers.reap(nullptr);
    EXPECT_EQ(helpers.running(), std::vector<pid_t>{*pid});
    kill(*pid, SIGKILL);
    auto exits = reapAll(helpers);
    ASSERT_EQ(exits.size(), 1u);
    // A program ended by a signal has no exit code of its own, so it gets 128 plus the signal
    // number as in a shell: 128 + 9 = 137.
    EXPECT_EQ(exits[0].code, 128 + SIGKILL);
}

TEST(HelperProcesses, AMissingProgramIsNotStartedAndSaysWhy) {
    HelperProcesses helpers;
    std::string error;
    // Reported by start itself, not as an exit code later on.
    EXPECT_FALSE(helpers.start({"/nonexistent/notify-send", "x"}, 0, &error));
    EXPECT_NE(error.find("/nonexistent/notify-send"), std::string::npos) << error;
    EXPECT_TRUE(helpers.running().empty());
}

TEST(HelperProcesses, FindProgramLooksOnThePathOnlyForBareNames) {
    test::TempFolder folder;
    const std::string plain = (folder / "plain").string();
    test::writeBytes(plain, "not executable");
    EXPECT_TRUE(HelperProcesses::findProgram("sh"));
    EXPECT_EQ(HelperProcesses::findProgram("/bin/sh"), std::optional<std::string>("/bin/sh"));
    // The file is there, but without the execute bit it does not count as a program.
    EXPECT_FALSE(HelperProcesses::findProgram(plain));
    EXPECT_FALSE(HelperProcesses::findProgram("no-such-program-anywhere"));
    EXPECT_FALSE(HelperProcesses::findProgram(""));
}

} // namespace
} // namespace eng

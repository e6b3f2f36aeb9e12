// A run of another program: its exit code and output, a crash by signal, a program that
// cannot start, and one that never ends killed at its deadline.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/common/temp_folder.h"
#include "tools/level_report/child_process.h"

namespace tools {
namespace {

TEST(ChildProcess, GivesTheExitCodeAndTheOutputFiles) {
    eng::test::TempFolder folder;
    const ChildExit exit = runChild({"/bin/sh", "-c", "echo report; echo trouble >&2; exit 3"},
                                    {folder / "out.txt", folder / "err.txt"}, 60.0);
    EXPECT_TRUE(exit.started);
    EXPECT_FALSE(exit.timedOut);
    EXPECT_EQ(exit.exitCode, 3);
    EXPECT_EQ(exit.signal, 0);
    EXPECT_TRUE(exit.exitedWith(3));
    EXPECT_EQ(eng::test::readBytes(folder / "out.txt"), "report\n");
    EXPECT_EQ(eng::test::readBytes(folder / "err.txt"), "trouble\n");
}

TEST(ChildProcess, ACrashIsTheSignalThatEndedIt) {
    const ChildExit exit = runChild({"/bin/sh", "-c", "kill -SEGV $$"}, {}, 60.0);
    EXPECT_TRUE(exit.started);
    EXPECT_EQ(exit.signal, SIGSEGV);
    EXPECT_FALSE(exit.timedOut);
    EXPECT_FALSE(exit.exitedWith(0));
}

TEST(ChildProcess, AProgramThatCannotStartIsNamed) {
    const ChildExit exit = runChild({"/nowhere/game", "--headless"}, {}, 60.0);
    EXPECT_FALSE(exit.started);
    EXPECT_NE(exit.error.find("cannot start /nowhere/game"), std::string::npos) << exit.error;
}

TEST(ChildProcess, OneThatNeverEndsIsKilledAtItsDeadline) {
    const ChildExit exit = runChild({"/bin/sleep", "600"}, {}, 0.3);
    EXPECT_TRUE(exit.started);
    EXPECT_TRUE(exit.timedOut);
    EXPECT_EQ(exit.signal, SIGKILL);
}

} // namespace
} // namespace tools

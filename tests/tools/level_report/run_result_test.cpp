// What a run came to, from the game's exit and report: the game's own outcomes, and a
// crash, a hang or an error recorded with why, never taken for a result.
#include <gtest/gtest.h>

#include <csignal>

#include "tools/level_report/run_result.h"

namespace tools {
namespace {

ChildExit exited(int code) {
    ChildExit e;
    e.started = true;
    e.exitCode = code;
    return e;
}

const char* kWinReport = R"({"outcome": "win", "score": 1240, "stars": 2, "shots": 37, "frames": 5000, "seconds": 83.5})";

TEST(RunResult, TakesTheGamesOutcomeAndNumbers) {
    const RunResult r = readRunResult(exited(0), kWinReport, "2026 [Log] started\n");
    EXPECT_EQ(r.outcome, "win");
    EXPECT_TRUE(r.isWin());
    EXPECT_EQ(r.shots, 37);
    EXPECT_DOUBLE_EQ(r.seconds, 83.5);
    EXPECT_EQ(r.score, 1240);
    EXPECT_EQ(r.stars, 2);
    EXPECT_EQ(r.note, "");
}

TEST(RunResult, ARunWithoutAGameOutcomeSaysWhy) {
    ChildExit notStarted;
    notStarted.error = "cannot start /nowhere/game: No such file or directory";
    ChildExit hung = exited(-1);
    hung.timedOut = true;
    hung.signal = SIGKILL;
    ChildExit crashed = exited(-1);
    crashed.signal = SIGSEGV;
    struct Case {
        ChildExit exit;
        const char* report;
        const char* log;
        const char* outcome;
        const char* note;
    };
    const Case cases[] = {
        {notStarted, "", "", "error", "cannot start /nowhere/game"},
        {hung, kWinReport, "", "hang", "killed at the deadline"},
        {crashed, "", "[Log] frame 12\nSIGSEGV in BallControl::update\n\n", "crash",
         "ended by signal 11 (Segmentation fault): SIGSEGV in BallControl::update"},
        {exited(1), "", "[Log] loading\nLevel 3: levels/map_9.json: no such map\n", "error",
         "exit code 1: Level 3: levels/map_9.json: no such map"},
        // The reminders logged on the way out and a backtrace are not the reason.
        {exited(1), "",
         "2026-12-25 02:39:07.746 [Error] map_3.json: is not valid JSON\n"
         "/build/game(main+0x10a3) [0x55c4dd4c7723]\n"
         "Level 3: This level's map cannot be played: map_3.json: is not valid JSON\r\n"
         "2026-12-25 02:39:07.749 [Log] reminder: Come back warriors!\n\n",
         "error", "exit code 1: Level 3: This level's map cannot be played: map_3.json: is not valid JSON"},
        {crashed, "", "2026-12-25 02:39:07.746 [Error] SIGSEGV\n/build/game(+0x9b007) [0x55c4dd4a7007]\n", "crash",
         "ended by signal 11 (Segmentation fault): 2026-12-25 02:39:07.746 [Error] SIGSEGV"},
        // Progress the disk refused fails the run even with a report written.
        {exited(1), kWinReport, "The progress of this run could not be saved: disk full", "error",
         "exit code 1: The progress of this run could not be saved: disk full"},
        {exited(0), "{\"outcome\": \"win\"", "", "error", "the game's report cannot be read"},
        {exited(0), "{\"outcome\": \"win\", \"shots\": \"many\"}", "", "error", "the game's report cannot be read"},
        {exited(0), "", "", "error", "the game's report cannot be read"},
    };
    for (const Case& c : cases) {
        const RunResult r = readRunResult(c.exit, c.report, c.log);
        EXPECT_EQ(r.outcome, c.outcome) << c.note;
        EXPECT_EQ(r.note.rfind(c.note, 0), 0u) << r.note;
        EXPECT_FALSE(r.isWin());
        EXPECT_EQ(r.shots, 0);
    }
}

} // namespace
} // namespace tools

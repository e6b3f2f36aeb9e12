// Plays the report's runs: each one a headless game of its own (a child process with a
// fresh data folder, the bot playing, a limit of played seconds and a deadline of real
// time), several at once across the machine's cores.
//
//   RunnerOptions options{.game = "build/game", .workDir = "out/runs", .jobs = 8};
//   std::vector<RunResult> results = runReport(runs, options);
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/level_report/level_runs.h"
#include "tools/level_report/run_result.h"

namespace tools {

struct RunnerOptions {
    std::filesystem::path game;    // the game's binary
    std::filesystem::path assets;  // handed on as --assets; empty: the game's own
    std::filesystem::path workDir; // data folders and reports while they run
    std::filesystem::path logDir;  // the logs of runs that crashed, hung or failed are kept here
    int jobs = 1;                  // runs at once
    double playSeconds = 600.0;    // the game's --seconds
    double deadlineSeconds = 300.0; // real time before a run counts as hung
    // Seeds of one level one after another, the rest skipped once one wins.
    bool untilWon = false;
    // Told of each finished run, one at a time, with the count finished so far.
    std::function<void(const LevelRun&, const RunResult&, size_t finished)> onResult;
};

constexpr const char* kSkipped = "skipped"; // the outcome of a seed not played after a win

// The game's command line for one run.
std::vector<std::string> gameArguments(const LevelRun& run, const RunnerOptions& options,
                                       const std::filesystem::path& dataDir, const std::filesystem::path& reportFile);

// One result per run, in the runs' order. Throws std::runtime_error when the work
// folder cannot be made.
std::vector<RunResult> runReport(const std::vector<LevelRun>& runs, const RunnerOptions& options);

} // namespace tools

// What one run of the level report came to, read from the game's exit and its report:
// the level's outcome with its shots, time, score and stars, or why there is none (the
// game crashed, hung past its deadline, stopped with an error or wrote no report).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "tools/level_report/child_process.h"

namespace tools {

struct RunResult {
    // The game's: win, lose, endless, playing (its time ran out); the report's own:
    // crash, hang, error.
    std::string outcome;
    int shots = 0;
    double seconds = 0.0; // played (simulated) seconds
    int score = 0;
    int stars = 0;
    std::string note; // why a run has no outcome of the game's: one line

    bool isWin() const { return outcome == "win"; }
};

// The result from the parsed text of the game's report (JSON) and of its log (stderr).
RunResult readRunResult(const ChildExit& exit, std::string_view reportText, std::string_view logText);

// The same with the report and the log read from their files (a missing file reads empty).
RunResult readRunFiles(const ChildExit& exit, const std::filesystem::path& reportFile,
                       const std::filesystem::path& logFile);

} // namespace tools

// The report's numbers per level and per chapter, from its runs: how often the bot won
// and the median shots its wins took, which the chart draws and the console prints.
#pragma once

#include <string>
#include <vector>

#include "tools/level_report/level_runs.h"
#include "tools/level_report/run_result.h"

namespace tools {

struct LevelSummary {
    LevelRun level;     // its first run (the seed is that run's)
    int runs = 0;
    int wins = 0;       // an endless scene's "win": a run that lit all five stars
    int failures = 0;   // crashes, hangs and errors
    double medianShots = 0.0; // of the wins (endless: of every finished run); 0 without any
    int minShots = 0, maxShots = 0;

    double winRate() const { return runs ? double(wins) / runs : 0.0; }
};

struct ChapterSummary {
    int chapter = 0;       // 1-based
    int runs = 0, wins = 0;
    double medianShots = 0.0; // of its won levels' median shots
    std::vector<int> neverWon; // its levels the bot lost with every seed

    double winRate() const { return runs ? double(wins) / runs : 0.0; }
};

constexpr int kEndlessStars = 5;
constexpr int kLevelsPerChapter = 40;

// `runs` and `results` side by side; the seeds of a level next to each other, as planned.
std::vector<LevelSummary> summariseLevels(const std::vector<LevelRun>& runs, const std::vector<RunResult>& results);

// Chapter levels only, by chapter of 40.
std::vector<ChapterSummary> summariseChapters(const std::vector<LevelSummary>& levels);

double median(std::vector<int> values); // 0 for none

} // namespace tools

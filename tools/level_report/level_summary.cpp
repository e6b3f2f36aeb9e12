/*
 * Folds runs and their results into one summary per scene, then those summaries into chapters.
 * summariseLevels walks both lists by index and starts a new summary whenever the scene name
 * changes, so the runs of a scene must be adjacent. summariseChapters takes its output, leaves the
 * endless scenes out and works from each level's median.
 */
#include "tools/level_report/level_summary.h"

#include <algorithm>

namespace tools {

namespace {

// An endless run needs both the "endless" outcome and the stars: one cut off while still playing
// does not count, however many it has lit.
bool counts(const LevelRun& run, const RunResult& result) {
    return run.endless ? result.outcome == "endless" && result.stars >= kEndlessStars : result.isWin();
}

bool failed(const RunResult& result) {
    return result.outcome == "crash" || result.outcome == "hang" || result.outcome == "error";
}

} // namespace

double median(std::vector<int> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // An even count averages the two middle values: {4, 7, 9, 20} gives 8, while {4, 7, 9} gives
    // 7.
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}

std::vector<LevelSummary> summariseLevels(const std::vector<LevelRun>& runs, const std::vector<RunResult>& results) {
    std::vector<LevelSummary> levels;
    std::vector<int> shots;
    // Finishes the open summary from the shots gathered for it and empties the list for the next.
    // It has to run before a new summary is pushed, and once more after the loop for the last one.
    auto close = [&] {
        if (levels.empty()) return;
        LevelSummary& s = levels.back();
        s.medianShots = median(shots);
        if (!shots.empty()) {
            s.minShots = *std::min_element(shots.begin(), shots.end());
            s.maxShots = *std::max_element(shots.begin(), shots.end());
        }
        shots.clear();
    };
    for (size_t i = 0; i < runs.size() && i < results.size(); ++i) {
        const LevelRun& run = runs[i];
        const RunResult& result = results[i];
        if (levels.empty() || levels.back().level.scene != run.scene) {
            close();
            levels.push_back(LevelSummary{run});
        }
        LevelSummary& s = levels.back();
        ++s.runs;
        if (counts(run, result)) ++s.wins;
        if (failed(result)) ++s.failures;
        // An endless run never wins: its length is the shots to its end.
        if (run.endless ? result.outcome == "endless" : result.isWin()) shots.push_back(result.shots);
    }
    close();
    return levels;
}

std::vector<ChapterSummary> summariseChapters(const std::vector<LevelSummary>& levels) {
    std::vector<ChapterSummary> chapters;
    // shots[i] belongs to chapters[i], so both grow together. It holds level medians rounded to
    // whole shots, 12.5 becoming 13.
    std::vector<std::vector<int>> shots;
    for (const LevelSummary& level : levels) {
        if (level.level.endless) continue;
        // Level 40 gives 39 / 40 + 1 = 1 and level 41 gives 40 / 40 + 1 = 2.
        const int chapter = (level.level.level - 1) / kLevelsPerChapter + 1;
        auto found = std::find_if(chapters.begin(), chapters.end(),
                                  [chapter](const ChapterSummary& c) { return c.chapter == chapter; });
        if (found == chapters.end()) {
            chapters.push_back(ChapterSummary{chapter});
            shots.emplace_back();
            found = chapters.end() - 1;
        }
        found->runs += level.runs;
        found->wins += level.wins;
        if (level.wins == 0) found->neverWon.push_back(level.level.level);
        // The level's median stands for it, so a level with more wins weighs no more.
        if (level.wins > 0) shots[size_t(found - chapters.begin())].push_back(int(level.medianShots + 0.5));
    }
    // The medians are filled in before the sort, because shots keeps the order in which the
    // chapters were first met.
    for (size_t i = 0; i < chapters.size(); ++i) chapters[i].medianShots = median(shots[i]);
    std::sort(chapters.begin(), chapters.end(),
              [](const ChapterSummary& a, const ChapterSummary& b) { return a.chapter < b.chapter; });
    return chapters;
}

} // namespace tools

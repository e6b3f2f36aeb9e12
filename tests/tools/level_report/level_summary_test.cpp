// The numbers the chart and the console show: per level the wins and the median shots of
// the wins, per chapter the win rate and the levels never won.
#include <gtest/gtest.h>

#include "tools/level_report/level_summary.h"

namespace tools {
namespace {

// Seconds and score are fixed because no test here checks them; only outcome, shots and stars
// vary.
RunResult result(const char* outcome, int shots, int stars = 1) { return {outcome, shots, 60.0, 500, stars, ""}; }

LevelRun chapterRun(int level, int seed) { return {"Level " + std::to_string(level), level, false, "map_1", "aim", seed}; }

TEST(Median, OfOddEvenAndNoValues) {
    EXPECT_DOUBLE_EQ(median({7, 1, 4}), 4.0);
    // The values come unsorted and even in number: in order they are 2, 4, 8, 10, and the middle
    // pair averages to 6.
    EXPECT_DOUBLE_EQ(median({10, 2, 4, 8}), 6.0);
    EXPECT_DOUBLE_EQ(median({}), 0.0);
}

TEST(LevelSummary, CountsWinsAndTakesTheShotsOfTheWinsOnly) {
    const std::vector<LevelRun> runs{chapterRun(1, 1), chapterRun(1, 2), chapterRun(1, 3),
                                     chapterRun(2, 1), chapterRun(2, 2)};
    // Results match runs by index. The lost run's 90 shots must stay out of level 1's figures:
    // with it the median would be 40 instead of 35 and the maximum 90. For level 2 the crash
    // counts as a failure, the loss does not.
    const std::vector<RunResult> results{result("win", 30), result("lose", 90), result("win", 40),
                                         result("crash", 0), result("lose", 70)};
    const std::vector<LevelSummary> levels = summariseLevels(runs, results);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].runs, 3);
    EXPECT_EQ(levels[0].wins, 2);
    EXPECT_DOUBLE_EQ(levels[0].winRate(), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(levels[0].medianShots, 35.0);
    EXPECT_EQ(levels[0].minShots, 30);
    EXPECT_EQ(levels[0].maxShots, 40);
    EXPECT_EQ(levels[1].wins, 0);
    EXPECT_EQ(levels[1].failures, 1);
    EXPECT_DOUBLE_EQ(levels[1].medianShots, 0.0);
}

TEST(LevelSummary, AnEndlessSceneCountsItsRunsThatLitEveryStar) {
    const LevelRun endless{"EndlessLevel 4", 4, true, "map_4", "endless", 1};
    const std::vector<LevelRun> runs{endless, endless, endless};
    // Five stars make the one win, and three do not. The hang is a failure whose 0 shots must be
    // left out: counted, they would pull the median from 400 down to 300.
    const std::vector<RunResult> results{result("endless", 500, 5), result("endless", 300, 3), result("hang", 0, 0)};
    const std::vector<LevelSummary> levels = summariseLevels(runs, results);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].wins, 1);
    EXPECT_EQ(levels[0].failures, 1);
    EXPECT_DOUBLE_EQ(levels[0].medianShots, 400.0); // both finished runs
}

TEST(ChapterSummary, NamesTheLevelsNeverWonByChapter) {
    std::vector<LevelRun> runs;
    std::vector<RunResult> results;
    // Levels 1 and 40 (chapter 1) and 41 and 45 (chapter 2), two seeds each.
    const std::pair<int, std::pair<const char*, const char*>> plays[] = {
        {1, {"win", "win"}}, {40, {"lose", "lose"}}, {41, {"win", "lose"}}, {45, {"error", "lose"}}};
    for (const auto& [level, outcomes] : plays) {
        runs.push_back(chapterRun(level, 1));
        runs.push_back(chapterRun(level, 2));
        results.push_back(result(outcomes.first, 20 + level));
        results.push_back(result(outcomes.second, 20 + level));
    }
    // This scene also carries number 1, so it must be kept out of chapter 1 by its endless flag.
    // Counted there, it would lower the win rate from 2 of 4 to 2 of 5.
    runs.push_back({"EndlessLevel 1", 1, true, "map_1", "endless", 1});
    results.push_back(result("endless", 100, 2));
    const std::vector<ChapterSummary> chapters = summariseChapters(summariseLevels(runs, results));
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(chapters[0].chapter, 1);
    EXPECT_DOUBLE_EQ(chapters[0].winRate(), 0.5);
    EXPECT_EQ(chapters[0].neverWon, std::vector<int>{40});
    // Level 1's two wins took 20 + 1 shots each; level 40's losses at 60 shots do not count.
    EXPECT_DOUBLE_EQ(chapters[0].medianShots, 21.0);
    EXPECT_EQ(chapters[1].chapter, 2);
    // One win in four runs: level 45's error stays in the divisor. Level 41 lost a seed but won
    // the other, so it is not listed below as never won.
    EXPECT_DOUBLE_EQ(chapters[1].winRate(), 0.25);
    EXPECT_EQ(chapters[1].neverWon, std::vector<int>{45});
}

} // namespace
} // namespace tools

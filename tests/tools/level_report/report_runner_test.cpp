// Runs played side by side by a stand-in for the game (a shell script answering by
// level and seed): each result lands at its run, a crash or a hang costs only its run and
// keeps its log, and played until won skips the seeds after a win.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "tests/common/temp_folder.h"
#include "tools/level_report/report_runner.h"

namespace tools {
namespace {

// "$3" is the scene, "$6" the seed and "$12" the report file, as gameArguments puts them.
const char* kStandIn = R"(#!/bin/sh
scene="$3"; seed="$6"; dump="${12}"
case "$scene/$seed" in
  "Level 2/1") echo "the bot broke" >&2; kill -SEGV $$ ;;
  "Level 3/"*) sleep 600 ;;
  "Level 4/"*) echo "Level 4: levels/map_99.json: no such map" >&2; exit 1 ;;
  "Level 5/1") outcome=lose ;;
  *) outcome=win ;;
esac
echo "{\"outcome\": \"$outcome\", \"score\": 100, \"stars\": 1, \"shots\": $seed, \"seconds\": 12.5}" > "$dump"
)";

class StandInGame : public testing::Test {
protected:
    eng::test::TempFolder folder;
    RunnerOptions options;

    void SetUp() override {
        options.game = folder / "game";
        eng::test::writeBytes(options.game, kStandIn);
        chmod(options.game.c_str(), 0755);
        options.workDir = folder / "runs";
        options.logDir = folder / "logs";
        options.jobs = 4;
        options.deadlineSeconds = 2.0;
    }

    static std::vector<LevelRun> runsOf(const std::vector<int>& levels, int seeds) {
        std::vector<LevelRun> runs;
        for (int level : levels) {
            for (int seed = 1; seed <= seeds; ++seed) {
                runs.push_back({"Level " + std::to_string(level), level, false, "map_1", "aim", seed});
            }
        }
        return runs;
    }
};

TEST_F(StandInGame, EveryRunGetsItsOwnResultAndFailuresKeepTheirLogs) {
    const std::vector<LevelRun> runs = runsOf({1, 2, 3, 4, 5}, 2);
    size_t told = 0;
    options.onResult = [&](const LevelRun&, const RunResult&, size_t finished) { told = std::max(told, finished); };
    const std::vector<RunResult> results = runReport(runs, options);
    ASSERT_EQ(results.size(), runs.size());
    EXPECT_EQ(told, runs.size());
    const char* expected[] = {"win", "win", "crash", "win", "hang", "hang", "error", "error", "lose", "win"};
    for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(results[i].outcome, expected[i]) << runs[i].scene << " " << i;
    EXPECT_EQ(results[1].shots, 2); // seed 2's own report
    EXPECT_NE(results[6].note.find("map_99.json"), std::string::npos) << results[6].note;
    for (const char* log : {"Level-2-seed-1.log", "Level-3-seed-1.log", "Level-4-seed-2.log"}) {
        EXPECT_TRUE(std::filesystem::exists(options.logDir / log)) << log;
    }
    EXPECT_FALSE(std::filesystem::exists(options.logDir / "Level-1-seed-1.log"));
    // Nothing of a run is left behind in the work folder.
    EXPECT_TRUE(std::filesystem::is_empty(options.workDir));
}

TEST_F(StandInGame, UntilWonStopsALevelsSeedsAtItsFirstWin) {
    options.untilWon = true;
    const std::vector<LevelRun> runs = runsOf({1, 5, 2}, 3);
    const std::vector<RunResult> results = runReport(runs, options);
    const char* expected[] = {"win", kSkipped, kSkipped, "lose", "win", kSkipped, "crash", "win", kSkipped};
    for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(results[i].outcome, expected[i]) << runs[i].scene << " " << i;
}

TEST(GameArguments, PlayTheSceneHeadlessWithTheBotInItsOwnDataFolder) {
    RunnerOptions options;
    options.game = "/build/game";
    options.assets = "/src/assets";
    options.playSeconds = 300;
    const LevelRun run{"EndlessLevel 3", 3, true, "map_3", "endless", 2};
    const std::vector<std::string> args = gameArguments(run, options, "/tmp/d", "/tmp/r.json");
    const std::vector<std::string> expected{"/build/game", "--headless", "--scene", "EndlessLevel 3", "--autoplay",
                                            "--seed", "2", "--seconds", "300", "--data-dir", "/tmp/d", "--dump",
                                            "/tmp/r.json", "--assets", "/src/assets"};
    EXPECT_EQ(args, expected);
}

} // namespace
} // namespace tools

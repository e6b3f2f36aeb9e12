// Proof that every level can be won, and the difficulty curve: the bot plays every
// chapter level and endless scene headless with a few seeds, several games at once,
// and the report is written as a CSV of the runs and a PNG chart of shots and win rate.
//
//   level_report --out level_report -j 8        # the whole game, three seeds each
//   level_report --levels 1-40 --endless none   # chapter 1 only
// Exit code 0 when every chapter level played was won with at least one seed and no run
// crashed, hung or failed; 1 otherwise (they are named); 2 for a bad option or a report
// that cannot be made.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>

#include "engine/assets/asset_root.h"
#include "game/data/game_data.h"
#include "tools/level_report/difficulty_chart.h"
#include "tools/level_report/level_runs.h"
#include "tools/level_report/level_summary.h"
#include "tools/level_report/report_csv.h"
#include "tools/level_report/report_runner.h"

namespace {

// Finds the game from where this tool itself lies: a tool at build/tools/level_report gives
// build/game, whatever the current folder is. If the link cannot be read, it falls back to "game"
// in the current folder; main checks that the file exists before starting anything.
std::filesystem::path gameBesideTools() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("game") : exe.parent_path().parent_path() / "game";
}

// Adding 0.5 before the cut to int rounds to the nearest whole percent for shares of zero and up:
// 2 wins of 3 is 66.67 + 0.5 = 67.17, shown as 67%.
std::string percent(double share) { return std::to_string(int(share * 100.0 + 0.5)) + "%"; }

// Joins the numbers with commas, so 40 and 80 become "40, 80". An empty list reads "none", which
// keeps the last column of the chapter table filled.
std::string levelList(const std::vector<int>& levels) {
    std::string s;
    for (int n : levels) s += (s.empty() ? "" : ", ") + std::to_string(n);
    return s.empty() ? "none" : s;
}

} // namespace

// Options are parsed first, then everything that can be refused is checked, and only then are old
// logs deleted and games started. The results are filtered, written as CSV and chart, and summed
// up on stdout, and the same summaries decide the exit code.
int main(int argc, char** argv) {
    CLI::App cli{"Plays every level with the bot and writes the level report (CSV and chart)"};
    std::filesystem::path game = gameBesideTools();
    std::filesystem::path assetsOption;
    std::filesystem::path out = "level_report";
    // hardware_concurrency may return 0 when the number of cores is unknown, and the runner needs
    // at least one job.
    int jobs = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    std::string levelsText = "all", endlessText = "all";
    tools::ReportPlan plan;
    tools::RunnerOptions runner;
    cli.add_option("--game", game, "the game's binary (default: the one beside this tool's folder)");
    cli.add_option("--assets", assetsOption, "the game's asset folder (default: found as the game finds it)");
    cli.add_option("--out", out, "folder of the report: level_report.csv, difficulty.png, logs/");
    cli.add_option("-j,--jobs", jobs, "games played at once (default: the machine's cores)")->check(CLI::Range(1, 256));
    cli.add_option("--seeds", plan.seeds, "seeds per level")->check(CLI::Range(1, 100));
    cli.add_option("--first-seed", plan.firstSeed, "the first seed");
    cli.add_option("--levels", levelsText, "chapter levels: all, none, or a list like 1-40,80");
    cli.add_option("--endless", endlessText, "endless scenes: all, none, or a list like 1-3");
    cli.add_option("--seconds", runner.playSeconds, "played seconds before a run stops as still playing")
        ->check(CLI::Range(1.0, 3600.0));
    cli.add_option("--timeout", runner.deadlineSeconds, "real seconds before a run counts as hung")
        ->check(CLI::Range(1.0, 86400.0));
    cli.add_flag("--until-won", runner.untilWon, "play a level's seeds in turn only until one wins");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Asking for help also arrives here as a ParseError, but cli.exit returns 0 for it. Every
        // other code of the library is turned into 2, so that 1 keeps its meaning of a level not
        // won or a run that failed.
        return cli.exit(e) == 0 ? 0 : 2;
    }

    try {
        const eng::AssetRoot assets = eng::AssetRoot::find(eng::AssetRootSearch::fromEnvironment(assetsOption.string()));
        eng::AssetRoot::global() = assets;
        const game::GameData data(assets);
        const int chapterCount = static_cast<int>(data.levelData.size());
        const int endlessCount = static_cast<int>(data.levelEndlessData.size());
        // "all" is spelled out as a range, so 120 levels become "1-120" and both forms go through
        // the same parser. The option's name is passed along with the count.
        auto list = [](const std::string& text, int count, const char* option) {
            return text == "all" ? tools::parseNumberList("1-" + std::to_string(count), count, option)
                                 : tools::parseNumberList(text, count, option);
        };
        plan.levels = list(levelsText, chapterCount, "--levels");
        plan.endless = list(endlessText, endlessCount, "--endless");
        std::vector<tools::LevelRun> runs = tools::planRuns(plan, data, assets);
        // This stands before the log folder is cleared, so a missing binary ends the tool with the
        // logs of the previous report still in place.
        if (!std::filesystem::is_regular_file(game)) {
            std::cerr << "level_report: there is no game at " << game.string() << " (build it, or name it with --game)\n";
            return 2;
        }

        runner.game = game;
        runner.assets = assets.folder();
        runner.workDir = out / "runs";
        runner.logDir = out / "logs";
        runner.jobs = jobs;
        // The total is copied into the callback, which therefore does not depend on the list of
        // runs. Progress goes to stderr and the summary to stdout, so either can be redirected
        // without the other.
        runner.onResult = [total = runs.size()](const tools::LevelRun& run, const tools::RunResult& r, size_t done) {
            std::fprintf(stderr, "[%zu/%zu] %s seed %d: %s, %d shots, %.0f s%s%s\n", done, total, run.scene.c_str(),
                         run.seed, r.outcome.c_str(), r.shots, r.seconds, r.note.empty() ? "" : ": ", r.note.c_str());
        };
        std::error_code ec;
        std::filesystem::remove_all(runner.logDir, ec); // logs of an earlier report would mislead
        std::vector<tools::RunResult> results = tools::runReport(runs, runner);
        // The work folder is removed once all runs are back. Its error code is ignored: a leftover
        // folder does not spoil the report.
        std::filesystem::remove_all(runner.workDir, ec);
        // With an error code, is_empty answers false for a folder that does not exist, so only an
        // existing folder without logs is removed.
        if (std::filesystem::is_empty(runner.logDir, ec)) std::filesystem::remove(runner.logDir, ec);

        // Seeds not played after a win have nothing to say.
        std::vector<tools::LevelRun> playedRuns;
        std::vector<tools::RunResult> played;
        // results[i] belongs to runs[i], so both lists are filtered together and stay parallel for
        // the CSV and the summaries. With three seeds and a win on the first, the two skipped ones
        // are dropped and the level counts as one run, not three.
        for (size_t i = 0; i < runs.size(); ++i) {
            if (results[i].outcome == tools::kSkipped) continue;
            playedRuns.push_back(runs[i]);
            played.push_back(results[i]);
        }
        // The CSV is written before the chart is drawn, so the figures are already on disk if
        // drawing throws.
        tools::writeTextFile(out / "level_report.csv", tools::reportCsv(playedRuns, played));
        const std::vector<tools::LevelSummary> levels = tools::summariseLevels(playedRuns, played);
        tools::ChartSetup chart;
        chart.seeds = plan.seeds;
        tools::drawDifficultyChart(levels, chart, out / "difficulty.png");

        // Gathered over all chapters while the table is printed; a single entry is enough to make
        // the exit code 1.
        std::vector<int> neverWon;
        std::printf("chapter  win rate  median shots  never won\n");
        for (const tools::ChapterSummary& c : tools::summariseChapters(levels)) {
            std::printf("%7d  %8s  %12.0f  %s\n", c.chapter, percent(c.winRate()).c_str(), c.medianShots,
                        levelList(c.neverWon).c_str());
            neverWon.insert(neverWon.end(), c.neverWon.begin(), c.neverWon.end());
        }
        for (const tools::LevelSummary& s : levels) {
            if (!s.level.endless) continue;
            std::printf("%s: five stars in %d of %d runs, median %.0f shots\n", s.level.scene.c_str(), s.wins, s.runs,
                        s.medianShots);
        }
        int failures = 0;
        // Failures are summed over chapter levels and endless scenes alike, so a crash in an
        // endless scene also fails the report, while a scene without five stars does not.
        for (const tools::LevelSummary& s : levels) failures += s.failures;
        std::printf("wrote %s and %s (%zu runs)\n", (out / "level_report.csv").string().c_str(),
                    (out / "difficulty.png").string().c_str(), played.size());
        if (failures) {
            std::printf("%d runs crashed, hung or failed; their logs are in %s\n", failures,
                        runner.logDir.string().c_str());
        }
        if (!neverWon.empty()) {
            std::printf("levels the bot never won: %s\n", levelList(neverWon).c_str());
        }
        return neverWon.empty() && failures == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "level_report: " << e.what() << "\n";
        return 2;
    }
}

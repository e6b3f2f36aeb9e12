/*
 * Plays the planned runs as child processes on a pool of threads and gathers one result per run.
 * groups cuts the runs into spans, and each worker takes the next span from a shared counter and
 * plays it in order through playOne, which starts the game, reads its files and cleans up. Workers
 * share the result list, where each writes only its own spans' elements, and a mutex guards the
 * finished count and the callback.
 */
#include "tools/level_report/report_runner.h"

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "tools/level_report/child_process.h"

namespace tools {

namespace {

// Runs sharing a scene (its seeds) stay together, so `untilWon` can stop after a win.
std::vector<std::pair<size_t, size_t>> groups(const std::vector<LevelRun>& runs, bool bySeed) {
    std::vector<std::pair<size_t, size_t>> spans;
    for (size_t i = 0; i < runs.size(); ++i) {
        // Only the previous span is compared, so the runs of a scene must be adjacent. Scenes A,
        // A, B give {0,2} and {2,3}; by seed they give {0,1}, {1,2} and {2,3}.
        if (!bySeed && !spans.empty() && runs[spans.back().first].scene == runs[i].scene) {
            spans.back().second = i + 1;
        } else {
            spans.push_back({i, i + 1});
        }
    }
    return spans;
}

// Names the files of one run: "Level 12" with seed 3 becomes "Level-12-seed-3". Runs playing at
// the same time must differ in scene or seed, or they would share a data folder.
std::string fileStem(const LevelRun& run) {
    std::string stem = run.scene + "-seed-" + std::to_string(run.seed);
    std::replace(stem.begin(), stem.end(), ' ', '-');
    return stem;
}

bool gameOutcome(const RunResult& result) {
    return result.outcome != "crash" && result.outcome != "hang" && result.outcome != "error";
}

} // namespace

std::vector<std::string> gameArguments(const LevelRun& run, const RunnerOptions& options,
                                       const std::filesystem::path& dataDir, const std::filesystem::path& reportFile) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", options.playSeconds);
    std::vector<std::string> args{options.game.string(), "--headless", "--scene", run.scene, "--autoplay",
                                  "--seed", std::to_string(run.seed), "--seconds", seconds,
                                  "--data-dir", dataDir.string(), "--dump", reportFile.string()};
    if (!options.assets.empty()) args.insert(args.end(), {"--assets", options.assets.string()});
    return args;
}

std::vector<RunResult> runReport(const std::vector<LevelRun>& runs, const RunnerOptions& options) {
    std::error_code ec;
    std::filesystem::create_directories(options.workDir, ec);
    if (ec) throw std::runtime_error("cannot make the work folder " + options.workDir.string() + ": " + ec.message());
    if (!options.logDir.empty()) {
        std::filesystem::create_directories(options.logDir, ec);
        if (ec) throw std::runtime_error("cannot make the log folder " + options.logDir.string() + ": " + ec.message());
    }

    // Sized once, before the threads start: the list never reallocates, so workers can write
    // different elements without a lock.
    std::vector<RunResult> results(runs.size());
    const std::vector<std::pair<size_t, size_t>> spans = groups(runs, !options.untilWon);
    std::atomic<size_t> nextSpan{0};
    std::mutex told;
    size_t finished = 0;

    auto playOne = [&](size_t i) {
        const LevelRun& run = runs[i];
        const std::string stem = fileStem(run);
        const std::filesystem::path dataDir = options.workDir / (stem + "-data");
        const std::filesystem::path reportFile = options.workDir / (stem + ".json");
        const std::filesystem::path logFile = options.workDir / (stem + ".log");
        std::error_code ignored;
        // The game must start with a fresh data folder, or saved progress could change the run.
        std::filesystem::remove_all(dataDir, ignored); // a run of an earlier report left behind
        const ChildExit exit = runChild(gameArguments(run, options, dataDir, reportFile), {{}, logFile},
                                        options.deadlineSeconds);
        results[i] = readRunFiles(exit, reportFile, logFile);
        // The log has to be moved before the clean-up below deletes it from the work folder.
        if (!gameOutcome(results[i]) && !options.logDir.empty()) {
            std::filesystem::rename(logFile, options.logDir / (stem + ".log"), ignored);
        }
        std::filesystem::remove_all(dataDir, ignored);
        std::filesystem::remove(reportFile, ignored);
        std::filesystem::remove(logFile, ignored);
        // Held through the callback, so calls never overlap and the count rises by one each time.
        // A slow callback makes other finishing workers wait.
        const std::lock_guard lock(told);
        ++finished;
        if (options.onResult) options.onResult(run, results[i], finished);
    };

    auto worker = [&] {
        // The atomic increment hands each span to exactly one worker, and a worker ends when the
        // counter passes the last span.
        for (size_t s = nextSpan++; s < spans.size(); s = nextSpan++) {
            bool won = false;
            for (size_t i = spans[s].first; i < spans[s].second; ++i) {
                // Skipped seeds keep their place in the results but are neither counted as
                // finished nor reported to onResult.
                if (won) {
                    results[i].outcome = kSkipped;
                    continue;
                }
                playOne(i);
                won = results[i].isWin();
            }
        }
    };
    std::vector<std::thread> workers;
    // More threads than spans would have nothing to do: 8 jobs for 3 spans start 3. With no spans,
    // one worker starts and ends at once.
    const int count = std::clamp(options.jobs, 1, std::max(1, static_cast<int>(spans.size())));
    for (int w = 0; w < count; ++w) workers.emplace_back(worker);
    for (std::thread& t : workers) t.join();
    return results;
}

} // namespace tools

// Cost of the game's saves on the file store as configured for play (WAL, full sync,
// no automatic checkpoints): one save of ten mixed keys, and the checkpoint a scene
// change runs. Each operation is timed on its own; median and p99 are reported in µs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A store in a fresh folder beside the system's temporary files, removed afterwards.
class BenchStore {
public:
    BenchStore()
        : folder_(fs::temp_directory_path() / ("store-bench-" + std::to_string(::getpid()))),
          store_(folder_ / "save.db") {}
    ~BenchStore() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    eng::SqliteStore& store() { return store_; }

private:
    fs::path folder_;
    eng::SqliteStore store_;
};

// What the game writes when a level ends: progress, settings and names.
void saveTenKeys(eng::KeyValueStore& store, int round) {
    auto save = store.begin();
    save.setInt("coins", 1000 + round);
    save.setInt("level", round % 200);
    save.setInt("stars.level42", round % 4);
    save.setInt("lives", 5);
    save.setFloat("musicVolume", 0.8f);
    save.setFloat("soundVolume", 0.6f);
    save.setFloat("bestTime.level42", 93.25f + static_cast<float>(round % 7));
    save.setString("playerName", "Ada");
    save.setString("lastScene", round % 2 ? "map" : "level");
    save.setString("unlockedBalls", "red,green,blue,yellow,purple");
    save.commit();
}

double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void reportPercentiles(benchmark::State& state, std::vector<double>& samples) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) { return samples[static_cast<size_t>(q * static_cast<double>(samples.size() - 1))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = samples.back();
}

// Saves between checkpoints: a generous scene's worth, so the journal grows as in play.
constexpr int kSavesPerScene = 50;

void BM_SaveTenKeys(benchmark::State& state) {
    BenchStore bench;
    eng::SqliteStore& store = bench.store();
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(state.max_iterations));
    int round = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        saveTenKeys(store, round);
        samples.push_back(microsSince(start));
        if (++round % kSavesPerScene == 0) {
            state.PauseTiming();
            store.checkpoint();
            state.ResumeTiming();
        }
    }
    reportPercentiles(state, samples);
}
BENCHMARK(BM_SaveTenKeys)->Iterations(5000)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_CheckpointAfterAScene(benchmark::State& state) {
    BenchStore bench;
    eng::SqliteStore& store = bench.store();
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(state.max_iterations));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kSavesPerScene; ++i) saveTenKeys(store, round++);
        state.ResumeTiming();
        const auto start = Clock::now();
        store.checkpoint();
        samples.push_back(microsSince(start));
    }
    reportPercentiles(state, samples);
}
BENCHMARK(BM_CheckpointAfterAScene)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

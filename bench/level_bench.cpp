// A headless frame of the busiest level: the two-track map with 150 balls per chain,
// played by the bot (a shot in flight or gliding most of the time, with the bursts and
// score texts of its matches). Measured with and without building the draw
// list; the budget of a frame at 60 frames per second is 16.67 ms (1 % is 167 us).
// The allocation count is over a minute of the bot's play after a warm-up minute.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/null/null_backend.h"
#include "engine/render/renderer.h"
#include "game/automation/autoplay_bot.h"
#include "game/chain/main_start.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_scene.h"
#include "game/turret/control_of_pl.h"

namespace {

constexpr int kBusiestLevel = 5;   // plays the two-track map
constexpr int kBallsPerChain = 150;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kWarmUpFrames = 1300;
constexpr int kMinuteFrames = 3600;

struct BusyLevel {
    eng::Engine engine;
    std::unique_ptr<eng::NullBackend> backend;
    std::unique_ptr<eng::Renderer> renderer;
    game::AutoplayBot bot{engine};

    explicit BusyLevel(bool draw) {
        game::GameBean::resetStatics();
        game::GameHUDControl::resetStatics();
        game::GameData::instance().levelData[kBusiestLevel - 1].ballNum = kBallsPerChain;
        game::registerLevelScenes(engine.scenes());
        if (draw) {
            backend = std::make_unique<eng::NullBackend>();
            renderer = std::make_unique<eng::Renderer>(engine, *backend);
        }
        engine.scenes().loadNow("Level " + std::to_string(kBusiestLevel));
        // Unshot, the chains rush in and fill their tracks; then the bot starts playing.
        for (int i = 0; i < kWarmUpFrames; ++i) engine.runFrame(kFrameSeconds);
    }

    // One frame of the bot's play: it aims, fires and swaps as a player would.
    void step() {
        bot.beforeFrame();
        engine.runFrame(kFrameSeconds);
    }

    template <class F>
    void forEachLine(F&& f) {
        if (eng::Object* camera = engine.find("Main Camera")) {
            std::vector<game::MainStart*> lines;
            camera->getComponents(lines);
            for (const game::MainStart* line : lines) f(*line);
        }
    }

    // The turret's score: shows the bot went on playing through the measured minute.
    int score() {
        eng::Object* camera = engine.find("Main Camera");
        const game::ControlOfPl* turret = camera ? camera->getComponent<game::ControlOfPl>() : nullptr;
        return turret ? turret->Score : 0;
    }

    int ballsOnTracks() {
        int n = 0;
        forEachLine([&](const game::MainStart& line) { n += int(line.GeneratedBalls.size()); });
        return n;
    }
};

void runLevel(benchmark::State& state, bool draw) {
    BusyLevel level(draw);
    state.counters["balls"] = level.ballsOnTracks(); // as the measured frames begin
    for (auto _ : state) level.step();
    state.counters["paused"] = game::GameHUDControl::isGamePause ? 1 : 0; // 1: the revive offer came
}

// Heap allocations of the frames of a minute of play, after a minute of play that
// brings every effect and held ball to the level at least once.
void BM_BusiestLevelAllocations(benchmark::State& state) {
    BusyLevel level(false);
    for (int i = 0; i < kMinuteFrames; ++i) level.step();
    long total = 0;
    long most = 0;
    for (auto _ : state) {
        for (int i = 0; i < kMinuteFrames; ++i) {
            const long before = bench::allocations.load();
            level.step();
            const long made = bench::allocations.load() - before;
            total += made;
            most = std::max(most, made);
        }
    }
    state.counters["allocs/frame"] = double(total) / double(kMinuteFrames * state.iterations());
    state.counters["maxAllocsInFrame"] = double(most);
    state.counters["balls"] = level.ballsOnTracks(); // at the end
    state.counters["score"] = level.score();
    state.counters["paused"] = game::GameHUDControl::isGamePause ? 1 : 0;
}

void BM_BusiestLevelFrame(benchmark::State& state) { runLevel(state, false); }
void BM_BusiestLevelFrameWithDrawList(benchmark::State& state) { runLevel(state, true); }

} // namespace

BENCHMARK(BM_BusiestLevelFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusiestLevelFrameWithDrawList)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusiestLevelAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// A headless frame of the busiest level: the two-track map with 150 balls per chain, a
// shot fired every 40 frames (so one is in flight or gliding most of the time) and the
// bursts and score texts of its matches. Measured with and without building the draw
// list; the budget of a frame at 60 frames per second is 16.67 ms (1 % is 167 us).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/null/null_backend.h"
#include "engine/render/renderer.h"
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
constexpr int kShotEveryFrames = 40;

struct BusyLevel {
    eng::Engine engine;
    std::unique_ptr<eng::NullBackend> backend;
    std::unique_ptr<eng::Renderer> renderer;
    int frame = 0;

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
        for (int i = 0; i < 600; ++i) step(); // through the start rush into play
    }

    // One frame; now and then a tap on the shooting area above the turret.
    void step() {
        if (frame % kShotEveryFrames == 0) {
            if (eng::Camera* camera = eng::Camera::main(engine)) {
                const eng::Vec2 at = camera->worldToScreen({0.5f, 2.f});
                engine.input().queueTouchDown(0, at);
            }
        } else if (frame % kShotEveryFrames == 1) {
            engine.input().queueTouchUp(0, {});
        }
        engine.runFrame(kFrameSeconds);
        ++frame;
    }

    int ballsOnTracks() {
        int n = 0;
        if (eng::Object* camera = engine.find("Main Camera")) {
            std::vector<game::MainStart*> lines;
            camera->getComponents(lines);
            for (const game::MainStart* line : lines) n += int(line->GeneratedBalls.size());
        }
        return n;
    }
};

void runLevel(benchmark::State& state, bool draw) {
    BusyLevel level(draw);
    for (auto _ : state) level.step();
    state.counters["balls"] = level.ballsOnTracks();
}

void BM_BusiestLevelFrame(benchmark::State& state) { runLevel(state, false); }
void BM_BusiestLevelFrameWithDrawList(benchmark::State& state) { runLevel(state, true); }

} // namespace

BENCHMARK(BM_BusiestLevelFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusiestLevelFrameWithDrawList)->Iterations(3000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

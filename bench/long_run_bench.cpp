// A long session in one process: the bot plays 100 levels headless, each for a bounded
// number of frames, loading the next one as a player going on would. Between levels an
// empty scene is loaded and the live heap read, so what a level leaves behind shows apart
// from what the next one holds. Reports how much it grew from the end of the warm-up
// levels to the end of the run; anything that keeps entries of objects long gone
// (registries, name indexes, lists, caches) shows up here.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/render/render_registry.h"
#include "game/automation/autoplay_bot.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_scene.h"

namespace {

constexpr int kLevels = 100;
constexpr int kWarmUpLevels = 5; // every map once, and its pictures and sounds cached
constexpr int kFramesPerLevel = 3600; // a minute of play: the chain runs in, the bot shoots and matches
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr const char* kBetweenLevels = "Between levels";

void BM_HundredLevels(benchmark::State& state) {
    for (auto _ : state) {
        game::GameBean::resetStatics();
        game::GameHUDControl::resetStatics();
        eng::Engine engine;
        game::registerLevelScenes(engine.scenes());
        engine.scenes().registerBuilder(kBetweenLevels, [](eng::Scene&, int) {});
        game::AutoplayBot bot(engine);
        const int levelCount = int(game::GameData::instance().levelData.size());
        long afterWarmUp = 0;
        long most = 0;
        size_t objectsAfterWarmUp = 0;
        size_t renderersAfterWarmUp = 0;
        for (int i = 0; i < kLevels; ++i) {
            engine.scenes().loadNow("Level " + std::to_string(1 + i % levelCount));
            for (int f = 0; f < kFramesPerLevel; ++f) {
                bot.beforeFrame();
                engine.runFrame(kFrameSeconds);
            }
            engine.scenes().loadNow(kBetweenLevels);
            engine.runFrame(kFrameSeconds);
            const long live = bench::liveBytes.load();
            if (i + 1 == kWarmUpLevels) {
                afterWarmUp = live;
                objectsAfterWarmUp = engine.objectCount();
                renderersAfterWarmUp = eng::RenderRegistry::of(engine).rendererCount();
            } else if (i + 1 > kWarmUpLevels && live - afterWarmUp > most) {
                most = live - afterWarmUp;
            }
        }
        constexpr double kMB = 1024.0 * 1024.0;
        state.counters["heapGrowthMB"] = double(bench::liveBytes.load() - afterWarmUp) / kMB;
        state.counters["mostGrowthMB"] = double(most) / kMB;
        state.counters["objectGrowth"] = double(engine.objectCount()) - double(objectsAfterWarmUp);
        state.counters["registryGrowth"] =
            double(eng::RenderRegistry::of(engine).rendererCount()) - double(renderersAfterWarmUp);
    }
}

} // namespace

BENCHMARK(BM_HundredLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

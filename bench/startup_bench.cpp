// Start-up of the game in-process to the first frame of "Level 1": cold (nothing read,
// drawn or rasterised yet in this process and an empty picture cache folder), from the
// cache folder an earlier run filled (the usual start), and warm in-process; headless as
// `--headless` runs it (nothing drawn) and with the first frame drawn (every picture
// rasterised at its drawn size). Also a later level load, and a start with 30 more
// screen-sized pictures loaded the way the screens to come will load theirs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/asset_root.h"
#include "engine/assets/raster_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_clip_cache.h"
#include "engine/core/engine.h"
#include "engine/render/null/null_backend.h"
#include "engine/render/render_registry.h"
#include "engine/render/renderer.h"
#include "engine/store/memory_store.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"
#include "game/level_ui/game_hud_control.h"
#include "game/level_ui/guide_manange.h"
#include "game/scenes/ball_art.h"
#include "game/scenes/level_preparation.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/loading_scene.h"
#include "game/scenes/lobby_scene.h"
#include "game/scenes/start_scene.h"
#include "game/shell/framework_init.h"
#include "game/shell/load_scene.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kExtraPictures = 30;
constexpr int kStarts = 25; // single starts; the median is the figure
constexpr const char* kScreenSizedPicture = "art/level/bg_meadow.svg"; // 750x1334, as a screen's art

namespace fs = std::filesystem;

fs::path benchFolder() {
    static const fs::path folder = fs::temp_directory_path() / ("mj_startup_bench_" + std::to_string(::getpid()));
    return folder;
}

// The picture cache folder of this run, emptied for a cold start.
void usePictureCache(bool empty) {
    const fs::path folder = benchFolder() / "raster";
    if (empty) fs::remove_all(folder);
    eng::RasterCache::shared().setFolder(folder);
}

// Forgets what this process has read, drawn and rasterised, as a new process would.
void forgetProcessCaches() {
    game::GameData::resetStatics();
    eng::TextureCache::shared().clear();
    eng::AudioClipCache::shared().clear();
    game::BallArt::forgetMadeArt();
}

void resetGameStatics() {
    game::GameBean::resetStatics();
    game::FrameworkInit::resetStatics();
    game::GuideManange::resetStatics();
    game::LoadScene::resetStatics();
    game::GameHUDControl::resetStatics();
    game::LevelPreparation::resetStatics();
}

// Thirty distinct screen-sized documents (different bytes, so different cache keys).
const std::vector<fs::path>& extraPictures() {
    static std::vector<fs::path> files;
    if (!files.empty()) return files;
    std::ifstream in(eng::AssetRoot::global().folder() / kScreenSizedPicture, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string document = text.str();
    fs::create_directories(benchFolder() / "screens");
    for (int i = 0; i < kExtraPictures; ++i) {
        const fs::path file = benchFolder() / "screens" / ("screen_" + std::to_string(i) + ".svg");
        std::ofstream(file, std::ios::binary) << document << "<!-- screen " << i << " -->\n";
        files.push_back(file);
    }
    return files;
}

struct Game {
    eng::Engine engine;
    eng::MemoryStore store;
    std::unique_ptr<eng::NullBackend> backend;
    std::unique_ptr<eng::Renderer> renderer;
    std::unique_ptr<eng::TextureCache> screens;
    std::vector<std::shared_ptr<eng::Texture>> held;

    explicit Game(bool drawn) {
        resetGameStatics();
        engine.setStore(&store);
        engine.log().setConsole(nullptr);
        eng::RenderRegistry::of(engine).setScreenSize({750.f, 1334.f});
        if (drawn) {
            backend = std::make_unique<eng::NullBackend>();
            renderer = std::make_unique<eng::Renderer>(engine, *backend);
        }
        game::registerStartScene(engine.scenes());
        game::registerLoadingScene(engine.scenes());
        game::registerLobbyScene(engine.scenes());
        game::registerLevelScenes(engine.scenes());
    }
    ~Game() {
        engine.shutdown();
        resetGameStatics();
    }

    // The start-up scene, then "Level 1" built in its place, then one frame of it.
    void startLevel1(bool extra) {
        if (!game::openStartScene(engine, "Level 1")) std::abort();
        if (extra) {
            for (const fs::path& file : extraPictures()) held.push_back(eng::Texture::load(file));
        }
        for (int i = 0; i < 10 && engine.scenes().activeSceneName() != "Level 1"; ++i) engine.runFrame(kFrameSeconds);
        engine.runFrame(kFrameSeconds);
        if (engine.scenes().activeSceneName() != "Level 1") std::abort();
    }
};

enum class Start { Cold, FromCacheFolder, WarmInProcess };

void runStart(benchmark::State& state, Start start, bool drawn, bool extra) {
    if (start == Start::WarmInProcess || start == Start::FromCacheFolder) {
        forgetProcessCaches();
        usePictureCache(true);
        Game(drawn).startLevel1(extra); // fills the caches once
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (start != Start::WarmInProcess) forgetProcessCaches();
        usePictureCache(start == Start::Cold);
        auto game = std::make_unique<Game>(drawn);
        state.ResumeTiming();
        game->startLevel1(extra);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}

void BM_StartLevel1Cold(benchmark::State& s) { runStart(s, Start::Cold, false, false); }
void BM_StartLevel1FromCacheFolder(benchmark::State& s) { runStart(s, Start::FromCacheFolder, false, false); }
void BM_StartLevel1WarmInProcess(benchmark::State& s) { runStart(s, Start::WarmInProcess, false, false); }
void BM_StartLevel1ColdDrawn(benchmark::State& s) { runStart(s, Start::Cold, true, false); }
void BM_StartLevel1FromCacheFolderDrawn(benchmark::State& s) { runStart(s, Start::FromCacheFolder, true, false); }
void BM_StartLevel1Plus30PicturesCold(benchmark::State& s) { runStart(s, Start::Cold, false, true); }
void BM_StartLevel1Plus30PicturesFromCacheFolder(benchmark::State& s) {
    runStart(s, Start::FromCacheFolder, false, true);
}

// Levels 2 to 5 one after another in a started game (each its own map), one frame each.
void BM_LaterLevelLoad(benchmark::State& state) {
    usePictureCache(true);
    Game game(false);
    game.startLevel1(false);
    int level = 2;
    for (auto _ : state) {
        game.engine.scenes().loadNow("Level " + std::to_string(level));
        game.engine.runFrame(kFrameSeconds);
        level = level == 5 ? 2 : level + 1;
    }
}

BENCHMARK(BM_StartLevel1Cold)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kStarts)->ReportAggregatesOnly();
BENCHMARK(BM_StartLevel1FromCacheFolder)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kStarts)->ReportAggregatesOnly();
BENCHMARK(BM_StartLevel1WarmInProcess)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kStarts)->ReportAggregatesOnly();
BENCHMARK(BM_StartLevel1ColdDrawn)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kStarts)->ReportAggregatesOnly();
BENCHMARK(BM_StartLevel1FromCacheFolderDrawn)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kStarts)->ReportAggregatesOnly();
BENCHMARK(BM_StartLevel1Plus30PicturesCold)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kStarts)->ReportAggregatesOnly();
BENCHMARK(BM_StartLevel1Plus30PicturesFromCacheFolder)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kStarts)->ReportAggregatesOnly();
BENCHMARK(BM_LaterLevelLoad)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2 * kStarts)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(benchFolder()); // the screens and the picture cache of this run
    return 0;
}

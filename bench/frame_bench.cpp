// A frame of a real level drawn by SDL's software renderer at 750x1334 on a surface (no
// window), the bot playing. BM_LevelFrame times the whole frame (update, draw list and
// pixels); BM_LevelPart times only the backend's drawing of one part of the picture:
// the static layers (background, roads and their shadows), the balls (chain, held and
// shot balls with their shadows), the effects (particles, bursts, score texts), the
// rest of the world (turret, holes, zone art) and the interface. BM_ReviveFrame is a
// frame with the revive offer's dimmed panel up. Counters: median and p99 in ms.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/particle_emitter.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/cached_layer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl/sdl_backend.h"
#include "engine/render/text_renderer.h"
#include "engine/render/world_renderer.h"
#include "game/automation/autoplay_bot.h"
#include "game/chain/ball_sprite_renderer.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_scene.h"

namespace {

using namespace eng;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 750, kHeight = 1334;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kWarmUpFrames = 600; // the chains roll in and the bot gets going
constexpr int kFrames = 600;       // ten seconds of play measured

enum class Part { All, Static, Balls, Effects, World, Interface };
const char* const kPartNames[] = {"all", "static", "balls", "effects", "world", "interface"};

Part partOf(const DrawItem& item) {
    const auto* r = dynamic_cast<const WorldRenderer*>(item.source);
    if (!r) return Part::Interface;
    if (dynamic_cast<const CachedLayer*>(r) || dynamic_cast<const MeshRenderer*>(r) ||
        r->object().name == "Background") {
        return Part::Static;
    }
    if (dynamic_cast<const game::BallSpriteRenderer*>(r)) return Part::Balls;
    if (const Object* parent = r->object().parent(); parent && parent->getComponent<game::BallSpriteRenderer>()) {
        return Part::Balls; // a ball's shadow
    }
    if (dynamic_cast<const ParticleEmitter*>(r) || dynamic_cast<const TextRenderer*>(r)) return Part::Effects;
    return Part::World;
}

// Draws the frame's list, or only one part of it, and times the drawing.
class PartBackend : public RenderBackend {
public:
    PartBackend(SdlBackend& sdl, Part part) : sdl_(sdl), part_(part) { filtered_.reserve(4096, 16384); }

    int outputWidth() const override { return sdl_.outputWidth(); }
    int outputHeight() const override { return sdl_.outputHeight(); }
    void render(const DrawList& list, const FrameSetup& frame) override {
        const DrawList* drawn = &list;
        if (part_ != Part::All) {
            filter(list);
            drawn = &filtered_;
        }
        const auto start = Clock::now();
        sdl_.render(*drawn, frame);
        lastSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    }

    double lastSeconds = 0.0;

private:
    SdlBackend& sdl_;
    Part part_;
    DrawList filtered_;
    std::vector<uint32_t> indices_;

    void filter(const DrawList& list) {
        filtered_.clear();
        for (const DrawItem& item : list.items()) {
            if (partOf(item) != part_) continue;
            filtered_.setSource(item.source);
            filtered_.setBlend(item.blend);
            if (item.clip >= 0) filtered_.pushClip(list.clips()[size_t(item.clip)]);
            indices_.resize(item.indexCount);
            for (uint32_t i = 0; i < item.indexCount; ++i) {
                indices_[i] = list.indices()[item.firstIndex + i] - item.firstVertex;
            }
            filtered_.addTriangles(item.texture,
                                   std::span<const Vertex>(list.vertices().data() + item.firstVertex, item.vertexCount),
                                   indices_, item.color, item.shape);
            if (item.clip >= 0) filtered_.popClip();
        }
    }
};

struct RenderedLevel {
    Engine engine;
    SDL_Surface* surface = nullptr;
    std::unique_ptr<SdlBackend> sdl;
    std::unique_ptr<PartBackend> backend;
    std::unique_ptr<Renderer> renderer;
    game::AutoplayBot bot{engine};

    RenderedLevel(int level, Part part) {
        game::GameBean::resetStatics();
        game::GameHUDControl::resetStatics();
        game::registerLevelScenes(engine.scenes());
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = std::make_unique<SdlBackend>(surface);
        backend = std::make_unique<PartBackend>(*sdl, part);
        renderer = std::make_unique<Renderer>(engine, *backend);
        engine.scenes().loadNow("Level " + std::to_string(level));
        for (int i = 0; i < kWarmUpFrames; ++i) step();
    }
    ~RenderedLevel() {
        renderer.reset();
        backend.reset();
        sdl.reset();
        SDL_FreeSurface(surface);
    }

    void step() {
        bot.beforeFrame();
        engine.runFrame(kFrameSeconds);
    }
};

// Median and 99th percentile of the frame times, in milliseconds.
void report(benchmark::State& state, std::vector<double>& seconds) {
    if (seconds.empty()) return;
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_ms"] = seconds[seconds.size() / 2] * 1e3;
    state.counters["p99_ms"] = seconds[std::min(seconds.size() - 1, seconds.size() * 99 / 100)] * 1e3;
}

// Each iteration is one whole frame of `level`, timed from outside.
void timeWholeFrames(benchmark::State& state, RenderedLevel& level) {
    std::vector<double> seconds;
    seconds.reserve(kFrames);
    for (auto _ : state) {
        const auto start = Clock::now();
        level.step();
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(s);
        seconds.push_back(s);
    }
    report(state, seconds);
}

void BM_LevelFrame(benchmark::State& state) {
    RenderedLevel level(int(state.range(0)), Part::All);
    timeWholeFrames(state, level);
}

void BM_LevelPart(benchmark::State& state) {
    const Part part = Part(state.range(1));
    state.SetLabel(kPartNames[state.range(1)]);
    RenderedLevel level(int(state.range(0)), part);
    std::vector<double> seconds;
    seconds.reserve(kFrames);
    for (auto _ : state) {
        level.step();
        state.SetIterationTime(level.backend->lastSeconds);
        seconds.push_back(level.backend->lastSeconds);
    }
    report(state, seconds);
}

void BM_ReviveFrame(benchmark::State& state) {
    RenderedLevel level(int(state.range(0)), Part::All);
    if (Object* hud = level.engine.find("GameHUD")) hud->getComponent<game::GameHUDControl>()->showReborn();
    for (int i = 0; i < 60; ++i) level.step(); // the panel has popped in
    timeWholeFrames(state, level);
}

void partArgs(benchmark::internal::Benchmark* b) {
    for (int level : {1, 5}) {
        for (int part = int(Part::Static); part <= int(Part::Interface); ++part) b->Args({level, part});
    }
}

} // namespace

BENCHMARK(BM_LevelFrame)->Arg(1)->Arg(5)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelPart)->Apply(partArgs)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReviveFrame)->Arg(1)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

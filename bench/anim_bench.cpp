// Value animations, skeletons and particles per frame: what a frame costs, and that
// running them allocates nothing.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/anim/particle_simulation.h"
#include "engine/anim/skeleton_player.h"
#include "engine/anim/tween_system.h"
#include "engine/assets/asset_root.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace {

using namespace eng;

constexpr double kFrame = 1.0 / 60.0;

void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/frame"] =
        benchmark::Counter(double(bench::allocations.load() - before) / double(state.iterations()));
}

// A frame with 1,000 running moves (yoyo for ever, so none ends during the run).
void BM_TweenFrame(benchmark::State& state) {
    Engine engine;
    TweenSystem& tweens = TweenSystem::of(engine);
    for (int i = 0; i < 1000; ++i) {
        Object* o = engine.createObject("o");
        tweens.localMove(*o, {float(i), 1.f, 0.f}, 0.5 + i * 0.001).loops(-1, LoopMode::Yoyo);
    }
    engine.runFrame(kFrame);
    long before = bench::allocations.load();
    for (auto _ : state) engine.runFrame(kFrame);
    reportAllocations(state, before);
    state.counters["ns/tween"] = benchmark::Counter(1000.0 * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenFrame);

// Making and finishing short animations, as pop-ins and count-ups do: the pool is reused.
void BM_TweenChurn(benchmark::State& state) {
    Engine engine;
    TweenSystem& tweens = TweenSystem::of(engine);
    Object* o = engine.createObject("o");
    auto churn = [&] {
        for (int i = 0; i < 10; ++i) tweens.scale(*o, 1.f, 0.05).from(Vec3{0.8f, 0.8f, 1.f});
        for (int i = 0; i < 4; ++i) engine.runFrame(kFrame);
    };
    churn();
    long before = bench::allocations.load();
    for (auto _ : state) churn();
    state.counters["allocs/round"] =
        benchmark::Counter(double(bench::allocations.load() - before) / double(state.iterations()));
}
BENCHMARK(BM_TweenChurn);

// 100 cannons firing and idling: tracks, pose and world transforms.
void BM_SkeletonFrame(benchmark::State& state) {
    Engine engine;
    auto data = SkeletonData::load(AssetRoot(MJ_SOURCE_ASSETS), "anim/cannon");
    for (int i = 0; i < 100; ++i) {
        auto* p = engine.createObject("cannon")->addComponent<SkeletonPlayer>(data, "brass");
        p->tracks().setAnimation(0, "daiji", true);
        p->tracks().onComplete = [p](int, const SkeletonClip& a) {
            if (a.name == "daiji") {
                p->tracks().setAnimation(0, "fashe", false);
                p->tracks().addAnimation(0, "daiji", true);
            }
        };
    }
    for (int i = 0; i < 240; ++i) engine.runFrame(kFrame); // every queue and scratch list has grown
    long before = bench::allocations.load();
    for (auto _ : state) engine.runFrame(kFrame);
    reportAllocations(state, before);
}
BENCHMARK(BM_SkeletonFrame);

// A steady fountain of about 600 live particles.
void BM_ParticleFrame(benchmark::State& state) {
    ParticleSettings s;
    s.rate = 600.f;
    s.looping = true;
    s.maxParticles = 1000;
    s.speedMin = 1.f;
    s.speedMax = 4.f;
    s.spread = 45.f;
    s.gravity = {0.f, -9.8f};
    s.sizeOverLife = {{0.f, 0.5f}, {1.f, 1.5f}};
    ParticleSimulation sim;
    sim.play(s, 1);
    for (int i = 0; i < 120; ++i) sim.update(s, kFrame, {});
    long before = bench::allocations.load();
    for (auto _ : state) {
        sim.update(s, kFrame, {});
        benchmark::DoNotOptimize(sim.count());
    }
    reportAllocations(state, before);
    state.counters["particles"] = double(sim.count());
}
BENCHMARK(BM_ParticleFrame);

} // namespace

BENCHMARK_MAIN();

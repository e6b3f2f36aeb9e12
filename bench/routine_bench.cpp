// Timed sequences against plain per-step callbacks: what a resume costs, and
// that waiting allocates nothing.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "engine/core/engine.h"

namespace {

using namespace eng;

struct StepCounter : Component {
    long steps = 0;
    void physicsStep() override { ++steps; }
};

struct StepRoutine : Component {
    long steps = 0;
    Routine run() {
        while (true) {
            co_await nextPhysicsStep();
            ++steps;
        }
    }
};

struct FrameRoutine : Component {
    long frames = 0;
    Routine run() {
        while (true) {
            co_await nextFrame();
            ++frames;
        }
    }
};

struct Sleeper : Component {
    Routine run() {
        while (true) co_await seconds(1e9);
    }
};

constexpr int kCount = 1000;

// One physics step (a 0.02 s frame) with 1,000 per-step callbacks.
void BM_StepVirtualCallbacks(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kCount; ++i) engine.createObject("o")->addComponent<StepCounter>();
    engine.runFrame(0.02);
    long before = bench::allocations.load();
    for (auto _ : state) engine.runFrame(0.02);
    state.counters["allocs/frame"] =
        benchmark::Counter(double(bench::allocations.load() - before) / double(state.iterations()));
    state.counters["ns/callback"] = benchmark::Counter(double(kCount) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepVirtualCallbacks);

// The same frame with 1,000 routines resumed once per physics step instead.
void BM_StepRoutines(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kCount; ++i) {
        auto* c = engine.createObject("o")->addComponent<StepRoutine>();
        c->startRoutine(c->run());
    }
    engine.runFrame(0.02);
    long before = bench::allocations.load();
    for (auto _ : state) engine.runFrame(0.02);
    state.counters["allocs/frame"] =
        benchmark::Counter(double(bench::allocations.load() - before) / double(state.iterations()));
    state.counters["ns/resume"] = benchmark::Counter(double(kCount) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepRoutines);

// 1,000 live routines each resumed every frame.
void BM_FrameRoutinesTicked(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kCount; ++i) {
        auto* c = engine.createObject("o")->addComponent<FrameRoutine>();
        c->startRoutine(c->run());
    }
    engine.runFrame(1.0 / 60.0);
    long before = bench::allocations.load();
    for (auto _ : state) engine.runFrame(1.0 / 60.0);
    state.counters["allocs/frame"] =
        benchmark::Counter(double(bench::allocations.load() - before) / double(state.iterations()));
}
BENCHMARK(BM_FrameRoutinesTicked);

// 1,000 live routines asleep on timed waits: what they cost a frame while not due.
void BM_SleepingRoutines(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kCount; ++i) {
        auto* c = engine.createObject("o")->addComponent<Sleeper>();
        c->startRoutine(c->run());
    }
    engine.runFrame(1.0 / 60.0);
    for (auto _ : state) engine.runFrame(1.0 / 60.0);
}
BENCHMARK(BM_SleepingRoutines);

// An empty frame, to subtract from the figures above.
void BM_EmptyFrame(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) engine.runFrame(0.02);
}
BENCHMARK(BM_EmptyFrame);

// Starting a short routine and letting it end: pooled frames, so no allocation.
void BM_StartAndFinishRoutine(benchmark::State& state) {
    struct Oneshot : Component {
        Routine run() { co_await nextPhysicsStep(); }
    };
    Engine engine;
    auto* c = engine.createObject("o")->addComponent<Oneshot>();
    c->startRoutine(c->run());
    engine.runFrame(0.02);
    long before = bench::allocations.load();
    for (auto _ : state) {
        c->startRoutine(c->run());
        engine.runFrame(0.02);
    }
    state.counters["allocs/routine"] =
        benchmark::Counter(double(bench::allocations.load() - before) / double(state.iterations()));
}
BENCHMARK(BM_StartAndFinishRoutine);

} // namespace

BENCHMARK_MAIN();

// Trigger physics: one physics step with a thousand circle triggers, what the pair
// search and contact callbacks cost, and that a steady step allocates nothing.
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"

namespace {
std::atomic<long> allocations{0};
}

// Every heap allocation of the program is counted. Kept out of line so the compiler
// does not pair a free() it can see with the new it came from.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace eng;

constexpr int kBalls = 1000;
constexpr float kSpacing = 0.7f;
constexpr float kRadius = 0.3f;

struct StepAndTouch : Component {
    long steps = 0;
    long stays = 0;
    void physicsStep() override { ++steps; }
    void onTriggerStay(Collider&) override { ++stays; }
};

// Balls on a line 0.7 apart (radius 0.3, so apart), every hundredth one with a
// partner pushed up against it: ten overlapping pairs.
std::vector<Object*> makeLine(Engine& engine, bool withStepComponent) {
    std::vector<Object*> balls;
    for (int i = 0; i < kBalls; ++i) {
        Object* o = engine.createObject("ball");
        float x = float(i) * kSpacing;
        if (i % 100 == 1) x = float(i - 1) * kSpacing + 0.5f;
        o->localPosition = {x, 0.f, 0.f};
        o->addComponent<CircleCollider>()->radius = kRadius;
        if (withStepComponent) o->addComponent<StepAndTouch>();
        balls.push_back(o);
    }
    return balls;
}

void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/step"] =
        benchmark::Counter(double(allocations.load() - before) / double(state.iterations()));
}

// One physics step (a 0.02 s frame): 1,000 per-step callbacks, 1,000 still triggers,
// twenty of them in contact and told so each step.
void BM_StepWithTriggers(benchmark::State& state) {
    Engine engine;
    makeLine(engine, true);
    engine.runFrame(0.02);
    engine.runFrame(0.02);
    long before = allocations.load();
    for (auto _ : state) engine.runFrame(0.02);
    reportAllocations(state, before);
    state.counters["contacts"] = double(engine.physics().contactCount());
}
BENCHMARK(BM_StepWithTriggers)->Unit(benchmark::kMicrosecond);

// Trigger detection alone over 1,000 moving balls. Arg 0: each ball wobbles up to
// 0.05 about its place; arg 1: the whole line slides 0.02 a step (1 unit/s), so
// proxies leave their fat boxes now and then.
void BM_DetectMovingTriggers(benchmark::State& state) {
    const bool slide = state.range(0) == 1;
    Engine engine;
    std::vector<Object*> balls = makeLine(engine, false);
    std::vector<float> baseX;
    for (Object* o : balls) baseX.push_back(o->localPosition.x);
    float wobble[64];
    for (int k = 0; k < 64; ++k) wobble[k] = 0.05f * std::sin(float(k) * 2.f * kPi / 64.f);
    long stepIndex = 0;
    auto moveAndStep = [&] {
        ++stepIndex;
        for (int i = 0; i < kBalls; ++i) {
            float dx = slide ? 0.02f * float(stepIndex % 1000) : wobble[(stepIndex + i) & 63];
            balls[i]->localPosition.x = baseX[i] + dx;
        }
        engine.runFrame(0.02);
    };
    // Once round the whole motion first, so every buffer has reached its size.
    for (int i = 0; i < 1001; ++i) moveAndStep();
    long before = allocations.load();
    for (auto _ : state) moveAndStep();
    reportAllocations(state, before);
    state.counters["contacts"] = double(engine.physics().contactCount());
}
BENCHMARK(BM_DetectMovingTriggers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame with no objects, to take off the figures above.
void BM_EmptyStep(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) engine.runFrame(0.02);
}
BENCHMARK(BM_EmptyStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

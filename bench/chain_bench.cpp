// One physics step of a level's chain against a bare loop that interpolates the same
// positions on the same samples (each moving ball's new point and its look-ahead point).
// The chain's step is the level's: one engine step, in which the physics world follows
// the moved ball colliders (beside the level's shooting area, which lies over them all)
// and the chain's generator and mover run. Per-frame work (the shadows following, the
// drawing) is not part of a step. Beside them, the balls' own steps without the chain or
// the physics. Chains of 100, 1,000 and 10,000 balls built like the level's (rolling
// frames, gloss, shadow, collider) in the push phase, touching throughout or with 10 gaps
// near the head (so nearly all balls still move).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/chain/ball_control.h"
#include "game/chain/ball_sprite_renderer.h"
#include "game/chain/curve_creator.h"
#include "game/chain/main_start.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/ball_art.h"
#include "game/scenes/level_layers.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"

namespace {

using namespace game;

constexpr float kInterval = 0.1f;
constexpr float kDiameter = MainStart::kBallDistance;
constexpr float kSpacing = kDiameter / kInterval; // samples between touching balls
constexpr float kGap = 20.f;        // extra samples at each gap
constexpr float kSpeed = 0.2f;      // the push speed, samples per step
constexpr int kResetEvery = 50;     // steps before a gap would close: put the chain back

struct Layout {
    std::vector<float> positions; // head first, in samples
    int indexStop = -1;           // the ball in front of the rearmost gap
    int moving = 0;               // balls a push moves
};

Layout layout(int balls, int gaps) {
    Layout l;
    float at = 20.f + float(balls) * kSpacing + float(gaps) * kGap;
    const int every = gaps > 0 ? balls / 100 : 0; // gaps behind balls 0, every, 2 every ... near the head
    for (int i = 0; i < balls; ++i) {
        l.positions.push_back(at);
        at -= kSpacing;
        if (gaps > 0 && i % std::max(every, 1) == 0 && i / std::max(every, 1) < gaps) {
            at -= kGap;
            l.indexStop = i;
        }
    }
    l.moving = balls - 1 - l.indexStop;
    return l;
}

// A gentle wave, so facing and interpolation see a real bend.
std::vector<eng::Vec3> samplesFor(const Layout& shape) {
    std::vector<eng::Vec3> samples;
    const int count = static_cast<int>(shape.positions.front()) + 20 * kResetEvery;
    for (int i = 0; i < count; ++i) samples.push_back({float(i) * kInterval, 2.f * std::sin(float(i) * 0.002f), 0.f});
    return samples;
}

struct Rig {
    eng::Engine engine;
    CurveCreator* track = nullptr;
    MainStart* line = nullptr;
    Layout shape;

    Rig(int balls, int gaps) : shape(layout(balls, gaps)) {
        eng::Object* trackObject = engine.createObject("Track");
        track = trackObject->addComponent<CurveCreator>();
        track->interval = kInterval;
        track->SetOfPoints = samplesFor(shape);
        eng::Object* camera = engine.createObject("Main Camera");
        auto* turret = camera->addComponent<ControlOfPl>();
        line = camera->addComponent<MainStart>();
        auto* props = camera->addComponent<BonuseCenter>();
        line->Active = false;
        line->GetOnce = turret;
        line->currBc = props;
        line->interval = kInterval;
        line->NumberOfBalls = -1;
        line->reg_start = true;
        line->BaseSpeed = line->saveBaseSpeed = line->starPushSpeed = kSpeed;
        track->SendTo = line;

        // The level's ball: rolling frames of its colour, gloss, collider, shadow child.
        const auto frames = BallArt::spritesData(kDiameter);
        const eng::Sprite gloss = BallArt::gloss(kDiameter);
        const eng::Sprite shadow = BallArt::shadow(kDiameter);
        const float convert = BallArt::convertSpeed(kDiameter, kInterval);
        for (size_t i = 0; i < shape.positions.size(); ++i) {
            const auto& colour = frames->ballSpritesList[i / 3 % frames->ballSpritesList.size()].imgBall;
            eng::Object* o = engine.createObject("ball");
            auto* renderer = o->addComponent<BallSpriteRenderer>();
            renderer->sprite = colour.front();
            renderer->gloss = gloss;
            renderer->sortingOrder = LevelLayers::kChainOrder + int(i);
            auto* body = o->addComponent<BallControl>();
            body->ccObject = track;
            body->msScript = line;
            body->SetOfS_Balls = colour;
            body->convertSpeed = convert;
            o->addComponent<eng::CircleCollider>()->radius = 0.5f * kDiameter;
            o->layer = LevelLayers::kChain;
            eng::Object* shade = engine.createObject("shadow", o);
            auto* shadowRenderer = shade->addComponent<eng::SpriteRenderer>(shadow);
            shadowRenderer->sortingOrder = LevelLayers::kBallShadowOrder;
            shadowRenderer->upright = true;
            line->GeneratedBalls.push_back(body);
        }
        // The level's shooting area lies over every ball; the level's layers keep its
        // balls from meeting it and each other.
        eng::Object* area = engine.createObject("Shot Area");
        area->layer = turret->ShotInputLayer;
        const eng::Vec3 far = track->SetOfPoints.back();
        area->localPosition = far * 0.5f;
        area->addComponent<eng::BoxCollider>()->size = {far.x + 20.f, 20.f};
        LevelLayers::apply(engine.physics());
        reset();
        engine.runFrame(eng::Time::kPhysicsStep); // bodies start and find their shadows; colliders join
    }

    // Back to the layout, every ball placed on its sample.
    void reset() {
        for (size_t i = 0; i < shape.positions.size(); ++i) {
            BallControl& b = *line->GeneratedBalls[i];
            b.c = static_cast<int>(shape.positions[i]);
            b.t = shape.positions[i] - float(b.c);
            b.LocalUpdate(0.01f);
        }
        line->IndexStop = shape.indexStop;
        line->BaseSpeed = kSpeed;
    }
};

void reportPerBall(benchmark::State& state, int moving) {
    state.counters["moving"] = double(moving);
    state.counters["ns/ball"] = benchmark::Counter(double(moving) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ChainStep(benchmark::State& state) {
    GameHUDControl::resetStatics();
    Rig rig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    rig.line->generateLineRoutine = rig.line->startRoutine(rig.line->GenerateLine());
    rig.line->onlineSendRoutine = rig.line->startRoutine(rig.line->OnlineSend());
    // One round untimed: the physics world's lists have grown to what a step needs.
    for (int i = 0; i < kResetEvery; ++i) rig.engine.runFrame(eng::Time::kPhysicsStep);
    rig.reset();
    rig.engine.runFrame(eng::Time::kPhysicsStep);
    long allocations = 0;
    int sinceReset = 0;
    for (auto _ : state) {
        long before = bench::allocations.load(std::memory_order_relaxed);
        rig.engine.runFrame(eng::Time::kPhysicsStep);
        allocations += bench::allocations.load(std::memory_order_relaxed) - before;
        if (++sinceReset == kResetEvery) {
            state.PauseTiming();
            rig.reset();
            rig.engine.runFrame(eng::Time::kPhysicsStep); // the physics world takes in the jump back
            sinceReset = 0;
            state.ResumeTiming();
        }
    }
    reportPerBall(state, rig.shape.moving);
    state.counters["allocs/step"] = double(allocations) / double(state.iterations());
}

// The same balls moved one by one through their bodies, without the chain around them
// and without the physics world: what the balls' own steps cost.
void BM_BallBodiesOnly(benchmark::State& state) {
    GameHUDControl::resetStatics();
    Rig rig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const size_t first = size_t(rig.shape.indexStop + 1);
    int sinceReset = 0;
    for (auto _ : state) {
        auto& chain = rig.line->GeneratedBalls;
        for (size_t i = chain.size(); i-- > first;) chain[i]->LocalUpdate(kSpeed);
        if (++sinceReset == kResetEvery) {
            state.PauseTiming();
            rig.reset();
            sinceReset = 0;
            state.ResumeTiming();
        }
    }
    reportPerBall(state, rig.shape.moving);
}

// The same balls' path positions and look-ahead points, from plain arrays.
void BM_BareInterpolation(benchmark::State& state) {
    const Layout shape = layout(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::vector<eng::Vec3> samples = samplesFor(shape);
    const size_t first = size_t(shape.indexStop + 1);
    std::vector<int> c(shape.positions.size());
    std::vector<float> t(shape.positions.size());
    std::vector<eng::Vec3> at(shape.positions.size()), ahead(shape.positions.size());
    auto reset = [&] {
        for (size_t i = 0; i < c.size(); ++i) {
            c[i] = static_cast<int>(shape.positions[i]);
            t[i] = shape.positions[i] - float(c[i]);
        }
    };
    auto lerp = [](eng::Vec3 a, eng::Vec3 b, float f) { return a + (b - a) * f; };
    reset();
    int sinceReset = 0;
    for (auto _ : state) {
        for (size_t i = first; i < c.size(); ++i) {
            float a = t[i] + kSpeed;
            int index = c[i];
            while (a >= 1.f) {
                a -= 1.f;
                ++index;
            }
            c[i] = index;
            t[i] = a;
            at[i] = lerp(samples[size_t(index)], samples[size_t(index) + 1], a);
            float b = a + 5.5f * kSpeed;
            int next = index;
            while (b >= 1.f) {
                b -= 1.f;
                ++next;
            }
            ahead[i] = lerp(samples[size_t(next)], samples[size_t(next) + 1], b);
        }
        benchmark::DoNotOptimize(at.data());
        benchmark::DoNotOptimize(ahead.data());
        benchmark::ClobberMemory();
        if (++sinceReset == kResetEvery) {
            state.PauseTiming();
            reset();
            sinceReset = 0;
            state.ResumeTiming();
        }
    }
    reportPerBall(state, shape.moving);
}

void chainSizes(benchmark::internal::Benchmark* b) {
    for (int gaps : {0, 10}) {
        for (int balls : {100, 1000, 10000}) b->Args({balls, gaps});
    }
    b->ArgNames({"balls", "gaps"});
}

BENCHMARK(BM_ChainStep)->Apply(chainSizes);
BENCHMARK(BM_BallBodiesOnly)->Apply(chainSizes);
BENCHMARK(BM_BareInterpolation)->Apply(chainSizes);

} // namespace

BENCHMARK_MAIN();

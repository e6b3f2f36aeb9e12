/*
 * Checks particle effects at two levels. The first tests step a bare ParticleSimulation by hand:
 * play takes the settings and a seed, update moves it on by a fixed frame of 1/60 s, and the
 * particles are counted or read back. The later ones put a ParticleEmitter on an object and let
 * the engine drive it through drawing, removal and seeding. Expected values come from frame
 * arithmetic, so settings and frame counts must change together.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/particle_emitter.h"
#include "engine/anim/particle_simulation.h"
#include "tests/engine/render/render_fixture.h"

namespace eng {
namespace {

constexpr double kFrame = 1.0 / 60.0;

void run(ParticleSimulation& sim, const ParticleSettings& s, int frames, const Affine2& at = {}) {
    for (int i = 0; i < frames; ++i) sim.update(s, kFrame, at);
}

TEST(ParticleSimulation, ABurstComesAtOnceUpToThePool) {
    struct Case {
        int burst;
        int pool;
        size_t alive;
    };
    // The second case asks a pool of 30 for 100 particles, so the burst is cut to 30. The
    // particles must outlive the 11 frames run here, about 0.18 s.
    for (Case c : {Case{12, 64, 12}, Case{100, 30, 30}, Case{0, 64, 0}}) {
        SCOPED_TRACE(c.burst);
        ParticleSettings s;
        s.burstCount = c.burst;
        s.maxParticles = c.pool;
        ParticleSimulation sim;
        sim.play(s, 7);
        EXPECT_EQ(sim.count(), 0u) << "the burst comes with the first update";
        run(sim, s, 1);
        EXPECT_EQ(sim.count(), c.alive);
        run(sim, s, 10);
        EXPECT_EQ(sim.count(), c.alive) << "a burst is once per cycle";
    }
}

TEST(ParticleSimulation, ARateEmitsForItsDurationThenStops) {
    ParticleSettings s;
    s.rate = 30.f;
    s.duration = 1.f;
    // Lifetimes of 5 s outlast the 2 s run, so the count equals the births so far: at 30 a second,
    // 15 after 30 frames and 30 after 60.
    s.lifetimeMin = s.lifetimeMax = 5.f;
    ParticleSimulation sim;
    sim.play(s, 7);
    run(sim, s, 30);
    EXPECT_EQ(sim.count(), 15u);
    run(sim, s, 30);
    EXPECT_EQ(sim.count(), 30u);
    EXPECT_FALSE(sim.isEmitting());
    run(sim, s, 60);
    EXPECT_EQ(sim.count(), 30u);
    EXPECT_TRUE(sim.isAlive());
}

TEST(ParticleSimulation, ALoopingEmitterBurstsEveryCycle) {
    ParticleSettings s;
    s.burstCount = 4;
    s.duration = 0.5f;
    s.looping = true;
    s.lifetimeMin = s.lifetimeMax = 10.f;
    ParticleSimulation sim;
    sim.play(s, 7);
    // 120 frames are 2 s, or four cycles of 0.5 s. Bursts fall at 0, 0.5, 1, 1.5 and 2 s, which
    // makes five.
    run(sim, s, 120);
    EXPECT_EQ(sim.count(), 4u * 5u) << "at 0 and at the end of each of the four cycles";
    EXPECT_TRUE(sim.isEmitting());
}

TEST(ParticleSimulation, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSettings s;
    s.burstCount = 10;
    s.lifetimeMin = 0.5f;
    s.lifetimeMax = 1.f;
    ParticleSimulation sim;
    sim.play(s, 7);
    run(sim, s, 1);
    run(sim, s, 27); // 0.45 s
    EXPECT_EQ(sim.count(), 10u);
    for (const Particle& p : sim) EXPECT_LE(p.age, p.lifetime);
    run(sim, s, 33); // 1.0 s and a frame
    EXPECT_EQ(sim.count(), 0u);
    EXPECT_FALSE(sim.isAlive());
}

TEST(ParticleSimulation, StopEndsEmissionAndCanClear) {
    ParticleSettings s;
    s.rate = 60.f;
    s.looping = true;
    s.lifetimeMin = s.lifetimeMax = 1.f;
    ParticleSimulation sim;
    sim.play(s, 7);
    run(sim, s, 30);
    size_t before = sim.count();
    sim.stop();
    // At 31 frames no particle has reached its 1 s lifetime. Had emission gone on at 60 a second,
    // this frame would raise the count.
    run(sim, s, 1);
    EXPECT_LE(sim.count(), before) << "no births after stop";
    sim.stop(true);
    EXPECT_EQ(sim.count(), 0u);
}

TEST(ParticleSimulation, TheSameSeedGivesTheSameEffect) {
    ParticleSettings s;
    s.burstCount = 20;
    s.rate = 40.f;
    s.speedMin = 1.f;
    s.speedMax = 3.f;
    s.spread = 120.f;
    s.radius = 0.5f;
    s.lifetimeMin = 0.5f;
    s.lifetimeMax = 2.f;
    s.gravity = {0.f, -9.8f};
    // A fresh simulation per call leaves the seed as the one difference. The ranges in the
    // settings give the seed something to decide, and the order of the particles is compared too.
    auto positions = [&](uint64_t seed) {
        ParticleSimulation sim;
        sim.play(s, seed);
        run(sim, s, 45);
        std::vector<float> out;
        for (const Particle& p : sim) {
            out.push_back(p.position.x);
            out.push_back(p.position.y);
        }
        return out;
    };
    EXPECT_EQ(positions(42), positions(42));
    EXPECT_NE(positions(42), positions(43));
}

TEST(ParticleSimulation, SpeedSpreadAndGravityShapeTheFlight) {
    ParticleSettings s;
    s.burstCount = 50;
    s.speedMin = s.speedMax = 2.f;
    s.direction = 0.f; // to the right
    s.spread = 60.f;
    s.lifetimeMin = s.lifetimeMax = 2.f;
    ParticleSimulation sim;
    sim.play(s, 3);
    run(sim, s, 30); // half a second
    for (const Particle& p : sim) {
        // 2 units a second for half a second make 1 unit. The margin covers more than one frame of
        // travel, 2 / 60 = 0.033.
        EXPECT_NEAR(p.position.length(), 1.f, 0.05f);
        // The spread is the full angle of the cone, so 60 degrees allow 30 to either side of the
        // direction.
        EXPECT_LE(std::abs(std::atan2(p.position.y, p.position.x)) * kRadToDeg, 30.01f);
    }
    ParticleSettings falling;
    falling.burstCount = 1;
    falling.speedMin = falling.speedMax = 0.f;
    falling.gravity = {0.f, -10.f};
    falling.lifetimeMin = falling.lifetimeMax = 5.f;
    ParticleSimulation drop;
    drop.play(falling, 3);
    // The first frame gives birth, which leaves 60 frames, or 1 s, of fall: 0.5 * 10 * 1 = 5.
    // Summing the speed frame by frame can miss that by 10 / 120 = 0.083, inside the margin.
    run(drop, falling, 61);
    EXPECT_NEAR(drop.begin()->position.y, -5.f, 0.1f) << "half g t squared after a second";
}

TEST(ParticleSimulation, SizeAndColourFollowTheirLifeKeys) {
    ParticleSettings s;
    s.color = Color{1.f, 0.5f, 1.f, 1.f};
    s.sizeOverLife = {{0.f, 0.f}, {0.5f, 2.f}, {1.f, 1.f}};
    s.colorOverLife = {{0.f, kWhite}, {1.f, kClear}};
    Particle p;
    p.size = 0.5f;
    p.lifetime = 2.f;
    struct Case {
        float age;
        float size;
        float alpha;
    };
    // Keys are placed by age over lifetime. Age 0.5 of 2 s is 0.25, halfway between the size keys
    // 0 and 2, so the size is 0.5 * 1 = 0.5 and the alpha 1 - 0.25 = 0.75.
    for (Case c : {Case{0.f, 0.f, 1.f}, Case{0.5f, 0.5f, 0.75f}, Case{1.f, 1.f, 0.5f}, Case{1.5f, 0.75f, 0.25f}}) {
        SCOPED_TRACE(c.age);
        p.age = c.age;
        EXPECT_NEAR(ParticleSimulation::sizeOf(s, p), c.size, 1e-5f);
        Color color = ParticleSimulation::colorOf(s, p);
        EXPECT_NEAR(color.a, c.alpha, 1e-5f);
        EXPECT_NEAR(color.g, 0.5f * (1.f - c.age / 2.f), 1e-5f) << "the start colour times the life colour";
    }
}

class ParticleEmitterTest : public test::RenderFixture {};

TEST_F(ParticleEmitterTest, WorldParticlesStayBehindAndLocalOnesFollow) {
    auto make = [&](SimulationSpace space) {
        Object* o = engine.createObject(space == SimulationSpace::World ? "world" : "local");
        auto* e = o->addComponent<ParticleEmitter>();
        e->settings.burstCount = 1;
        e->settings.speedMin = e->settings.speedMax = 0.f;
        e->settings.lifetimeMin = e->settings.lifetimeMax = 10.f;
        e->settings.space = space;
        return e;
    };
    ParticleEmitter* world = make(SimulationSpace::World);
    ParticleEmitter* local = make(SimulationSpace::Local);
    // Both particles are born in this frame, while the objects are still at the origin. Moving the
    // objects first would put both at x = 2 and hide the difference.
    frame();
    world->object().localPosition = {2.f, 0.f, 0.f};
    local->object().localPosition = {2.f, 0.f, 0.f};
    frame();
    // Maps the centre of the drawn item from the screen back to world units. A failed EXPECT does
    // not leave the lambda, so the empty check guards items[0].
    auto drawnX = [&](const ParticleEmitter* e) {
        auto items = backend.itemsFrom(e);
        EXPECT_EQ(items.size(), 1u);
        return items.empty() ? 0.f : camera->screenToWorld(items[0]->bounds.centre()).x;
    };
    EXPECT_NEAR(drawnX(world), 0.f, 0.02f);
    EXPECT_NEAR(drawnX(local), 2.f, 0.02f);
}

TEST_F(ParticleEmitterTest, AnEffectThatIsDoneRemovesItsObject) {
    Object* o = engine.createObject("burst");
    auto* e = o->addComponent<ParticleEmitter>();
    e->settings.burstCount = 8;
    e->settings.lifetimeMin = e->settings.lifetimeMax = 0.25f;
    e->destroyWhenDone = true;
    // The Ref turns false once the object is gone, which happens between 10 frames (0.17 s) and 20
    // (0.33 s). After that o and e dangle, and the Ref is what may still be asked.
    Ref<Object> burst(o);
    test::runFrames(engine, 10);
    EXPECT_TRUE(burst);
    EXPECT_EQ(e->particleCount(), 8u);
    test::runFrames(engine, 10);
    EXPECT_FALSE(burst);
}

TEST_F(ParticleEmitterTest, EmittersSeededByTheEngineRepeatForTheSameSeed) {
    // Hides the file's run helper inside this test. A new Engine per call, seeded before the
    // emitter exists, leaves the seed as the one difference.
    auto run = [](uint64_t seed) {
        Engine e;
        e.random().seed(seed);
        Object* o = e.createObject("fx");
        auto* emitter = o->addComponent<ParticleEmitter>();
        emitter->settings.burstCount = 10;
        emitter->settings.speedMin = 0.f;
        emitter->settings.speedMax = 4.f;
        test::runFrames(e, 20);
        std::vector<float> xs;
        for (const Particle& p : emitter->simulation()) xs.push_back(p.position.x);
        return xs;
    };
    EXPECT_EQ(run(5), run(5));
    EXPECT_NE(run(5), run(6));
}

} // namespace
} // namespace eng

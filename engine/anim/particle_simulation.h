// The particles of one effect: emission by rate and bursts, motion under gravity,
// ageing and death, in a pool sized once (nothing is allocated per frame). The settings
// belong to the emitter and are passed in, so changes to them apply at once. Drawing is
// the emitters' business; this is plain simulation that tests can drive directly.
//
//   ParticleSimulation sim;
//   sim.play(settings, seed);
//   sim.update(settings, dt, emitterToWorld);
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/particle_settings.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/device/random.h"

namespace eng {

struct Particle {
    Vec2 position; // in the simulation space
    Vec2 velocity;
    float age = 0.f;
    float lifetime = 1.f;
    float size = 1.f;
    float rotation = 0.f;
    float spin = 0.f;
};

class ParticleSimulation {
public:
    // Starts a cycle of emission (its burst comes with the next update) with the
    // random sequence of `seed`; particles alive now carry on.
    void play(const ParticleSettings& settings, uint64_t seed);
    // Emission ends; live particles finish their lives unless `clear`.
    void stop(bool clear = false);
    void clear() { count_ = 0; }
    // As a new simulation, keeping the particles' storage.
    void reset();
    // Storage for as many particles as `settings` may have at once.
    void reserve(const ParticleSettings& settings);
    // `count` particles now, emitting or not.
    void emit(const ParticleSettings& settings, int count, const Affine2& emitterToWorld);

    // `emitterToWorld` places births (world space) or is ignored (local space).
    void update(const ParticleSettings& settings, double dt, const Affine2& emitterToWorld);

    bool isEmitting() const { return emitting_; }
    // Emitting or with particles still alive.
    bool isAlive() const { return emitting_ || count_ > 0; }
    size_t count() const { return count_; }
    // The live particles, oldest first.
    const Particle* begin() const { return pool_.data(); }
    const Particle* end() const { return pool_.data() + count_; }

    static float sizeOf(const ParticleSettings& settings, const Particle& p);
    static Color colorOf(const ParticleSettings& settings, const Particle& p);

private:
    void spawn(const ParticleSettings& settings, const Affine2& emitterToWorld);

    std::vector<Particle> pool_;
    size_t count_ = 0;
    Random random_;
    bool emitting_ = false;
    bool burstDue_ = false;
    double cycleTime_ = 0.0;
    double owed_ = 0.0; // fractions of a particle the rate has accrued
};

} // namespace eng

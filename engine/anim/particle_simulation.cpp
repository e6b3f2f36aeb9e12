/*
 * Ages, moves and drops the particles of one effect, then adds the births that a burst or the rate
 * owes for the step. play() only arms the state; update() then does the work each step, and emit()
 * and spawn() put new particles at the end of the live range. The live ones fill the front of the
 * pool up to `count_`, and the rest is spare storage. sizeOf() and colorOf() work out the look
 * from a particle's age without changing it.
 */
#include "engine/anim/particle_simulation.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Expects keys in rising `t`; before the first and past the last the end keys hold. With sizes 1
// at 0 and 0 at 1, `t` 0.25 mixes a quarter of the way, to 0.75.
template <class Key, class Value, class Get, class Mix>
Value overLife(const std::vector<Key>& keys, float t, Value fallback, Get get, Mix mix) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().t) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            float span = b.t - a.t;
            return mix(get(a), get(b), span > 0.f ? (t - a.t) / span : 1.f);
        }
    }
    return get(keys.back());
}

} // namespace

void ParticleSimulation::reserve(const ParticleSettings& settings) {
    // Grows only when the settings ask for more; never while the pool is in use each frame.
    if (pool_.size() < size_t(std::max(0, settings.maxParticles))) pool_.resize(size_t(settings.maxParticles));
}

void ParticleSimulation::play(const ParticleSettings& settings, uint64_t seed) {
    random_.seed(seed);
    reserve(settings);
    emitting_ = true;
    burstDue_ = true;
    cycleTime_ = 0.0;
    owed_ = 0.0;
}

void ParticleSimulation::reset() {
    count_ = 0;
    random_ = Random();
    emitting_ = false;
    burstDue_ = false;
    cycleTime_ = 0.0;
    owed_ = 0.0;
}

void ParticleSimulation::stop(bool clearParticles) {
    emitting_ = false;
    burstDue_ = false;
    if (clearParticles) clear();
}

void ParticleSimulation::emit(const ParticleSettings& settings, int count, const Affine2& emitterToWorld) {
    reserve(settings);
    for (int i = 0; i < count; ++i) spawn(settings, emitterToWorld);
}

void ParticleSimulation::spawn(const ParticleSettings& s, const Affine2& m) {
    // The pool never shrinks, so a lowered maxParticles needs its own check; births past either
    // limit are dropped.
    if (count_ >= pool_.size() || count_ >= size_t(std::max(0, s.maxParticles))) return;
    Particle& p = pool_[count_++];
    Vec2 at;
    if (s.radius > 0.f) {
        // sqrt spreads births evenly over the disc, not bunched at its centre.
        at = rotateDegrees({s.radius * std::sqrt(random_.value()), 0.f}, random_.range(0.f, 360.f));
    }
    float heading = s.direction + random_.range(-0.5f * s.spread, 0.5f * s.spread);
    Vec2 velocity = rotateDegrees({random_.range(s.speedMin, s.speedMax), 0.f}, heading);
    if (s.space == SimulationSpace::World) {
        at = m.apply(at);
        velocity = m.applyVector(velocity);
    }
    p.position = at;
    p.velocity = velocity;
    p.age = 0.f;
    // The floor keeps the division by lifetime in sizeOf() and colorOf() away from zero.
    p.lifetime = std::max(1e-3f, random_.range(s.lifetimeMin, s.lifetimeMax));
    p.size = random_.range(s.sizeMin, s.sizeMax);
    p.rotation = random_.range(s.rotationMin, s.rotationMax);
    p.spin = random_.range(s.spinMin, s.spinMax);
}

void ParticleSimulation::update(const ParticleSettings& settings, double dt, const Affine2& emitterToWorld) {
    const float step = float(dt);
    const Vec2 fall = settings.gravity * step;
    size_t kept = 0;
    // Survivors move down in place: `kept` never passes `i`, so no unread particle is overwritten
    // and the order stays oldest first.
    for (size_t i = 0; i < count_; ++i) {
        Particle p = pool_[i];
        p.age += step;
        if (p.age >= p.lifetime) continue;
        p.velocity += fall;
        p.position += p.velocity * step;
        p.rotation += p.spin * step;
        pool_[kept++] = p;
    }
    count_ = kept;

    if (!emitting_) return;
    if (burstDue_) {
        burstDue_ = false;
        emit(settings, settings.burstCount, emitterToWorld);
        if (!settings.looping && settings.rate <= 0.f) {
            emitting_ = false; // a lone burst: nothing more will come
            return;
        }
    }
    // Sums of 1/60 s frames fall a hair short of round cycle lengths and rates.
    constexpr double kEpsilon = 1e-9;
    double emitFor = dt;
    cycleTime_ += dt;
    // A looping emitter without a cycle length just keeps going.
    bool cycleEnded = cycleTime_ + kEpsilon >= settings.duration && (settings.duration > 0.f || !settings.looping);
    // Only the part of the step inside the cycle counts: duration 1 reached at 1.05 with a 0.1
    // step emits for 0.05.
    if (cycleEnded && !settings.looping) emitFor = std::max(0.0, dt - (cycleTime_ - settings.duration));
    // Rate 30 with 0.05 s steps owes 1.5: one is born, 0.5 waits, and the next step owes 2.
    owed_ += double(settings.rate) * emitFor;
    auto due = static_cast<int>(std::floor(owed_ + kEpsilon));
    owed_ = std::max(0.0, owed_ - due);
    emit(settings, due, emitterToWorld);
    if (!cycleEnded) return;
    if (settings.looping) {
        // The overshoot carries into the next cycle. One cycle is taken off per update, so a step
        // spanning several gives its later bursts in the following updates.
        cycleTime_ = std::max(0.0, cycleTime_ - double(settings.duration));
        emit(settings, settings.burstCount, emitterToWorld);
    } else {
        emitting_ = false;
    }
}

float ParticleSimulation::sizeOf(const ParticleSettings& settings, const Particle& p) {
    float t = p.age / p.lifetime;
    return p.size * overLife(settings.sizeOverLife, t, 1.f, [](const LifeKey& k) { return k.value; },
                             [](float a, float b, float f) { return lerp(a, b, f); });
}

Color ParticleSimulation::colorOf(const ParticleSettings& settings, const Particle& p) {
    float t = p.age / p.lifetime;
    Color k = overLife(settings.colorOverLife, t, kWhite, [](const LifeColorKey& key) { return key.color; },
                       [](Color a, Color b, float f) {
                           return Color{lerp(a.r, b.r, f), lerp(a.g, b.g, f), lerp(a.b, b.b, f), lerp(a.a, b.a, f)};
                       });
    const Color& c = settings.color;
    return {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
}

} // namespace eng

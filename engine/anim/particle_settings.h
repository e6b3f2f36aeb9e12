// How a particle effect emits and how its particles move and look: plain data,
// set by the code that builds an effect and shared by its world and interface emitters.
// Units are the emitter's: world units in the world, reference pixels in a canvas.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace eng {

enum class SimulationSpace : uint8_t {
    World, // particles stay where they were born when the emitter moves
    Local, // particles move with the emitter
};

// A value over a particle's life: `t` from 0 (born) to 1 (gone).
struct LifeKey {
    float t = 0.f;
    float value = 1.f;
};
struct LifeColorKey {
    float t = 0.f;
    Color color = kWhite;
};

struct ParticleSettings {
    // --- emission ---
    float rate = 0.f;         // particles per second while emitting
    int burstCount = 0;       // particles at once at the start of every cycle
    float duration = 1.f;     // seconds of a cycle of emission; a lone burst (no rate, no loop) ends at once
    bool looping = false;     // cycles for ever
    int maxParticles = 64;    // the pool: no more live at once
    float radius = 0.f;       // born anywhere in a disc this wide around the emitter

    // --- motion ---
    float lifetimeMin = 1.f, lifetimeMax = 1.f; // seconds
    float speedMin = 1.f, speedMax = 1.f;       // units per second
    float direction = 90.f;                     // degrees, the middle of the spread (90: up)
    float spread = 360.f;                       // degrees of the cone they leave in
    Vec2 gravity;                               // units per second per second
    float rotationMin = 0.f, rotationMax = 0.f; // degrees at birth
    float spinMin = 0.f, spinMax = 0.f;         // degrees per second
    SimulationSpace space = SimulationSpace::World;

    // --- look ---
    float sizeMin = 0.2f, sizeMax = 0.2f; // diameter in units at birth
    Color color = kWhite;                 // at birth
    std::vector<LifeKey> sizeOverLife;    // multiplies the size; empty: constant
    std::vector<LifeColorKey> colorOverLife; // multiplies the colour; empty: constant
    bool additive = false;                // glow: adds light instead of covering

    // 0: each play seeds itself from the engine's random source.
    uint64_t seed = 0;
};

} // namespace eng

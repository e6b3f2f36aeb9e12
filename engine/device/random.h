// The game's one source of random numbers: PCG32 (O'Neill's XSH-RR output), with every
// distribution written here so a seed gives the same sequence on every platform.
//
//   Random rng;            // seeded from a fixed default; call seed() for another sequence
//   int colour = rng.range(0, 6);
#pragma once

#include <cstdint>

namespace eng {

struct RandomVec2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct RandomVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

class Random {
public:
    static constexpr uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;
    static constexpr uint64_t kDefaultStream = 0xda3e39cb94b95bdbULL;

    explicit Random(uint64_t seedValue = kDefaultSeed) { seed(seedValue); }

    // Different streams give unrelated sequences for the same seed.
    void seed(uint64_t seedValue, uint64_t stream = kDefaultStream);

    uint32_t nextU32();
    // Uniform in [min, maxExclusive); min when maxExclusive <= min. Unbiased.
    int range(int min, int maxExclusive);
    // Uniform between the two bounds, both included (either order).
    float range(float min, float maxInclusive);
    // Uniform in [0, 1], both included, in steps of 1 / (2^24 - 1).
    float value();
    RandomVec2 onUnitCircle();
    RandomVec3 onUnitSphere();

private:
    uint64_t state_ = 0;
    uint64_t increment_ = 0;
};

} // namespace eng

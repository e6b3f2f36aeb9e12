#include "engine/device/random.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Rejects points this close to the centre, whose direction float rounding would skew.
constexpr float kMinLengthSquared = 1e-6f;
} // namespace

void Random::seed(uint64_t seedValue, uint64_t stream) {
    state_ = 0;
    increment_ = (stream << 1u) | 1u;
    nextU32();
    state_ += seedValue;
    nextU32();
}

uint32_t Random::nextU32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    // Lemire's multiply-and-reject: no modulo bias, and rarely a second draw.
    uint64_t m = static_cast<uint64_t>(nextU32()) * span;
    auto low = static_cast<uint32_t>(m);
    if (low < span) {
        const uint32_t threshold = static_cast<uint32_t>(-span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(nextU32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32u));
}

float Random::range(float min, float maxInclusive) {
    const float t = value();
    const float result = min + (maxInclusive - min) * t;
    // Rounding in the product can step just past a bound.
    return std::clamp(result, std::min(min, maxInclusive), std::max(min, maxInclusive));
}

float Random::value() {
    return static_cast<float>(nextU32() >> 8u) / 16777215.0f;
}

// Directions come from rejection sampling in the square/cube: it needs only sqrt, which
// IEEE rounds exactly, so unlike sin/cos the result does not depend on the maths library.
RandomVec2 Random::onUnitCircle() {
    for (;;) {
        const float x = range(-1.0f, 1.0f);
        const float y = range(-1.0f, 1.0f);
        const float lengthSquared = x * x + y * y;
        if (lengthSquared > kMinLengthSquared && lengthSquared <= 1.0f) {
            const float inv = 1.0f / std::sqrt(lengthSquared);
            return {x * inv, y * inv};
        }
    }
}

RandomVec3 Random::onUnitSphere() {
    for (;;) {
        const float x = range(-1.0f, 1.0f);
        const float y = range(-1.0f, 1.0f);
        const float z = range(-1.0f, 1.0f);
        const float lengthSquared = x * x + y * y + z * z;
        if (lengthSquared > kMinLengthSquared && lengthSquared <= 1.0f) {
            const float inv = 1.0f / std::sqrt(lengthSquared);
            return {x * inv, y * inv, z * inv};
        }
    }
}

} // namespace eng

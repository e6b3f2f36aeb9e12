// A value curve: keys of (time, value) with in and out tangents, read at any time by
// cubic Hermite interpolation between the two keys around it, and held at the first or
// last key's value outside them. Editors and layouts give a shape as a few keys.
//
//   ValueCurve depth{{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}}; // flat tangents: a smooth hump
//   float d = depth.evaluate(0.25f);                        // 0.5
#pragma once

#include <initializer_list>
#include <vector>

namespace eng {

struct CurveKey {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;  // slope (value per unit of time) arriving at the key
    float outTangent = 0.f; // slope leaving it
};

class ValueCurve {
public:
    ValueCurve() = default;
    // Keys in any order; they are kept sorted by time (keys of equal time keep their order).
    ValueCurve(std::initializer_list<CurveKey> keys);

    // Through the given (time, value) points, each tangent the slope between its two
    // neighbours (one-sided at the ends): a smooth curve that rests exactly on them.
    static ValueCurve smooth(std::initializer_list<CurveKey> points);
    // A straight line from (t0, v0) to (t1, v1).
    static ValueCurve line(float t0, float v0, float t1, float v1);

    void addKey(CurveKey key);
    const std::vector<CurveKey>& keys() const { return keys_; }

    // 0 without keys, the key's value with one.
    float evaluate(float time) const;

private:
    std::vector<CurveKey> keys_;
};

} // namespace eng

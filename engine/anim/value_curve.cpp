/*
 * Keeps keys sorted by time and evaluates the cubic Hermite curve through them, holding the end
 * values outside their range.
 */
#include "engine/anim/value_curve.h"

#include <algorithm>

namespace eng {

ValueCurve::ValueCurve(std::initializer_list<CurveKey> keys) {
    keys_.reserve(keys.size());
    for (const CurveKey& k : keys) addKey(k);
}

ValueCurve ValueCurve::smooth(std::initializer_list<CurveKey> points) {
    ValueCurve curve(points);
    std::vector<CurveKey>& k = curve.keys_;
    const size_t n = k.size();
    for (size_t i = 0; i < n; ++i) {
        const CurveKey& before = k[i == 0 ? 0 : i - 1];
        const CurveKey& after = k[i + 1 < n ? i + 1 : n - 1];
        const float span = after.time - before.time;
        // Slope between the two neighbours, replacing given tangents; an end key stands in for its
        // missing neighbour. Points (0,0), (1,2), (2,2) get slopes 2, 1 and 0.
        k[i].inTangent = k[i].outTangent = span > 0.f ? (after.value - before.value) / span : 0.f;
    }
    return curve;
}

ValueCurve ValueCurve::line(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return ValueCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

void ValueCurve::addKey(CurveKey key) {
    // A key with an equal time goes after the existing ones, so two keys at one time form a step,
    // and evaluating exactly there gives the later one's value.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const CurveKey& k) { return t < k.time; });
    keys_.insert(at, key);
}

float ValueCurve::evaluate(float time) const {
    if (keys_.empty()) return 0.f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float span = b.time - a.time; // > 0: time lies strictly between distinct times
    const float s = (time - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time while s runs from 0 to 1, hence the factor span. A line from
    // (0,0) to (2,4) at time 0.5 gives 0.625 + 0.5625 - 0.1875 = 1.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

} // namespace eng

/*
 * Turns linear progress into eased progress, one formula per curve. The power curves are written
 * once in their In form; Out runs that backwards as 1 - in(1 - t), and InOut joins two half-size
 * copies in the middle. Both ends are settled before any formula runs.
 */
#include "engine/anim/easing.h"

#include <cmath>

#include "engine/core/math.h"

namespace eng {

namespace {

float bounceOut(float t) {
    // Four arcs of falling heights; 7.5625 and 2.75 make the first arc reach 1 at t = 1/2.75.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        // Centres t on the second arc. At the arc's edges, 0.5 / 2.75 away, the square term is
        // 0.25, and 0.25 + 0.75 = 1, so it meets its neighbours. The later arcs work alike.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float inOut(float t, float (*in)(float)) {
    // With quadIn, 0.25 gives 0.125 and 0.75 gives 0.875.
    return t < 0.5f ? in(t * 2.f) * 0.5f : 1.f - in((1.f - t) * 2.f) * 0.5f;
}

float quadIn(float t) { return t * t; }
float cubicIn(float t) { return t * t * t; }
float quartIn(float t) { return t * t * t * t; }
float sineIn(float t) { return 1.f - std::cos(t * kPi * 0.5f); }

} // namespace

float applyEase(Ease ease, float t) {
    // Exact ends, whatever the curve's float rounding.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    const float u = 1.f - t;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::QuadIn: return quadIn(t);
    case Ease::QuadOut: return 1.f - quadIn(u);
    case Ease::QuadInOut: return inOut(t, quadIn);
    case Ease::CubicIn: return cubicIn(t);
    case Ease::CubicOut: return 1.f - cubicIn(u);
    case Ease::CubicInOut: return inOut(t, cubicIn);
    case Ease::QuartIn: return quartIn(t);
    case Ease::QuartOut: return 1.f - quartIn(u);
    case Ease::QuartInOut: return inOut(t, quartIn);
    case Ease::SineIn: return sineIn(t);
    case Ease::SineOut: return std::sin(t * kPi * 0.5f);
    case Ease::SineInOut: return 0.5f * (1.f - std::cos(t * kPi));
    // The formula only climbs to 1 - 1/1024, so the fixed end above closes the last step.
    case Ease::ExpoOut: return 1.f - std::pow(2.f, -10.f * t);
    case Ease::BackOut: {
        constexpr float s = 1.70158f; // about a 10% overshoot
        // Passes 1 at about t = 0.37 and comes back down to it at the end.
        return 1.f - (s + 1.f) * u * u * u + s * u * u;
    }
    case Ease::ElasticOut: {
        constexpr float period = 0.3f;
        // The quarter-period shift starts the sine at -1, so the curve leaves from 0; it first
        // crosses 1 at t = 0.075.
        return std::pow(2.f, -10.f * t) * std::sin((t - period / 4.f) * (2.f * kPi) / period) + 1.f;
    }
    case Ease::BounceOut: return bounceOut(t);
    }
    return t;
}

} // namespace eng

#include "engine/ui/fill_geometry.h"

#include <algorithm>
#include <cmath>

namespace eng {

Rect linearFill(float amount, FillMethod method, FillOrigin origin) {
    const float a = clamp01(amount);
    if (method == FillMethod::Vertical) {
        return origin == FillOrigin::Top ? Rect{0.f, 1.f - a, 1.f, a} : Rect{0.f, 0.f, 1.f, a};
    }
    return origin == FillOrigin::Right ? Rect{1.f - a, 0.f, a, 1.f} : Rect{0.f, 0.f, a, 1.f};
}

namespace {

// The point of the unit square's rim in the direction `degrees` from its centre.
Vec2 rimPoint(float degrees) {
    const float r = degrees * kDegToRad;
    Vec2 d{std::cos(r), std::sin(r)};
    const float m = std::max(std::fabs(d.x), std::fabs(d.y));
    d = d / m;
    // Snap what rounding left a hair off the edge.
    auto snap = [](float v) { return std::fabs(std::fabs(v) - 1.f) < 1e-5f ? std::copysign(1.f, v) : v; };
    return {0.5f + 0.5f * snap(d.x), 0.5f + 0.5f * snap(d.y)};
}

} // namespace

int radialFill(float amount, FillOrigin origin, bool clockwise, Vec2 (&points)[kMaxRadialPoints]) {
    const float sweep = clamp01(amount) * 360.f;
    if (sweep <= 0.f) return 0;
    float start = 0.f;
    switch (origin) {
    case FillOrigin::Right: start = 0.f; break;
    case FillOrigin::Top: start = 90.f; break;
    case FillOrigin::Left: start = 180.f; break;
    case FillOrigin::Bottom: start = 270.f; break;
    }
    const float turn = clockwise ? -1.f : 1.f;
    int n = 0;
    points[n++] = {0.5f, 0.5f};
    points[n++] = rimPoint(start);
    // Every origin is the middle of a side, so the corners come 45, 135, 225 and 315 degrees on.
    for (float corner = 45.f; corner < sweep; corner += 90.f) points[n++] = rimPoint(start + turn * corner);
    points[n++] = rimPoint(start + turn * sweep);
    return n;
}

} // namespace eng

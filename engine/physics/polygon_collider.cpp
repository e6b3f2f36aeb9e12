/*
 * Validates a convex outline and stores it counter-clockwise for placePolygon. Every check runs
 * before the first write to the members, so a rejected call throws and leaves the previous polygon
 * in place.
 */
#include "engine/physics/polygon_collider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace eng {

namespace {

[[noreturn]] void reject(const std::string& why) { throw std::invalid_argument("polygon collider: " + why); }

} // namespace

void PolygonCollider::setPoints(std::span<const Vec2> points) {
    const size_t n = points.size();
    if (n < 3 || n > size_t(kMaxPolygonPoints)) {
        reject(std::to_string(n) + " corners given, 3 to " + std::to_string(kMaxPolygonPoints) + " are allowed");
    }
    // Shoelace sum: a unit square gives 2 counter-clockwise and -2 clockwise, so the sign tells
    // the winding.
    float twiceArea = 0.f;
    for (size_t i = 0; i < n; ++i) twiceArea += cross(points[i], points[(i + 1) % n]);
    if (std::fabs(twiceArea) < 1e-9f) reject("the corners enclose no area");
    const float winding = twiceArea > 0.f ? 1.f : -1.f;

    // Convex: no corner turns the other way, and the turns add up to one revolution
    // (a star turns the same way at every corner but goes round twice).
    float turning = 0.f;
    for (size_t i = 0; i < n; ++i) {
        Vec2 e1 = points[(i + 1) % n] - points[i];
        Vec2 e2 = points[(i + 2) % n] - points[(i + 1) % n];
        if (e1.lengthSquared() < 1e-12f) reject("corner " + std::to_string((i + 1) % n) + " repeats the one before");
        // Dividing by both lengths makes the tolerance independent of the polygon's size, and
        // corners on a straight edge pass. e2 may still be zero here, as its own check comes one
        // iteration later.
        float sine = cross(e1, e2) / (e1.length() * std::max(e2.length(), 1e-12f));
        if (sine * winding < -1e-5f) reject("not convex: it bends inwards at corner " + std::to_string((i + 1) % n));
        turning += std::atan2(cross(e1, e2), dot(e1, e2));
    }
    // A square turns 4 times pi/2, exactly 2 pi; a five-pointed star totals 4 pi and fails.
    if (std::fabs(std::fabs(turning) - 2.f * kPi) > 0.5f) reject("not convex: the outline crosses itself");

    std::copy(points.begin(), points.end(), points_.begin());
    count_ = int(n);
    if (winding < 0.f) std::reverse(points_.begin(), points_.begin() + count_);
}

void PolygonCollider::worldShape(WorldShape& out) const { placePolygon(points_.data(), count_, out); }

} // namespace eng

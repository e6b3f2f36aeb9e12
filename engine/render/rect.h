// Axis-aligned rectangle in screen pixels (origin bottom-left, y up) or world units.
#pragma once

#include "engine/core/math.h"

namespace eng {

// A corner plus a size, from which the far edges, centre and overlap tests are worked out on
// demand; the tests assume width and height aren't negative.
struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    // Strict, unlike contains: boxes 0 to 10 and 10 to 20 share an edge but don't overlap, though
    // both contain 10.
    constexpr bool overlaps(const Rect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace eng

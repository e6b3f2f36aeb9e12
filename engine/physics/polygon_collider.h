// Convex polygon trigger zone (bridges, hiding and crossing zones): 3 to 8 corners
// in local units, moved, turned and scaled with the object.
#pragma once

#include <array>
#include <span>

#include "engine/physics/collider.h"

namespace eng {

class PolygonCollider : public Collider {
public:
    // Either winding; kept counter-clockwise. Throws std::invalid_argument when the
    // corners are too few or many, repeat, enclose no area or do not make a convex polygon.
    void setPoints(std::span<const Vec2> points);
    // Empty until set: an empty polygon touches nothing.
    std::span<const Vec2> points() const { return {points_.data(), size_t(count_)}; }

    void worldShape(WorldShape& out) const override;

private:
    std::array<Vec2, kMaxPolygonPoints> points_{};
    int count_ = 0;
};

} // namespace eng

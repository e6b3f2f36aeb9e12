/*
 * Passes half-size corners to placePolygon, counter-clockwise even when size is negative, because
 * fabs drops the sign.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

namespace eng {

void BoxCollider::worldShape(WorldShape& out) const {
    float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    const Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    placePolygon(corners, 4, out);
}

} // namespace eng

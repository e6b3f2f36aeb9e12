#include "engine/physics/circle_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"

namespace eng {

void CircleCollider::worldShape(WorldShape& out) const {
    const Object& o = object();
    Vec3 scale = o.lossyScale();
    out.isCircle = true;
    out.count = 0;
    // Balls sit on their origin and turn every step: their centre needs no rotation.
    out.centre = offset == Vec2{} ? o.position().xy() : o.localToWorldMatrix().apply(offset);
    out.radius = std::max(radius, 0.f) * std::max(std::fabs(scale.x), std::fabs(scale.y));
}

} // namespace eng

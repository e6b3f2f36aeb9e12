/*
 * Ties a collider to the physics world and to its object's transform. Enabling and disabling
 * register and unregister it, while bounds asks the subclass for a fresh shape on each call.
 * Polygon subclasses build that shape through placePolygon.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/physics_world.h"

namespace eng {

int Collider::layer() const { return object().layer; }

Bounds Collider::bounds() const {
    WorldShape shape;
    worldShape(shape);
    if (shape.isCircle) {
        Vec2 r{shape.radius, shape.radius};
        return {shape.centre - r, shape.centre + r};
    }
    // Starting from the centre means a flattened polygon, whose count is 0, yields a zero-size box
    // there.
    Bounds b{shape.centre, shape.centre};
    for (int i = 0; i < shape.count; ++i) {
        b.min = {std::min(b.min.x, shape.points[i].x), std::min(b.min.y, shape.points[i].y)};
        b.max = {std::max(b.max.x, shape.points[i].x), std::max(b.max.y, shape.points[i].y)};
    }
    return b;
}

void Collider::onEnabled() { engine().physics().add(*this); }

void Collider::onDisabled() { engine().physics().remove(*this); }

// Count must not exceed kMaxPolygonPoints, since out.points is filled unchecked.
void Collider::placePolygon(const Vec2* local, int count, WorldShape& out) const {
    Affine2 m = object().localToWorldMatrix();
    out.isCircle = false;
    out.radius = 0.f;
    out.count = 0;
    Vec2 sum;
    for (int i = 0; i < count; ++i) {
        out.points[i] = m.apply(local[i] + offset);
        sum += out.points[i];
    }
    out.centre = count > 0 ? sum / float(count) : m.apply(offset);
    // Signed area scale: 2 by 3 gives 6, mirrored on one axis -6.
    float det = m.a * m.d - m.b * m.c;
    if (count < 3 || std::fabs(det) < 1e-12f) return; // a zero scale flattens it: it touches nothing
    out.count = count;
    if (det < 0.f) std::reverse(out.points, out.points + count); // a mirror flips the winding back
}

} // namespace eng

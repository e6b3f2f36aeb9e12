// Trigger colliders: the shapes the physics world tests for contacts and casts.
// A collider takes part while it is enabled on an active object; its layer is
// its object's layer, and shape values are picked up at the next physics step.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

inline constexpr int kMaxPolygonPoints = 8; // what a Box2D polygon holds

// World-space axis-aligned box.
struct Bounds {
    Vec2 min;
    Vec2 max;
};

// A collider's shape in world units, as its object stands now.
struct WorldShape {
    bool isCircle = true;
    Vec2 centre;        // circle centre, or the middle of the polygon's corners
    float radius = 0.f; // circles only
    int count = 0;      // polygon corners, counter-clockwise; 0 when empty or squashed flat
    Vec2 points[kMaxPolygonPoints];
};

class Collider : public Component {
public:
    // Contacts are reported, never resolved: nothing in this game pushes anything.
    static constexpr bool isTrigger = true;

    Vec2 offset; // local units, from the object's origin

    Object& attachedObject() const { return object(); }
    int layer() const;
    Bounds bounds() const;
    virtual void worldShape(WorldShape& out) const = 0;

    // Joining and leaving the world follow the effective enabled state.
    void onEnabled() final;
    void onDisabled() final;

protected:
    Collider() = default;
    // The world's bookkeeping is not copied: a template copy registers itself once enabled.
    Collider(const Collider& other) : Component(other), offset(other.offset) {}
    Collider& operator=(const Collider& other) {
        Component::operator=(other);
        offset = other.offset;
        return *this;
    }

    // Corners in local units (offset not yet applied) placed into the world, CCW.
    void placePolygon(const Vec2* local, int count, WorldShape& out) const;

private:
    friend class PhysicsWorld;
    static constexpr int kNoSlot = -1;
    static constexpr int kPending = -2;
    int slot_ = kNoSlot; // index in the world's slots, or one of the states above
};

} // namespace eng

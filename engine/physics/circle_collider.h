// Circle trigger (balls, round zones). The radius is in local units and grows
// with the larger axis of the object's scale; a new radius counts from the next step.
#pragma once

#include "engine/physics/collider.h"

namespace eng {

class CircleCollider : public Collider {
public:
    using ReusedAs = CircleCollider;

    float radius = 0.5f;

    void worldShape(WorldShape& out) const override;
};

} // namespace eng

// Rectangular trigger zone: `size` in local units centred on `offset`, turned and
// scaled with the object.
#pragma once

#include "engine/physics/collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
    Vec2 size{1.f, 1.f};

    void worldShape(WorldShape& out) const override;
};

} // namespace eng

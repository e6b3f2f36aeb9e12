// The zone at a track's end hole. Until the level's revive has been used, every chain
// ball that reaches it pushes its chain back; after that the chain runs on into the hole.
// It sits just short of the hole it is placed under.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class EndControl : public eng::Component {
public:
    static constexpr eng::Vec3 kOffset{0.f, -0.3f, 0.f}; // from the hole, in its frame

    void onCreated() override;
    void onTriggerBegin(eng::Collider& other) override;
};

} // namespace game

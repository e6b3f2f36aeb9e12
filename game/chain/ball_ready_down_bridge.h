// The zone a track crosses just before it runs under a bridge: balls entering it are
// marked to be hidden by the bridge when they reach it.
#pragma once

#include "engine/core/component.h"

namespace game {

class BallReadyDownBridge : public eng::Component {
public:
    void onTriggerBegin(eng::Collider& other) override;
};

} // namespace game

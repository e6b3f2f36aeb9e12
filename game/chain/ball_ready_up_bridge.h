// The zone a track crosses just before it runs over a bridge: balls entering it are
// marked to be drawn over the bridge when they reach it.
#pragma once

#include "engine/core/component.h"

namespace game {

class BallReadyUpBridge : public eng::Component {
public:
    void onTriggerBegin(eng::Collider& other) override;
};

} // namespace game

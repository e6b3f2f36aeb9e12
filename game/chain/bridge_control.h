// The bridge itself: while a chain ball is on it, the ball's name and drawing order say
// whether it runs under the bridge (hidden, shots pass it by) or over it (shadow on the
// deck), as its last ready zone marked it; leaving puts it back in the open.
#pragma once

#include "engine/core/component.h"

namespace game {

class BridgeControl : public eng::Component {
public:
    // The first step inside counts as a step inside.
    void onTriggerBegin(eng::Collider& other) override { onTriggerStay(other); }
    void onTriggerStay(eng::Collider& other) override;
    void onTriggerEnd(eng::Collider& other) override;
};

} // namespace game

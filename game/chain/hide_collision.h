// Hiding and crossing zones. With no track named it hides: balls inside are out of play
// ("off") and, with DestroyThen_In, removed (the screen boundary takes missed shots this
// way). Naming a track makes it a crossing: balls of UnderLine pass under, where shots
// cannot reach them, and balls of AboveLine are drawn on top.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class CurveCreator;

class HideCollision : public eng::Component {
public:
    bool DestroyThen_In = false;
    eng::Ref<CurveCreator> UnderLine;
    eng::Ref<CurveCreator> AboveLine;

    HideCollision() = default;
    HideCollision(const HideCollision&) = default;

    bool isCrossing() const { return UnderLine || AboveLine; }

    void visitRefs(eng::RefRemap& remap) override;
    // The first step inside counts as a step inside.
    void onTriggerBegin(eng::Collider& other) override { onTriggerStay(other); }
    void onTriggerStay(eng::Collider& other) override;
    void onTriggerEnd(eng::Collider& other) override;
};

} // namespace game

// Shrinks the interface's particle effects below this widget on screens whose width to
// height falls short of the reference 1334 / 750, by that shortfall, so an effect keeps
// its size against the screen; wider screens keep the recorded scale.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace game {

class UIParticleScale : public eng::Component {
public:
    static constexpr float kReferenceAspect = 1334.f / 750.f;

    struct ScaleData {
        eng::Ref<eng::Object> transform;
        eng::Vec3 beginScale{1.f, 1.f, 1.f};
    };

    std::vector<ScaleData> scaleDatas; // every effect below, inactive ones included

    UIParticleScale() = default;
    UIParticleScale(const UIParticleScale& other) : Component(other), scaleDatas(other.scaleDatas) {}

    // The factor an effect's recorded scale takes on a screen `width` x `height`.
    static float factorFor(float width, float height);

    void visitRefs(eng::RefRemap& remap) override;
    void onCreated() override; // records the effects and their scales
    void onStarted() override; // scales them for the screen
};

} // namespace game

// The burst where a ball is destroyed: the template holds one child effect per colour
// index 0 to 6; a copy shows the one of its ball's colour and removes itself soon after.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace game {

class EffectForDestroyBall : public eng::Component {
public:
    using ReusedAs = EffectForDestroyBall;

    static constexpr double kLingerSeconds = 0.5;

    int colorIndex = 0; // of the destroyed ball, set before the copy is shown
    std::vector<eng::Ref<eng::Object>> effList; // children, by colour index

    EffectForDestroyBall() = default;
    EffectForDestroyBall(const EffectForDestroyBall&) = default;

    void visitRefs(eng::RefRemap& remap) override;
    void onStarted() override;

    // Shows the colour's burst. A ball with no ordinary colour has none to show, so
    // its effect object goes at once.
    void playEff();
    eng::Routine DestroyPlay();
};

} // namespace game

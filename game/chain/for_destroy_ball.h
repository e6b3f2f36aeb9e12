// A frame-by-frame destruction animation: takes the colour and place of the destroyed
// object, plays its frames one per physics step while growing a little, lingers on the
// last frame and removes itself.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"

namespace game {

class ForDestroyBall : public eng::Component {
public:
    using ReusedAs = ForDestroyBall;

    static constexpr float kGrowPerFrame = 0.005f; // local scale on each axis
    static constexpr double kLingerSeconds = 2.0;  // on the last frame

    eng::Ref<eng::Object> DestroyedObject;  // whose sprite colour and position it copies
    std::vector<eng::Sprite> ListOfDestroy;   // frames for a coloured ball
    std::vector<eng::Sprite> ListOfDestroyMB; // frames for a plain white one

    ForDestroyBall() = default;
    ForDestroyBall(const ForDestroyBall&) = default;

    void visitRefs(eng::RefRemap& remap) override;
    void onStarted() override;

    eng::Routine DestroyPlay();
};

} // namespace game

// Keeps a ball's shadow at a fixed offset below it on screen, whichever way the ball turns.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace game {

class ShadowControl : public eng::Component {
public:
    using ReusedAs = ShadowControl;

    eng::Vec3 setOffXY;         // world offset from the ball (template value)
    eng::Ref<eng::Object> parent; // the ball

    ShadowControl() = default;
    ShadowControl(const ShadowControl&) = default;

    void visitRefs(eng::RefRemap& remap) override;
    void onStarted() override;
    void update() override;
};

} // namespace game

// The floating score over a destroyed ball: drifts sideways a little every physics step
// while its animation pops it up, lifts it and fades it out; it goes once faded.
// The turret sets the text and the outline's colour on a copy of the HUD's template.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class TextRenderer;
}

namespace game {

class ScoreInBall : public eng::Component {
public:
    using ReusedAs = ScoreInBall;

    static constexpr float kDriftRange = 0.02f; // world units per physics step, either way

    // The text's animation "ScoreInBallAnimation": a short pop in size, a rise, and a
    // fade of the whole text (outline included) after a hold.
    struct Animation {
        float popScale = 1.3f;     // of the template's scale, at the start
        double popSeconds = 0.15;  // back to the template's scale
        float rise = 0.55f;        // world units upwards
        double riseSeconds = 0.8;
        double holdSeconds = 0.35; // before the fade
        double fadeSeconds = 0.45;
    };

    eng::Ref<eng::TextRenderer> t_socres; // the score
    eng::Ref<eng::TextRenderer> co;       // the outline: its outlineColor is the ball's colour
    float SpeedX = 0.f;                   // world units per physics step
    Animation ScoreInBallAnimation;

    ScoreInBall() = default;
    ScoreInBall(const ScoreInBall&) = default;

    void visitRefs(eng::RefRemap& remap) override;
    void onStarted() override;
    void physicsStep() override;

private:
    void playAnimation();
};

} // namespace game

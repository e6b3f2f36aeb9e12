// The body of a ball: where it is on its track (sample index `c`, fraction `t`), its
// colour, its rolling animation and its shadow. Chain balls move only through
// LocalUpdate, which steps along the track, turns the ball to face along it and rolls it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace game {

class CurveCreator;
class MainStart;

class BallControl : public eng::Component {
public:
    using ReusedAs = BallControl;

    // How far ahead, in steps, the ball looks to decide where it faces.
    static constexpr float kLookAheadSteps = 5.5f;

    eng::Ref<CurveCreator> ccObject; // the track the ball is on
    eng::Ref<MainStart> msScript;    // the chain it belongs to
    float t = 0.f;                   // sample fraction
    int c = 0;                       // sample index
    std::vector<eng::Sprite> SetOfS_Balls; // rolling frames of its colour
    float convertSpeed = 1.f;        // frames per sample travelled (template value)
    float moved = 0.f;               // rolling not yet turned into frames
    bool ItsBall = true;             // track triggers act only on bodies where this is set
    bool isBallEnd = false;          // the end ball: its sprite never changes
    int spriteIndex = 0;
    int colorIndex = 0;
    eng::Ref<eng::SpriteRenderer> spriteRenderer; // found on first animation
    int bridgeState = 0;             // 0 none ahead, 1 about to run over a bridge, 2 under one
    eng::Ref<eng::SpriteRenderer> srShadow;       // of the child "shadow", when there is one

    BallControl() = default;
    BallControl(const BallControl&) = default;

    void visitRefs(eng::RefRemap& remap) override;
    void onStarted() override;
    // A ball leaves its chain's list before it goes; this keeps the list honest when
    // something destroys a chain ball without taking it out first.
    void onDestroyed() override;

    void LocalUpdate(float speed);
    void AnimationOfBall(float speed);
};

} // namespace game

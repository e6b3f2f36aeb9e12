#include "game/chain/ball_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "game/chain/ball_state.h"
#include "game/chain/curve_creator.h"
#include "game/chain/main_start.h"
#include "game/scenes/level_layers.h"

namespace game {

namespace {

// atan2 in degrees to within 0.001 degree (a polynomial good to 1.2e-5 radians): every
// chain ball turns every step, and the library call costs as much as the rest of the
// step together. Its terms are summed in pairs side by side, so the ball's next steps
// wait less for it.
float directionDegrees(float y, float x) {
    const float ax = std::fabs(x), ay = std::fabs(y);
    const float a = std::min(ax, ay) / std::max(ax, ay);
    const float s = a * a;
    const float s2 = s * s;
    float r = a * ((0.9998660f - 0.3302995f * s) + s2 * ((0.1801410f - 0.0851330f * s) + 0.0208351f * s2));
    if (ay > ax) r = 0.5f * eng::kPi - r;
    if (x < 0.f) r = eng::kPi - r;
    if (y < 0.f) r = -r;
    return r * eng::kRadToDeg;
}

} // namespace

void BallControl::visitRefs(eng::RefRemap& remap) {
    remap(ccObject);
    remap(msScript);
    remap(spriteRenderer);
    remap(srShadow);
}

void BallControl::onStarted() {
    if (eng::Object* shadow = object().findChild("shadow")) srShadow = shadow->getComponent<eng::SpriteRenderer>();
}

void BallControl::onDestroyed() {
    if (MainStart* line = msScript.get()) line->dropBall(*this);
}

void BallControl::LocalUpdate(float speed) {
    if (speed == 0.f) return;
    CurveCreator* track = ccObject.get();
    if (!track) return;
    eng::Object& self = object();

    const eng::Vec3 next = track->GetNewVector(*this, c, 0, speed, t);
    const eng::Vec3 ahead = track->GetNewVector(*this, c, 1, kLookAheadSteps * std::fabs(speed), t);

    // Face along the track, measured from where the ball was before this step.
    const eng::Vec3 from = self.position();
    const float dx = ahead.x - from.x, dy = ahead.y - from.y;
    if (dx != 0.f || dy != 0.f) self.setRotation(directionDegrees(dy, dx) - 90.f);
    self.setPosition(next);

    const std::string& name = self.name;
    const bool open = name == BallState::ball;
    if (open || name == BallState::ballUnderOff || name == BallState::throwBallOff || name == BallState::ballOff ||
        name == BallState::ballUpOff) {
        AnimationOfBall(speed);
    }
    if (open) {
        if (eng::SpriteRenderer* shadow = srShadow.get(); shadow && shadow->sortingOrder > 0) {
            shadow->sortingOrder = LevelLayers::kBallShadowOrder;
        }
    }
}

void BallControl::AnimationOfBall(float speed) {
    const int frames = static_cast<int>(SetOfS_Balls.size());
    moved += convertSpeed * speed;
    // A progress of exactly one frame (either way) waits for the next step.
    if (moved > 1.f) {
        do {
            moved -= 1.f;
            spriteIndex = spriteIndex + 1 >= frames ? 0 : spriteIndex + 1;
        } while (moved >= 1.f);
    }
    if (moved < -1.f) {
        do {
            if (spriteIndex <= 0) spriteIndex = frames;
            spriteIndex -= 1;
            moved += 1.f;
        } while (moved <= -1.f);
    }
    eng::SpriteRenderer* renderer = spriteRenderer.get();
    if (!renderer) {
        renderer = object().getComponent<eng::SpriteRenderer>();
        spriteRenderer = renderer;
    }
    if (isBallEnd || frames == 0 || !renderer) return;
    const eng::Sprite& frame = SetOfS_Balls[size_t(std::clamp(spriteIndex, 0, frames - 1))];
    // Frames of one colour share a texture; copy only when the frame really changes.
    if (renderer->sprite.texture != frame.texture || !(renderer->sprite.region == frame.region)) renderer->sprite = frame;
}

} // namespace game

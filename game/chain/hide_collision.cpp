/*
 * Marks balls inside a trigger zone through their name or draw order and takes the mark off when
 * they leave. The mark sits on the ball itself, so the exit handler needs no list of the balls it
 * changed. Both handlers first ask isCrossing() which of the two modes applies.
 */
#include "game/chain/hide_collision.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/chain/ball_control.h"
#include "game/chain/ball_state.h"
#include "game/chain/curve_creator.h"
#include "game/scenes/level_layers.h"

namespace game {

namespace {
constexpr int kChainOrder = LevelLayers::kChainOrder;
} // namespace

void HideCollision::visitRefs(eng::RefRemap& remap) {
    remap(UnderLine);
    remap(AboveLine);
}

void HideCollision::onTriggerStay(eng::Collider& other) {
    eng::Object& ball = other.attachedObject();
    BallControl* body = ball.getComponent<BallControl>();
    if (!body || !body->ItsBall) return;
    if (!isCrossing()) {
        // A shot is renamed only while its BallControl is disabled and a chain ball only while it
        // is enabled. Once renamed, neither test matches again on later steps.
        if (ball.name == BallState::throwBall && !body->enabled()) {
            ball.name = BallState::throwBallOff;
        } else if (ball.name == BallState::ball && body->enabled()) {
            ball.name = BallState::ballOff;
        }
        if (DestroyThen_In) engine().destroy(&ball);
        return;
    }
    if (ball.name != BallState::ball) return;
    if (body->ccObject == UnderLine) {
        ball.name = BallState::ballUnderOff;
    } else if (body->ccObject == AboveLine) {
        eng::SpriteRenderer* renderer = ball.getComponent<eng::SpriteRenderer>();
        // This runs on every step inside, so the test keeps the order from being raised twice: 5
        // becomes kChainOrder + 5 and is then left alone.
        if (renderer && renderer->sortingOrder < kChainOrder) renderer->sortingOrder += kChainOrder;
    }
}

void HideCollision::onTriggerEnd(eng::Collider& other) {
    eng::Object& ball = other.attachedObject();
    BallControl* body = ball.getComponent<BallControl>();
    if (!body) return;
    if (!isCrossing()) {
        if (!body->ItsBall) return;
        if (ball.name == BallState::throwBallOff) {
            ball.name = BallState::throwBall;
        } else if (ball.name == BallState::ballOff) {
            ball.name = BallState::ball;
        }
        return;
    }
    // The name goes back first, so a ball that passed under also gets through the test below to
    // the draw order step.
    if (ball.name == BallState::ballUnderOff) ball.name = BallState::ball;
    if (ball.name != BallState::ball) return;
    eng::SpriteRenderer* renderer = ball.getComponent<eng::SpriteRenderer>();
    if (renderer && renderer->sortingOrder > kChainOrder) renderer->sortingOrder -= kChainOrder;
}

} // namespace game

/*
 * Turns the mark in bridgeState into a name and a sorting order while an open ball overlaps the
 * bridge, and undoes both when it leaves. The changed name is the memory between the two:
 * onTriggerStay accepts only open balls, so later steps of the same crossing change nothing, and
 * onTriggerEnd restores only balls carrying one of the two bridge names.
 */
#include "game/chain/bridge_control.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/chain/ball_control.h"
#include "game/chain/ball_state.h"
#include "game/scenes/level_layers.h"

namespace game {

namespace {

// Chain balls draw from this order up; under a bridge they drop below it.
constexpr int kChainOrder = LevelLayers::kChainOrder;

void setShadowOrder(BallControl& body, int order) {
    if (eng::SpriteRenderer* shadow = body.srShadow.get()) shadow->sortingOrder = order;
}

} // namespace

void BridgeControl::onTriggerStay(eng::Collider& other) {
    eng::Object& ball = other.attachedObject();
    BallControl* body = ball.getComponent<BallControl>();
    if (!body || body->bridgeState == 0) return;
    if (!body->ItsBall || ball.name != BallState::ball || !body->enabled()) return;
    eng::SpriteRenderer* renderer = ball.getComponent<eng::SpriteRenderer>();
    if (body->bridgeState == 2) {
        ball.name = BallState::ballUnderOff;
        // Subtracting keeps the balls' order among themselves: one at kChainOrder + 3 goes to 3
        // and returns to kChainOrder + 3 on leaving. The test keeps a ball that is already below
        // from being lowered twice.
        if (renderer && renderer->sortingOrder >= kChainOrder) {
            renderer->sortingOrder -= kChainOrder;
            setShadowOrder(*body, LevelLayers::kBallShadowOrder);
        }
    } else if (body->bridgeState == 1) {
        ball.name = BallState::ballUpOff;
        if (renderer && renderer->sortingOrder < kChainOrder) renderer->sortingOrder += kChainOrder;
        setShadowOrder(*body, LevelLayers::kShadowOnDeckOrder);
    }
}

void BridgeControl::onTriggerEnd(eng::Collider& other) {
    eng::Object& ball = other.attachedObject();
    BallControl* body = ball.getComponent<BallControl>();
    if (!body || !body->ItsBall) return;
    if (ball.name != BallState::ballUnderOff && ball.name != BallState::ballUpOff) return;
    ball.name = BallState::ball;
    eng::SpriteRenderer* renderer = ball.getComponent<eng::SpriteRenderer>();
    // Raises a ball that went under; one that ran over is already at or above kChainOrder and
    // stays.
    if (renderer && renderer->sortingOrder < kChainOrder) renderer->sortingOrder += kChainOrder;
    setShadowOrder(*body, LevelLayers::kBallShadowOrder);
}

} // namespace game

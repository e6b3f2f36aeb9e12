/*
 * Sets bridgeState to 2 on chain balls, open or in a hiding zone; BridgeControl acts on that mark
 * once the ball is on the bridge.
 */
#include "game/chain/ball_ready_down_bridge.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/chain/ball_control.h"
#include "game/chain/ball_state.h"

namespace game {

void BallReadyDownBridge::onTriggerBegin(eng::Collider& other) {
    eng::Object& ball = other.attachedObject();
    BallControl* body = ball.getComponent<BallControl>();
    if (body && (ball.name == BallState::ball || ball.name == BallState::ballOff)) body->bridgeState = 2;
}

} // namespace game

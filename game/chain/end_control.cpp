/*
 * Turns a ball entering this trigger into a push back of that ball's own chain, which it finds
 * through msScript.
 */
#include "game/chain/end_control.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/chain/ball_control.h"
#include "game/chain/ball_state.h"
#include "game/chain/main_start.h"
#include "game/level_ui/game_hud_control.h"

namespace game {

void EndControl::onCreated() { object().localPosition = kOffset; }

void EndControl::onTriggerBegin(eng::Collider& other) {
    eng::Object& ball = other.attachedObject();
    // The name must match exactly, so a ball that HideCollision has renamed to an "off" state
    // passes without effect.
    if (ball.name != BallState::ball) return;
    const GameHUDControl* hud = GameHUDControl::instance;
    if (!hud || hud->endBackNum != 0) return;
    BallControl* body = ball.getComponent<BallControl>();
    if (!body) return;
    if (MainStart* line = body->msScript.get()) line->MoveEndBack();
}

} // namespace game

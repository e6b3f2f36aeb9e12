/*
 * Moves the bullet along a fixed direction each physics step and reacts to the two triggers it
 * knows by name. setFire has to come first, since physicsStep does nothing until isFlying is set.
 * The turret reference it stores also leads to the boss, whose pause holds the bullet in place.
 */
#include "game/boss/boss_bullet_control.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/boss/boss_control.h"
#include "game/turret/control_of_pl.h"

namespace game {

void BossBulletControl::setFire(eng::Vec3 direction, ControlOfPl* turret) {
    targetPos = direction;
    cop = turret;
    isFlying = true;
}

void BossBulletControl::physicsStep() {
    if (!isFlying) return;
    const ControlOfPl* turret = cop.get();
    if (const BossControl* boss = turret ? turret->boss.get() : nullptr; boss && boss->isPaused()) return;
    // Dividing by the length makes the speed independent of the target's distance: direction (3,
    // 4) at speed 5 over 0.02 s gives a step of 0.02 and a move of (0.06, 0.08), which is 0.1
    // units. Depth is left as it was.
    const float length = eng::Vec2{targetPos.x, targetPos.y}.length();
    if (length <= 0.f) return;
    const float step = speed * float(engine().time().delta()) / length;
    eng::Vec3 at = object().position();
    at.x += targetPos.x * step;
    at.y += targetPos.y * step;
    object().setPosition(at);
}

void BossBulletControl::onTriggerBegin(eng::Collider& other) {
    const std::string& name = other.attachedObject().name;
    if (name == kBoundary) {
        isFlying = false;
        engine().destroy(&object());
        return;
    }
    if (name != kTurretHitZone) return;
    ControlOfPl* turret = cop.get();
    if (!turret) return;
    // A won level keeps its locks, and a dying boss hurts nobody.
    const BossControl* boss = turret->boss.get();
    if (turret->CanThrow.x > 0.f || (boss && boss->hp <= 0)) return;
    turret->setPaotaiHit();
    if (boss) SoundCenter::playOnSlot(engine(), "SC 3", boss->sound_stun);
}

} // namespace game

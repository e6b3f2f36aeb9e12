// The boss of a boss level: patrols sideways above the track between `left` and `right`,
// stops to fire a bullet at the turret's base, loses one hit of health to each fired ball
// that reaches it, and dies into the level's win. Built by buildLevelBoss.
//
//   boss->bossActivation();   // the turret does this once the chain's start rush is over
#pragma once

#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/shell/sound_center.h"

namespace eng {
class SkeletonPlayer;
struct SkeletonClip;
} // namespace eng

namespace game {

class ControlOfPl;

class BossControl : public eng::Component {
public:
    // Inactive until the start rush ends; then it moves, attacks (animation and one bullet)
    // and waits, in turn; dying from the hit that empties its health until "siwang" ends.
    enum class State { Inactive, Moving, Attacking, Waiting, Dying, Dead };

    static constexpr float kBulletDepth = -8.f; // bullets fly in front of the chain
    static constexpr int kShortestPause = 3;    // whole seconds of a move, and of the wait after a shot
    static constexpr int kLongestPause = 4;

    // ---- scene values ----
    int hp = 5;        // hits left
    float hpMax = 0.f; // hits at creation; the health bar shows hp / hpMax
    eng::Ref<eng::SkeletonPlayer> spine_bossAnimation; // "daiji" idle, "fashe" attack, "siwang" death
    eng::Ref<eng::Object> left, right; // the ends of the patrol, by their x
    bool isActivation = false;
    eng::Ref<eng::Object> bullet; // the model bullet: its place is the muzzle, its rotation the bullets'
    eng::Ref<eng::Object> player; // the turret's base, taken at start
    eng::Ref<ControlOfPl> cop;
    eng::Ref<eng::Object> eff_boom; // the death explosion
    double effBoomSeconds = 2.0;    // how long a copy of it lives
    // The health bar's fill: its x scale is the share of health left (0 to 1), from its left end.
    eng::Ref<eng::Object> i_hp;
    SoundCenter::Clip sound_fire, sound_hit, sound_boom, sound_stun;

    BossControl() = default;
    BossControl(const BossControl&) = default;

    void visitRefs(eng::RefRemap& remap) override;
    void onCreated() override;
    void onStarted() override;
    void onTriggerBegin(eng::Collider& other) override;

    // Once: the boss starts acting with its first move.
    void bossActivation();
    void bossMove();
    void bossAttack();
    // Every completed animation: "fashe" fires and schedules the next move, "siwang" dies.
    void fire(int track, const eng::SkeletonClip& trackEntry);
    void createBullet();
    // The death animation is over: the explosion, the boss win, the boss hidden.
    void dead();
    // The level's pause and its end: the boss holds where it is (its move, its animation,
    // its bullets and its next move) until resame.
    void pause();
    void resame();

    State state() const { return state_; }
    bool isPaused() const { return paused_; }
    // The bullets flying now.
    int bulletsInFlight() const;

private:
    eng::Routine moveLater(int seconds);
    void dropSpentBullets();

    State state_ = State::Inactive;
    bool paused_ = false;
    eng::Tween move_;
    eng::RoutineHandle nextMove_;
    std::vector<eng::Ref<eng::Object>> bullets_; // reserved at start: firing adds no allocation
};

} // namespace game

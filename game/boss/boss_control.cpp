/*
 * Runs the boss as a cycle driven by callbacks: the end of the move starts the attack, the end of
 * the attack animation fires a bullet and starts a timed wait, and the end of the wait starts the
 * next move. Hits arrive separately through onTriggerBegin; the one that empties hp breaks the
 * cycle, and the end of the death animation then calls dead. state_ guards against late callbacks,
 * while paused_ is also read by the bullets in flight, through the turret's link to the boss.
 */
#include "game/boss/boss_control.h"

#include <algorithm>

#include "engine/anim/skeleton_player.h"
#include "engine/anim/tween_system.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/boss/boss_bullet_control.h"
#include "game/chain/ball_state.h"
#include "game/chain/throw_ball.h"
#include "game/level_ui/game_hud_control.h"
#include "game/turret/control_of_pl.h"

namespace game {

namespace {
constexpr size_t kBulletsKept = 8; // far more than can fly at once: one a move
constexpr int kHitTrack = 1;       // the hit flash plays over whatever track 0 plays
} // namespace

void BossControl::visitRefs(eng::RefRemap& remap) {
    remap(spine_bossAnimation);
    remap(left);
    remap(right);
    remap(bullet);
    remap(player);
    remap(cop);
    remap(eff_boom);
    remap(i_hp);
    remap(bullets_);
}

void BossControl::onCreated() {
    if (eng::Object* camera = engine().find("Main Camera")) cop = camera->getComponent<ControlOfPl>();
    if (ControlOfPl* turret = cop.get()) turret->boss = this;
    // Taken once, so hp must already hold its full value when the boss is created.
    hpMax = float(hp);
}

void BossControl::onStarted() {
    object().name = "boss";
    if (eng::Object* fill = i_hp.get()) fill->localScale.x = 1.f;
    if (ControlOfPl* turret = cop.get(); turret && turret->Player) player = turret->Player->parent();
    if (eng::SkeletonPlayer* spine = spine_bossAnimation.get()) {
        spine->tracks().onComplete = [this](int track, const eng::SkeletonClip& animation) { fire(track, animation); };
    }
    bullets_.reserve(kBulletsKept);
}

void BossControl::bossActivation() {
    if (isActivation) return;
    isActivation = true;
    bossMove();
}

void BossControl::bossMove() {
    // A missing end is replaced by the boss's own x, and min and max below let the two ends stand
    // in either order.
    const float from = left ? left->position().x : object().position().x;
    const float to = right ? right->position().x : object().position().x;
    eng::Random& random = engine().random();
    const float x = random.range(std::min(from, to), std::max(from, to));
    // Passing 5 as the upper bound lets 4 come up. The duration does not depend on the distance,
    // so a longer move is a faster one.
    const int duration = random.range(kShortestPause, kLongestPause + 1);
    state_ = State::Moving;
    move_ = eng::TweenSystem::of(engine())
                .moveAxis(object(), eng::Axis::X, x, double(duration))
                .onComplete([this] { bossAttack(); });
}

void BossControl::bossAttack() {
    eng::SkeletonPlayer* spine = spine_bossAnimation.get();
    // Without a skeleton the cycle stops here, because only a completed animation leads on to
    // fire.
    if (!spine) return;
    state_ = State::Attacking;
    spine->tracks().setAnimation(0, "fashe", false);
    // Queued behind the attack, so the boss idles through the wait and the next move, which set no
    // animation themselves.
    spine->tracks().addAnimation(0, "daiji", true);
}

void BossControl::fire(int /*track*/, const eng::SkeletonClip& trackEntry) {
    if (trackEntry.name == "fashe") {
        // An attack clip that completes after the fatal hit must not fire or schedule another
        // move.
        if (state_ != State::Attacking) return;
        createBullet();
        state_ = State::Waiting;
        nextMove_ = startRoutine(moveLater(engine().random().range(kShortestPause, kLongestPause + 1)));
    } else if (trackEntry.name == "siwang") {
        dead();
    }
}

// The wait is held by a pause too: a boss that set off while the level stands would fire
// at a turret that cannot move.
eng::Routine BossControl::moveLater(int seconds) {
    co_await eng::seconds(double(seconds));
    co_await eng::until([this] { return !paused_; });
    bossMove();
}

void BossControl::createBullet() {
    const eng::Object* model = bullet.get();
    const eng::Object* target = player.get();
    if (!model || !target) return;
    const eng::Vec3 muzzle = model->position();
    eng::Object* copy = engine().instantiate(*model, {muzzle.x, muzzle.y, kBulletDepth}, model->rotation());
    copy->setActive(true);
    if (auto* flight = copy->getComponent<BossBulletControl>()) flight->setFire(target->position() - muzzle, cop.get());
    // Clearing spent entries before the push keeps the list short enough to stay within the
    // capacity reserved at start.
    dropSpentBullets();
    bullets_.push_back(copy);
    SoundCenter::playOnSlot(engine(), "SC 3", sound_fire);
}

void BossControl::onTriggerBegin(eng::Collider& other) {
    eng::Object& ball = other.attachedObject();
    // A ball already being destroyed is ignored so that one shot cannot cost two hits, and once hp
    // is zero further balls pass through the dying boss.
    if (hp <= 0 || ball.name != BallState::throwBall || ball.isDestroying()) return;
    ThrowBall* shot = ball.getComponent<ThrowBall>();
    if (!shot || !shot->enabled()) return;
    // Only a level in play can be won: a ball still flying after the chain reached the
    // hole, or during a pause, passes on.
    const ControlOfPl* turret = cop.get();
    if (!turret || turret->Player_off != 0 || GameHUDControl::isGamePause || GameHUDControl::isLose) return;

    shot->createEffDestroy();
    engine().destroy(&ball);
    hp -= 1;
    // With hpMax 5, the first hit leaves hp 4 and a scale of 0.8; the test on hpMax avoids
    // dividing by zero.
    if (eng::Object* fill = i_hp.get()) fill->localScale.x = hpMax > 0.f ? std::max(0.f, float(hp) / hpMax) : 0.f;
    eng::SkeletonPlayer* spine = spine_bossAnimation.get();
    if (hp > 0) {
        SoundCenter::playOnSlot(engine(), "SC 5", sound_hit);
        if (spine) spine->tracks().setAnimation(kHitTrack, "shouji", false);
        return;
    }
    // Both the running move and the pending wait must end, or one of them would start a new attack
    // or move during the death.
    move_.kill();
    stopRoutine(nextMove_);
    resame(); // it dies even in a pause the hit came through
    state_ = State::Dying;
    SoundCenter::playOnSlot(engine(), "SC 5", sound_boom);
    if (spine) {
        spine->tracks().clearTrack(kHitTrack);
        spine->tracks().setAnimation(0, "siwang", false);
    }
    // The chain stands while the boss dies, so it cannot reach the hole before the win.
    if (GameHUDControl* hud = GameHUDControl::instance) hud->startRoutine(hud->pauseBall());
}

void BossControl::dead() {
    if (state_ == State::Dead) return;
    state_ = State::Dead;
    if (const eng::Object* boom = eff_boom.get()) {
        eng::Object* copy = engine().instantiate(*boom, object().position(), 0.f);
        copy->setActive(true);
        engine().destroy(copy, effBoomSeconds);
    }
    // Bullets still in the air are destroyed before the win is reported; references to bullets
    // already gone read as null and are skipped.
    for (const eng::Ref<eng::Object>& flying : bullets_) {
        if (eng::Object* b = flying.get()) engine().destroy(b);
    }
    if (ControlOfPl* turret = cop.get()) turret->bossWin();
    object().setActive(false);
}

void BossControl::pause() {
    // A dying boss refuses the pause, since its death animation must finish for the win to come.
    if (paused_ || state_ == State::Dying || state_ == State::Dead) return;
    paused_ = true;
    move_.pause();
    if (eng::SkeletonPlayer* spine = spine_bossAnimation.get()) spine->setEnabled(false);
}

void BossControl::resame() {
    if (!paused_) return;
    paused_ = false;
    move_.resume();
    if (eng::SkeletonPlayer* spine = spine_bossAnimation.get()) spine->setEnabled(true);
}

int BossControl::bulletsInFlight() const {
    return int(std::count_if(bullets_.begin(), bullets_.end(), [](const eng::Ref<eng::Object>& b) { return bool(b); }));
}

void BossControl::dropSpentBullets() {
    std::erase_if(bullets_, [](const eng::Ref<eng::Object>& b) { return !b; });
}

} // namespace game

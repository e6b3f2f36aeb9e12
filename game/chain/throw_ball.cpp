/*
 * Flies a shot ball and settles what its contact with a chain does. onStarted leads through
 * WillActivate to WillMove, which flies until a contact reaches onTriggerBegin, where the kind
 * flags pick the response. Special kinds remove balls from the chain; an ordinary ball picks its
 * place in insertOrdinary and glides there in GoInLine. While it glides, the chain's pending
 * insert and the shared isGoInline flag are held, and either GoInLine or onDestroyed must release
 * them. After joining, only this component is destroyed and the object stays in the chain.
 */
#include "game/chain/throw_ball.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/chain/ball_control.h"
#include "game/chain/ball_state.h"
#include "game/chain/camera_shake_effect.h"
#include "game/chain/curve_creator.h"
#include "game/chain/main_start.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_layers.h"
#include "game/shell/music_control.h"
#include "game/shell/sound_center.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"

namespace game {

namespace {

constexpr int kLastSamplesSpent = 4;     // contacts this near the track's end insert nothing
constexpr float kSideProbeBehind = 0.999f;
constexpr float kSideProbeAhead = 0.002f;
constexpr float kGapFrontMin = 0.99f, kGapFrontMax = 3.f; // spacings: a front gap to glide across
constexpr float kGapBehindMin = 1.01f;
constexpr float kGapFrontNear = 2.01f;
// Progress per physics step. After 14 steps p is 0.98, and the 15th takes it to 1.05 and ends the
// loop, which matches kGlideSteps. Change both together, because each step opens distance /
// kGlideSteps of room in the chain.
constexpr float kGlideProgress = 0.07f;
constexpr float kProbeSettle = 0.001f;
constexpr float kProbeLookAhead = 2.f;
constexpr double kBombLinger = 0.05;

// Brings t back into 0 to 1 by carrying whole samples into c: (10, -0.3) becomes (9, 0.7) and (10,
// 2.25) becomes (12, 0.25). A t of exactly 1 stays, and c is not clamped to the track.
void wrapPosition(int& c, float& t) {
    while (t < 0.f) {
        t += 1.f;
        c -= 1;
    }
    while (t > 1.f) {
        t -= 1.f;
        c += 1;
    }
}

// Returns -1 for a ball that is not in the chain, which callers also use as the test for
// membership.
int indexIn(const MainStart& line, const BallControl& ball) {
    const auto& balls = line.GeneratedBalls;
    auto it = std::find(balls.begin(), balls.end(), &ball);
    return it == balls.end() ? -1 : static_cast<int>(it - balls.begin());
}

// Squared and without z, which is enough to compare two distances on the screen plane.
float distance2(eng::Vec3 a, eng::Vec3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

void ThrowBall::visitRefs(eng::RefRemap& remap) {
    remap(mainStart);
    remap(timeBall);
    remap(normalTailList);
    remap(speedTailList);
    remap(eff_collider);
    remap(currentBc);
    remap(otherBallControl);
}

// Looked up anew on each call and null when the camera or its turret component is absent, so
// callers test the result.
ControlOfPl* ThrowBall::turret() const {
    eng::Object* camera = engine().find("Main Camera");
    return camera ? camera->getComponent<ControlOfPl>() : nullptr;
}

void ThrowBall::onStarted() {
    currentBc = object().getComponent<BallControl>();
    const bool ordinary = !This_destroyBall && !This_ChuanTouBall && !This_DestroyColor && !This_BombBall;
    // The colour index is checked against the list because it is used as a subscript; a colour
    // with no entry simply flies without a trail.
    if (BallControl* body = currentBc.get(); ordinary && body && body->colorIndex >= 0 &&
                                             body->colorIndex < static_cast<int>(normalTailList.size())) {
        if (eng::Object* tail = normalTailList[size_t(body->colorIndex)].get()) tail->setActive(true);
    }
    if (GameBean::skill_select_index == 0) ballSpeed = GameBean::getSkillValue(ballSpeed, true);
    startRoutine(WillActivate());
}

// gliding_ is still set here only if the ball goes before GoInLine finishes, since GoInLine clears
// it before joining. In that case the shared flag and the pending insert are released here.
void ThrowBall::onDestroyed() {
    if (gliding_) {
        BonuseCenter::isGoInline = false;
        // Gone before it joined: the chain must not wait for it to match after a pull-back.
        if (MainStart* line = mainStart.get()) line->cancelInsert();
    }
    // Joined to the chain, the ball lives on as a chain ball: the turret's shot in flight is over.
    if (ControlOfPl* cop = turret(); cop && cop->LastBall.get() == &object()) cop->LastBall = nullptr;
}

// Waits one physics step before it enables the collider and starts the flight. The handle is kept
// so that GoInLine can stop the flight later.
eng::Routine ThrowBall::WillActivate() {
    co_await eng::nextPhysicsStep();
    if (ControlOfPl* cop = turret()) cop->LastBall = &object();
    if (auto* collider = object().getComponent<eng::CircleCollider>()) collider->setEnabled(true);
    willMove_ = startRoutine(WillMove());
}

eng::Routine ThrowBall::WillMove() {
    while (true) {
        co_await eng::endOfFrame();
        eng::Object& self = object();
        const eng::Vec2 up = self.up();
        // Scaled by the frame's time so speed does not depend on the frame rate: 20 units per
        // second over 1/60 s is a step of about 0.33.
        const float step = ballSpeed * static_cast<float>(engine().time().deltaTime);
        eng::Vec3 at = self.position();
        at.x += up.x * step;
        at.y += up.y * step;
        self.setPosition(at);
    }
}

// Puts the effect half a spacing from this ball towards the touched one, where two touching balls
// meet. With a spacing of 1 and the other ball 3 right and 4 up, the offset is (0.3, 0.4).
void ThrowBall::createEff(eng::Vec3 ball) {
    eng::Object* original = eff_collider.get();
    if (!original) return;
    const float spacing = mainStart ? mainStart->distance : MainStart::kBallDistance;
    const eng::Vec3 from = object().position();
    const float dx = ball.x - from.x, dy = ball.y - from.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    eng::Vec3 at = from;
    // Centres that coincide give no direction and would divide by zero, so the effect then stays
    // at the ball's own position.
    if (len > 0.f) {
        at.x += dx / len * 0.5f * spacing;
        at.y += dy / len * 0.5f * spacing;
    }
    eng::Object* effect = engine().instantiate(*original, at, original->rotation());
    effect->localScale = {1.f, 1.f, 1.f};
    effect->setActive(true);
}

void ThrowBall::createEffDestroy() {
    eng::Object* original = eff_collider.get();
    if (!original) return;
    eng::Object* effect = engine().instantiate(*original, object().position(), original->rotation());
    effect->setActive(true);
}

void ThrowBall::offTail() {
    for (auto& tail : normalTailList) {
        if (tail) tail->setActive(false);
    }
    for (auto& tail : speedTailList) {
        if (tail) tail->setActive(false);
    }
}

// Must run before removeHitBall, which takes the chain from mainStart.
void ThrowBall::joinChainOf(BallControl& touched) {
    if (BallControl* own = currentBc.get()) {
        own->ccObject = touched.ccObject;
        own->msScript = touched.msScript;
    }
    mainStart = touched.msScript;
}

void ThrowBall::removeHitBall(BallControl& ball) {
    MainStart* line = mainStart.get();
    if (!line) return;
    line->removeBall(ball, true);
    // Removal shifts the indices of the balls behind, so the chain's stop index is brought up to
    // date straight after it.
    line->updateIndexStop(line->BaseSpeed);
}

void ThrowBall::onTriggerBegin(eng::Collider& other) {
    ControlOfPl* cop = turret();
    // once is set by the ordinary, destroy and colour shots, so they answer a single contact. The
    // other two kinds leave it clear and can act on several balls.
    if (once || !cop || cop->Player_off != 0) return;
    eng::Object& touchedObject = other.attachedObject();
    BallControl* touched = touchedObject.getComponent<BallControl>();
    if (!touched || touched->isBallEnd || touchedObject.isDestroying()) return;
    if (!touched->msScript || indexIn(*touched->msScript, *touched) < 0) return; // not a chain ball
    otherBallControl = touched;
    // GoInLine renames the ball when it joins, so from then on contacts are ignored here.
    if (object().name != BallState::throwBall) return;

    const std::string& name = touchedObject.name;
    // Ordinary, destroy and colour shots pass over balls named ballUnderOff, while the other two
    // kinds pass over those named ballOff.
    const bool underBridge = name == BallState::ballUnderOff;
    const bool hiddenBall = name == BallState::ballOff;
    if (This_destroyBall) {
        if (!underBridge) hitWithDestroyBall(*touched);
    } else if (This_ChuanTouBall) {
        if (hiddenBall) return;
        joinChainOf(*touched);
        // Neither the flight nor further contacts are stopped, so the shot flies on and removes
        // the next chain ball it meets as well.
        removeHitBall(*touched);
        MusicControl::sound(SoundName::comboDestroy_ball_8);
        cop->SearchAvCollors();
    } else if (This_BombBall) {
        // Each contact starts its own routine. The first one widens the collider, which brings in
        // the balls around it.
        if (!hiddenBall) startRoutine(bombFisinh(touched));
    } else if (This_DestroyColor) {
        if (!underBridge) hitWithDestroyColor(*touched);
    } else if (!underBridge) {
        insertOrdinary(*touched);
    }
}

void ThrowBall::insertOrdinary(BallControl& touched) {
    // Set before the checks below, so a shot refused near the track's end flies on without trying
    // to join at a later contact.
    once = true;
    const CurveCreator* path = touched.ccObject.get();
    MainStart* line = touched.msScript.get();
    // The size is cast before the subtraction so that a track of fewer than 4 samples gives a
    // negative limit, not a huge unsigned one. With 200 samples, contacts from sample 196 on are
    // refused.
    if (!path || !line || touched.c >= static_cast<int>(path->SetOfPoints.size()) - kLastSamplesSpent) return;

    // Set before createEff, which reads the ball spacing from it.
    mainStart = line;
    createEff(touched.object().position());
    SoundCenter::play(engine(), "SC 1", &SoundCenter::Ball_collision_with_line);
    if (BallControl* own = currentBc.get()) {
        own->ccObject = touched.ccObject;
        own->msScript = touched.msScript;
    }
    timeBall = line->TimeBall;

    // Side: nearer the point just ahead of the touched ball means in front of it.
    CurveCreator& track = *touched.ccObject;
    const eng::Vec3 B = touched.t >= kSideProbeBehind ? track.GetNewVector(touched, touched.c, 1, -kSideProbeBehind, touched.t)
                                                     : track.SetOfPoints[size_t(touched.c)];
    const eng::Vec3 A = track.GetNewVector(touched, touched.c, 1, kSideProbeAhead, touched.t);
    const eng::Vec3 me = object().position();
    const int i = indexIn(*line, touched);
    const int size = static_cast<int>(line->GeneratedBalls.size());
    const float d = line->distance;
    if (distance2(me, B) > distance2(me, A)) {
        // The shot enters at mode + 1. Hitting ball 5 from the front gives mode 4 and place 5,
        // from behind mode 5 and place 6; hitting ball 0 from the front gives mode -1 and place 0.
        mode = i - 1;
        StopIndex2 = line->FindStopIndex(mode, 1.f, 1.f, false);
        if (mode >= 0) {
            const float gap = line->gapBehind(mode);
            // For a spacing of 0.6, gaps between 0.594 and 1.8 count. A wider gap leaves dmode at
            // 0.
            if (gap > kGapFrontMin * d && gap < kGapFrontMax * d) dmode = -1;
        }
    } else {
        mode = i;
        StopIndex2 = line->FindStopIndex(i, 1.f, 1.f, false);
        // The last two balls of the chain are left out, so behind them dmode stays 0 whatever the
        // gap.
        if (mode < size - 2 && line->gapBehind(i) > kGapBehindMin * d) {
            dmode = 1;
            StopIndex2 = line->FindStopIndex(mode - 1, 1.f, 1.f, false);
        }
    }
    int sortOrder = 0;
    if (auto* renderer = touched.object().getComponent<eng::SpriteRenderer>()) sortOrder = renderer->sortingOrder;
    // The direction is fixed at the moment of the hit, while GoInLine reads the speed itself again
    // on every step.
    startRoutine(GoInLine(sortOrder, line->BaseSpeed < 0.f));
}

void ThrowBall::hitWithDestroyBall(BallControl& touched) {
    once = true;
    SoundCenter::play(engine(), "SC 7", &SoundCenter::Bonus_Set_of_destroyBall);
    createEffDestroy();
    joinChainOf(touched);
    MainStart* line = mainStart.get();
    if (!line) return;
    // Taken before the removal; afterwards the same index names the ball that was behind the
    // removed one.
    const int i = indexIn(*line, touched);
    removeHitBall(touched);
    if (ControlOfPl* cop = turret()) cop->SearchAvCollors();

    const auto& balls = line->GeneratedBalls;
    const int size = static_cast<int>(balls.size());
    // The chain is pulled together when both neighbours share a colour and a third ball next to
    // them has it too. Colours 2 2 5 2 3 with the 5 hit become 2 2 2 3: i is 2, balls 1 and 2
    // match, ball 0 is the third, and the pull-back starts at 1.
    if (i > 0 && i < size - 1 && !line->EndOfLine) {
        const int k = balls[size_t(i - 1)]->colorIndex;
        const bool sidesMatch = balls[size_t(i)]->colorIndex == k;
        const bool third = (i > 1 && balls[size_t(i - 2)]->colorIndex == k) ||
                           (i < size - 2 && balls[size_t(i + 1)]->colorIndex == k);
        if (sidesMatch && third) line->startPullBack(i - 1);
    }
    engine().destroy(&object());
}

void ThrowBall::hitWithDestroyColor(BallControl& touched) {
    once = true;
    SoundCenter::play(engine(), "SC 8", &SoundCenter::Bonus_Destroy_color);
    joinChainOf(touched);
    MainStart* line = mainStart.get();
    if (!line) return;
    // Copied first, because the touched ball can itself be among those removed.
    const int k = touched.colorIndex;
    const auto& balls = line->GeneratedBalls;
    for (size_t j = 0; j < balls.size();) {
        BallControl* b = balls[j];
        // Balls of the colour under another name, such as those at a bridge, stay in the chain.
        if (b->colorIndex == k && b->object().name == BallState::ball) {
            line->removeBall(*b, true); // the next ball takes its place
        } else {
            ++j;
        }
    }
    if (ControlOfPl* cop = turret()) cop->SearchAvCollors();
    // Done once after the loop, when the indices no longer shift.
    line->updateIndexStop(line->BaseSpeed);
    line->moveBackAll();
    engine().destroy(&object());
}

// Takes a Ref by value and checks membership again, since the ball may have left its chain by the
// time this runs. Several of these can run for one bomb; isCreateBombEff keeps the sound and the
// effect to one.
eng::Routine ThrowBall::bombFisinh(eng::Ref<BallControl> other) {
    if (CameraShakeEffect* shaker = CameraShakeEffect::instance) shaker->Trigger();
    if (auto* collider = object().getComponent<eng::CircleCollider>()) collider->radius = kBombRadius;
    BallControl* touched = other.get();
    if (touched && touched->msScript && indexIn(*touched->msScript, *touched) >= 0) {
        joinChainOf(*touched);
        // Read before the removal, after which the ball can no longer be relied on.
        const eng::Vec3 at = touched->object().position();
        removeHitBall(*touched);
        if (ControlOfPl* cop = turret()) cop->SearchAvCollors();
        if (!isCreateBombEff) {
            isCreateBombEff = true;
            SoundCenter::play(engine(), "SC 8", &SoundCenter::Skill_fanwei_baozha);
            createEff(at);
        }
    }
    // The short wait keeps the widened collider in the world long enough to report the other balls
    // in reach.
    co_await eng::seconds(kBombLinger);
    engine().destroy(&object());
}

// With ConvertTo (6, 0.05) and an interval of 0.1, a target behind a ball at (50, 0.2) is 6
// samples and half a sample back: (44, -0.3), wrapped to (43, 0.7). Needs mainStart set, and mode
// (behind) or mode + 1 (ahead) to be a valid index; the callers' choice of behind ensures this.
void ThrowBall::placeAtTarget(int& c, float& t, bool behind, float extraStep) const {
    const MainStart& line = *mainStart;
    const float I = line.interval;
    if (behind) {
        const BallControl& ref = *line.GeneratedBalls[size_t(mode)];
        c = ref.c - static_cast<int>(line.ConvertTo.x);
        t = ref.t - line.ConvertTo.y / I - extraStep;
    } else {
        const BallControl& ref = *line.GeneratedBalls[size_t(mode + 1)];
        c = ref.c + static_cast<int>(line.ConvertTo.x);
        t = ref.t + line.ConvertTo.y / I + extraStep;
    }
    wrapPosition(c, t);
}

eng::Routine ThrowBall::GoInLine(int sortOrder, bool isMoveBack) {
    stopRoutine(willMove_);
    MainStart* line = mainStart.get();
    BallControl* probe = timeBall.get();
    if (!line || !probe) co_return;
    const float I = line->interval;
    const eng::Vec3 P0 = object().position();
    float p = 0.f;
    const float s = line->distance / float(kGlideSteps);
    BonuseCenter::isGoInline = true;
    gliding_ = true;
    // From here on the insert is pending until insertShot or cancelInsert; leaving early without
    // either would keep the chain waiting.
    line->beginInsert(mode);

    while (p < 1.f) {
        // Fetched and checked again on each step, because the chain can vanish or shrink while the
        // routine is suspended. The clamp below keeps mode a valid index for the same reason.
        line = mainStart.get();
        if (!line || line->GeneratedBalls.empty()) {
            // The chain went while the ball glided; nothing is left to join.
            engine().destroy(&object());
            co_return;
        }
        const int size = static_cast<int>(line->GeneratedBalls.size());
        mode = std::min(mode, size - 1);
        const float speed = line->BaseSpeed;
        int e = -1;
        // The search continues from the previous result; once it gives -1 it is not repeated.
        if (dmode != -1 && StopIndex2 != -1) {
            e = line->FindStopIndex(StopIndex2, 1.f, isMoveBack ? -speed : speed, false);
            StopIndex2 = e;
        }
        if (dmode == -1 && mode >= 0 && mode < size - 1) {
            // Turns the negative speed of a chain moving back into a positive one: -0.2 becomes
            // 0.2.
            const float d = isMoveBack ? -1.f : 1.f;
            if (line->gapBehind(mode) < kGapFrontNear * line->distance) {
                e = line->FindStopIndex(mode, 2.f, d * speed, false);
                if (e == -1) e = line->FindStopIndex(mode - 1, 1.f, d * speed, false);
            } else {
                e = line->FindStopIndex(isMoveBack ? mode - 1 : mode, 1.f, -speed, false);
            }
            StopIndex2 = e;
        }
        // Fifteen moves of s, here in samples, open one full spacing. With mode -1 there is no
        // ball in front to move.
        if (mode >= 0) line->OnlyMove(mode, s / I, e, false);
        p += kGlideProgress;

        // When mode is the last ball, there is no ball mode + 1 to measure from, so the target is
        // taken from ball mode.
        const bool behind = mode >= size - 1 || dmode == 1;
        placeAtTarget(probe->c, probe->t, behind, behind ? 0.f : speed);
        probe->LocalUpdate(kProbeSettle);
        const eng::Vec3 target = probe->object().position();
        // Blends from the fixed start P0 to a target that moves with the chain, so the ball is
        // exactly on it when f reaches 1. The clamp absorbs the last step's 1.05.
        const float f = std::min(p, 1.f);
        object().setPosition({P0.x + (target.x - P0.x) * f, P0.y + (target.y - P0.y) * f, P0.z + (target.z - P0.z) * f});
        // Moves the probe on to get a heading, so the target has to be read before this.
        probe->LocalUpdate(kProbeLookAhead);
        const eng::Vec3 ahead = probe->object().position();
        const eng::Vec3 at = object().position();
        const float theta = std::atan2(ahead.y - at.y, ahead.x - at.x) * eng::kRadToDeg;
        object().setRotation(theta - 180.f);
        co_await eng::nextPhysicsStep();
    }

    // Cleared before the exits below, so onDestroyed does not cancel the insert again; the failure
    // branch does it itself.
    BonuseCenter::isGoInline = false;
    gliding_ = false;
    line = mainStart.get();
    BallControl* own = currentBc.get();
    if (!line || !own || line->GeneratedBalls.empty()) {
        if (line) line->cancelInsert();
        engine().destroy(&object());
        co_return;
    }
    if (BallControl* touched = otherBallControl.get()) own->bridgeState = touched->bridgeState;
    object().name = std::string(BallState::ball);
    object().layer = LevelLayers::kChain; // from here on it meets what chain balls meet
    offTail();

    const int size = static_cast<int>(line->GeneratedBalls.size());
    // Clamped once more, as the chain may have changed during the last wait.
    mode = std::min(mode, size - 1);
    const bool behind = mode >= size - 1 || dmode == 1;
    placeAtTarget(own->c, own->t, behind, behind && dmode != 1 ? 0.f : line->BaseSpeed);

    // Enabled only once its path, chain, c and t are set, so its first update starts from a valid
    // place.
    own->setEnabled(true);
    if (auto* renderer = object().getComponent<eng::SpriteRenderer>()) renderer->sortingOrder = sortOrder + 1;
    if (eng::Object* shadow = object().findChild("shadow")) {
        auto* renderer = shadow->getComponent<eng::SpriteRenderer>();
        if (renderer) renderer->sortingOrder = LevelLayers::kBallShadowOrder;
    }
    if (line->BaseBall) object().tag = line->BaseBall->tag;

    // Its last glide step: back when it lands behind its ball, else on.
    const float nudge = s / I;
    StopIndex2 = -1;
    line->insertShot(*own, mode + 1, behind ? -nudge : nudge, isMoveBack);
    // Destroys the component alone; the object stays as a chain ball, and onDestroyed gives up the
    // turret's LastBall.
    engine().destroy(this);
}

} // namespace game

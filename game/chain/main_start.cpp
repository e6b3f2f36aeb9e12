/*
 * Feeds balls onto a track, moves them each physics step and sets their speed. onStarted launches
 * iStart, which plays the start effect and then starts two endless routines: GenerateLine adds
 * balls at the tail, OnlineSend moves the list and paces it. Both work on BaseSpeed, a signed step
 * in samples, and on GeneratedBalls, which runs from the head at index 0 to the tail at the back.
 * IndexStop splits that list: in a forward step the balls at or ahead of it stand while those
 * behind catch up. MoveEndBack overrides the speed for a few seconds to drive the chain backwards.
 */
#include "game/chain/main_start.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "game/chain/ball_color.h"
#include "game/chain/ball_control.h"
#include "game/chain/ball_state.h"
#include "game/chain/curve_creator.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_layers.h"
#include "game/shell/framework_init.h"
#include "game/shell/sound_center.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"

namespace game {

namespace {

// Scales dampingStartValue, which is per second; kPushRise and kSlowDown are already amounts per
// step.
constexpr float kStep = static_cast<float>(eng::Time::kPhysicsStep);
constexpr float kStandStill = 0.01f;       // speeds within this of 0 move nothing
// Lower than the 1.05 spacings at which FindStopIndex sees a gap, so a gap that has just closed is
// not found again at once.
constexpr float kClosedGap = 1.01f;         // a gap below this many spacings has closed
constexpr float kPushRise = 0.005f;         // push speed regained per step after the rush
constexpr float kSlowDown = 0.01f;          // speed lost per step towards the base or end speed
constexpr float kEffectFraction = 0.01f;    // effects sit just past their sample
constexpr int kStartEffectStride = 4;       // samples the start effect moves per step
constexpr double kStartEffectHold = 1.0;    // seconds at the hole before the chain comes
constexpr double kEndLineStepSeconds = 0.02;
constexpr double kEndLineHold = 0.5;
constexpr double kReviveSeconds = 5.0;
constexpr float kReviveSpeed = -0.2f;
constexpr float kReviveNudge = 0.1f;        // takes a head ball already past the end out
constexpr int kSaveFirstBallChain = 9;      // the head is tracked once this few balls are left
constexpr float kGeneratedAtX = -12.f;      // new balls wait out of sight until the next push

} // namespace

void MainStart::visitRefs(eng::RefRemap& remap) {
    remap(BaseBall);
    remap(TimeBall);
    remap(LoseGlow);
    remap(BaseBallControl);
    remap(PSStart);
    remap(NewBall);
    remap(GetOnce);
    remap(currBc);
    remap(eff_endLine);
}

// The track is read through TimeBall on every call, and callers must be ready for null.
CurveCreator* MainStart::track() const {
    BallControl* probe = TimeBall.get();
    return probe ? probe->ccObject.get() : nullptr;
}

// ---- lifecycle ----

void MainStart::onCreated() {
    // One colour fewer: the level's colour list loses its last entry.
    if (GameHUDControl::prop_select[1] && !SetOfColorNum.empty()) SetOfColorNum.pop_back();
}

void MainStart::onStarted() {
    if (!Active) {
        if (eng::Object* effect = PSStart.get()) effect->setActive(false);
        return;
    }
    debug_isStopBall = false;
    // The run check's scratch holds a chain's worth of balls: matching allocates nothing.
    runAhead_.reserve(size_t(std::max(NumberOfBalls, 0)));
    runBehind_.reserve(size_t(std::max(NumberOfBalls, 0)));
    runBalls_.reserve(size_t(std::max(NumberOfBalls, 0)));
    // The flag keeps a second start from subscribing twice and tells onDestroyed whether there is
    // anything to undo.
    if (!subscribed_) GameHUDControl::EndStopAllCoroutunes.subscribe(this, &MainStart::EndStopAllCoroutunes);
    subscribed_ = true;

    GameHUDControl* hud = GameHUDControl::instance;
    if (hud && hud->ps_start) {
        eng::Object* effect = engine().instantiate(*hud->ps_start.get());
        effect->localScale = {1.f, 1.f, 1.f};
        effect->setActive(true);
        PSStart = effect;
    }

    GetOnce = object().getComponent<ControlOfPl>();
    currBc = object().getComponent<BonuseCenter>();
    CurveCreator* path = track();
    if (!GetOnce || !path || !BaseBall) {
        engine().error("chain \"" + object().name + "\" lacks its turret, its track or its base ball; it stays empty");
        return;
    }
    BaseBallControl = BaseBall->getComponent<BallControl>();
    if (BallControl* probe = BaseBallControl.get()) {
        probe->ccObject = TimeBall->ccObject;
        probe->msScript = TimeBall->msScript;
    }
    // CurveCreator::endOfTrack reaches this chain and its turret through SendTo; without it, a
    // ball at the end would cause nothing.
    path->SendTo = this;

    if (GameBean::skill_select_index == 2) BaseSpeed = GameBean::getSkillValue(BaseSpeed, false);
    // Taken after the skill has changed BaseSpeed, since this is the speed the chain returns to
    // after a rush or a retreat.
    saveBaseSpeed = BaseSpeed;
    interval = path->interval;

    distance = kBallDistance;
    GeneratedBalls.clear();
    ConvertTo = {};
    // Splits the ball spacing into whole samples (x) and a remainder in world units (y). A spacing
    // of 0.56 with an interval of 0.1 gives x = 5 and y = 0.06; generateBall uses both to place a
    // ball behind the tail.
    float rest = distance;
    // The map reader holds the spacing to at least the baking's least; a finer one would
    // take a step of nothing here.
    while (interval >= CurveCreator::kMinInterval && rest >= interval) {
        rest -= interval;
        ConvertTo.x += 1.f;
    }
    if (rest > 0.f) ConvertTo.y = rest;

    GetOnce->CanThrow.z = 1.f;
    StartBalls = std::min(StartBalls, NumberOfBalls);
    if (SoundCenter* sounds = SoundCenter::find(engine())) {
        SoundCenter::playOnSlot(engine(), "SC 4", sounds->Start_of_game);
    }
    startRoutine(iStart());
}

void MainStart::onDestroyed() {
    if (subscribed_) GameHUDControl::EndStopAllCoroutunes.unsubscribe(this, &MainStart::EndStopAllCoroutunes);
    subscribed_ = false;
    // Cuts the link back from each listed ball, so EndControl finds no chain to push through a
    // ball that is still there.
    for (BallControl* ball : GeneratedBalls) ball->msScript.reset();
    GeneratedBalls.clear();
}

void MainStart::EndStopAllCoroutunes() { stopAllRoutines(); }

// ---- chain operations ----

float MainStart::gapBehind(int i) const {
    // Distance along the track from ball i to the next one towards the tail, so i + 1 must be in
    // the list. With an interval of 0.1, positions 30 + 0.5 and 24 + 0.2 are 6.3 samples or 0.63
    // units apart.
    const BallControl& front = *GeneratedBalls[size_t(i)];
    const BallControl& back = *GeneratedBalls[size_t(i + 1)];
    // Whole samples first: positions far along a track keep their fractions exact.
    return interval * (float(front.c - back.c) + (front.t - back.t));
}

// A gap counts from 1.05 spacings times Wdist, so touching balls that are slightly off do not read
// as parted. Only the sign of newBaseSpeed matters: it picks the direction of the search. Take
// balls 0 to 2 touching, a gap, then 3 to 5 touching. A plain search gives 2 both forwards from 4
// and backwards from 1; with additional_find, a search from 4 gives 3 forwards and 5 backwards.
int MainStart::FindStopIndex(int fromIndex, float Wdist, float newBaseSpeed, bool additional_find) const {
    const int size = static_cast<int>(GeneratedBalls.size());
    const float h = 1.05f * distance * Wdist;
    if (!additional_find) {
        if (newBaseSpeed >= 0.f) {
            // Headwards: the nearest ball at or ahead of fromIndex with a gap behind it.
            if (fromIndex < 0 || fromIndex > size - 2) return fromIndex;
            for (int i = fromIndex; i >= 0; --i) {
                if (gapBehind(i) >= h) return i;
            }
            // No gap ahead. Stored in IndexStop, -1 makes OnlyMove carry the whole chain.
            return -1;
        }
        if (fromIndex < 0) return -1;
        for (int i = fromIndex; i < size - 1; ++i) {
            if (gapBehind(i) >= h) return i;
        }
        return -1;
    }
    if (newBaseSpeed >= 0.f) {
        // The front ball of the touching group holding fromIndex; -1 when that is ball 0.
        if (fromIndex < 1 || fromIndex > size - 1) return -1;
        for (int a = fromIndex; a >= 1; --a) {
            if (gapBehind(a - 1) >= h) return a;
        }
        return -1;
    }
    // The last ball of the touching group holding fromIndex.
    if (fromIndex < 0) return size - 1;
    for (int i = fromIndex; i < size - 1; ++i) {
        if (gapBehind(i) >= h) return i;
    }
    return size - 1;
}

// Steps part of the list by newBaseSpeed samples; exactly 0 moves nothing. SIndex changes its
// meaning with the walk: forwards it is the ball that stands, in the plain backward walk it is the
// end that is not included, and in the additional backward walk it is the last ball moved.
void MainStart::OnlyMove(int fromIndex, float newBaseSpeed, int SIndex, bool additional_move) {
    if (newBaseSpeed > 0.f) {
        if (fromIndex < 0 || fromIndex >= static_cast<int>(GeneratedBalls.size())) return;
        // With fromIndex 5 and SIndex 2, balls 5, 4 and 3 move. An SIndex of -1, or one behind
        // fromIndex, lets the walk run up to the head.
        const int last = (SIndex >= 0 && SIndex <= fromIndex) ? SIndex + 1 : 0;
        // Headwards, so a head ball that leaves the track and its list ends the walk cleanly.
        for (int i = fromIndex; i >= last; --i) {
            // The size is read again for each ball because a step can shorten the list.
            if (i < static_cast<int>(GeneratedBalls.size())) GeneratedBalls[size_t(i)]->LocalUpdate(newBaseSpeed);
        }
        return;
    }
    if (newBaseSpeed < 0.f) {
        if (additional_move) {
            for (int i = std::min(fromIndex, static_cast<int>(GeneratedBalls.size()) - 1); i >= 0; --i) {
                GeneratedBalls[size_t(i)]->LocalUpdate(newBaseSpeed);
                // Tested after the move, so ball SIndex moves too; -1 never matches and the walk
                // reaches the head.
                if (i == SIndex) break;
            }
            return;
        }
        if (fromIndex < 0) return;
        const int size = static_cast<int>(GeneratedBalls.size());
        const int end = SIndex >= 0 ? std::min(SIndex, size) : size;
        for (int i = fromIndex; i < end; ++i) GeneratedBalls[size_t(i)]->LocalUpdate(newBaseSpeed);
    }
}

// Restores full spacing between ball fromIndex and the one ahead of it, or between balls 0 and 1
// when fromIndex is 0. The front ball of the pair and everything ahead of it go forwards. An index
// outside the list or a lone ball changes nothing.
void MainStart::NormalizeLine(int fromIndex) {
    const int size = static_cast<int>(GeneratedBalls.size());
    int front;
    if (fromIndex >= 1 && fromIndex <= size - 1) front = fromIndex - 1;
    else if (fromIndex == 0 && size >= 2) front = 0;
    else return;
    const float gap = gapBehind(front);
    if (gap >= distance) return;
    // The shortfall in samples: spacing 0.5, gap 0.3 and interval 0.1 give 2. A shortfall of a
    // hundredth of a sample or less is left alone.
    const float s = (distance - gap) / interval;
    if (s > 0.01f) OnlyMove(front, s, -1, true);
}

void MainStart::GlobalNormalizeOfLine() {
    for (int i = 1; i < static_cast<int>(GeneratedBalls.size()); ++i) {
        const float gap = gapBehind(i - 1);
        if (gap >= distance) continue;
        const float s = (distance - gap) / interval;
        // While BaseSpeed is not negative, the stop index is the nearest gap ahead, so the push
        // stays within the touching group and leaves parted groups in front where they are.
        if (s > 0.01f) OnlyMove(i - 1, s, FindStopIndex(i - 1, 1.f, BaseSpeed, false), true);
    }
}

void MainStart::MoveEndBack() {
    BaseSpeed = 0.f;
    // At -1, onlineStep leaves controlSpeed out, so the pacing does not work against the retreat;
    // endBack sets it to 0 again.
    if (ControlOfPl* turret = GetOnce.get()) turret->Player_off = -1;
    startRoutine(endBack());
}

// ---- sequences ----

void MainStart::placeProbeEffect(eng::Object& effect, int sample) {
    CurveCreator* path = track();
    BallControl* probe = BaseBallControl.get();
    if (!path || !probe) return;
    // A live lookup (t is 0): it writes to the probe and treats a sample beyond the second-to-last
    // as the end of the track, so callers must keep `sample` at M - 2 or below. The step must not
    // be 0 either, or GetNewVector would return the probe's own position.
    effect.setPosition(path->GetNewVector(*probe, sample, 0, kEffectFraction, 0.f));
}

eng::Routine MainStart::iStart() {
    CurveCreator* path = track();
    const int M = path ? static_cast<int>(path->SetOfPoints.size()) : 0;
    int k = 0;
    // The bound fits the stride of 4: the last pass starts at M - 6 at most and so ends no further
    // than M - 2, the last sample with a segment after it.
    while (k < M - 5) {
        k += kStartEffectStride;
        if (eng::Object* effect = PSStart.get()) placeProbeEffect(*effect, k);
        co_await eng::nextPhysicsStep();
    }
    // Looked up again because the track or the effect can go while the routine waits.
    path = track();
    if (eng::Object* effect = PSStart.get(); effect && path && !path->SetOfPoints.empty()) {
        effect->setPosition(path->SetOfPoints.back());
    }
    co_await eng::seconds(kStartEffectHold);
    if (eng::Object* effect = PSStart.get()) engine().destroy(effect);
    // Nothing is generated or moved before this point, so the track stays empty while the start
    // effect runs.
    generateLineRoutine = startRoutine(GenerateLine());
    onlineSendRoutine = startRoutine(OnlineSend());
}

eng::Routine MainStart::GenerateLine() {
    while (true) {
        generateStep();
        co_await eng::nextPhysicsStep();
    }
}

eng::Routine MainStart::OnlineSend() {
    while (true) {
        onlineStep();
        co_await eng::nextPhysicsStep();
    }
}

void MainStart::endRush() {
    BaseSpeed = starPushSpeed;
    if (ControlOfPl* turret = GetOnce.get()) {
        turret->EndOfStartSpeed += 1;
        turret->AccessToThrow();
    }
    // While set, this closes the rush branches in generateStep and lets controlSpeed raise and
    // lower the speed.
    reg_start = true;
}

void MainStart::generateStep() {
    if (NumberOfBalls < 0) {
        if (!reg_start) endRush(); // everything is out: the rush ends at once
        return;
    }
    // The rush has two stages: StartSpeed is held until StartBalls is used up, then the speed is
    // damped down to starPushSpeed and endRush takes over.
    if (StartBalls > 0 && BaseSpeed != StartSpeed && !reg_start) {
        BaseSpeed = StartSpeed;
        if (ControlOfPl* turret = GetOnce.get()) turret->CanThrow.z = 1.f;
    } else if (StartBalls == 0 && BaseSpeed != starPushSpeed && !reg_start) {
        BaseSpeed -= dampingStartValue * kStep;
        if (BaseSpeed <= starPushSpeed) {
            endRush();
            if (GameHUDControl* hud = GameHUDControl::instance) hud->EnableGraphicRaycaster();
        }
    }

    if (c_distance <= distance && BaseSpeed > 0.f) {
        // Converts the step from samples to world units. Once the sum exceeds one spacing, the
        // next step asks for a ball.
        c_distance += BaseSpeed * interval;
    } else if (BaseSpeed > 0.f) {
        c_distance -= distance - d_distance;
        d_distance = c_distance;
        // A new ball goes at least ConvertTo.x samples behind the tail. With x = 5 and the tail at
        // sample 6 it would land on sample 1 or 0, so when more than one sample is carried over
        // the ball is put off and the count restarts.
        if (c_distance > interval && !GeneratedBalls.empty() &&
            float(GeneratedBalls.back()->c) - ConvertTo.x < 2.f) {
            // The tail has not yet left the start of the track.
            c_distance = 0.f;
            d_distance = 0.f;
        } else {
            generateBall();
        }
    }
}

void MainStart::generateBall() {
    ControlOfPl* turret = GetOnce.get();
    GameHUDControl* hud = GameHUDControl::instance;
    BallControl* probe = TimeBall.get();
    // Checked before the counts below change, so a missing part uses up no ball.
    if (!turret || !probe || !BaseBall) return;

    if (StartBalls > 0) StartBalls -= 1;
    // Starting from 3, the count goes 2, 1, 0 for three ordinary balls and then -1, which picks
    // the end ball and makes generateStep stop. In other game modes the count stands still until
    // the level is lost, so the supply does not run out.
    if (GameHUDControl::gameMode == 0 || GameHUDControl::gameMode == 1 || GameHUDControl::isLose) NumberOfBalls -= 1;

    eng::Object* original = NumberOfBalls == -1 ? (hud ? hud->BallEnd.get() : nullptr) : turret->SimpleBall.get();
    if (!original) {
        engine().error(std::string("chain \"") + object().name + "\" has no " +
                       (NumberOfBalls == -1 ? "end ball" : "ball") + " template");
        return;
    }
    eng::Object* ball = engine().instantiate(*original, BaseBall->parent());
    ball->localPosition = {kGeneratedAtX, 0.f, 0.f};
    ball->name = std::string(BallState::ball);
    ball->layer = LevelLayers::kChain;
    NewBall = ball;
    BallControl* body = ball->getComponent<BallControl>();
    if (!body) {
        engine().error("the ball template \"" + original->name + "\" has no BallControl");
        engine().destroy(ball);
        return;
    }

    chooseColor(*body);
    if (NumberOfBalls == -1) {
        // Replaces the colour just drawn; the end ball also skips the frame lookup.
        body->colorIndex = kEndBallIndex;
    } else if (const BallSpritesData* frames = turret->ballSpritesData.get();
               frames && body->colorIndex >= 0 && body->colorIndex < static_cast<int>(frames->ballSpritesList.size())) {
        body->SetOfS_Balls = frames->ballSpritesList[size_t(body->colorIndex)].imgBall;
    }

    ball->setActive(true);
    if (auto* renderer = ball->getComponent<eng::SpriteRenderer>()) {
        // The first ball gets kChainOrder itself and the tenth kChainOrder + 9. HideCollision
        // compares against the same base value.
        renderer->sortingOrder = static_cast<int>(GeneratedBalls.size()) + LevelLayers::kChainOrder;
    }
    body->ccObject = probe->ccObject;
    body->msScript = probe->msScript;
    GeneratedBalls.push_back(body);

    // The first ball has no tail to follow and keeps the position its template gave it.
    if (GeneratedBalls.size() > 1) {
        const BallControl& tail = *GeneratedBalls[GeneratedBalls.size() - 2];
        // Placed one spacing behind the tail. With x = 5 and a remainder of 0.6 samples, a tail at
        // 12 + 0.3 gives 7 - 0.3, which borrows one sample to become 6 + 0.7. One borrow is enough
        // because the remainder is less than a sample.
        body->c = tail.c - static_cast<int>(ConvertTo.x);
        body->t = tail.t - ConvertTo.y / interval;
        if (body->t < 0.f) {
            body->t += 1.f;
            body->c -= 1;
        }
    }
}

void MainStart::chooseColor(BallControl& body) {
    eng::Random& random = engine().random();
    // Colours come in runs: tempRandomNum counts the balls still to come in the current run, and a
    // new run is drawn only at 0.
    if (tempRandomNum == 0) {
        const int r = random.range(0, 100);
        int sum = 0;
        for (size_t k = 0; k < continueSameBallPer.size(); ++k) {
            // Entry k is the percentage chance of a run of k + 1 balls. With 50, 30 and 20, a draw
            // of 85 passes the sums 50 and 80 and stops at 100, giving a run of three.
            sum += continueSameBallPer[k];
            if (r >= sum) continue;
            // A run never takes the colour of the run before it.
            const bool another = std::any_of(SetOfColorNum.begin(), SetOfColorNum.end(),
                                              [this](int colour) { return colour != tempRandomColorIndex; });
            // An empty list has to leave before the draw below. When the list holds only the last
            // run's colour, `another` is false and the loop ends after one draw.
            if (SetOfColorNum.empty()) break;
            int colour;
            do {
                colour = SetOfColorNum[size_t(random.range(0, static_cast<int>(SetOfColorNum.size())))];
            } while (another && tempRandomColorIndex != -1 && colour == tempRandomColorIndex);
            tempRandomNum = static_cast<int>(k) + 1;
            tempRandomColorIndex = colour;
            break;
        }
    }
    // Still 0 if the draw lay beyond the sum of all shares or there were no colours; the ball then
    // keeps its template's index.
    if (tempRandomNum > 0) {
        tempRandomNum -= 1;
        body.colorIndex = tempRandomColorIndex;
    }
    // The fixed colours replace the drawn ones while they last, but the run count goes on. Once
    // they are used up, the rest of the current run takes the last fixed colour.
    if (FrameworkInit::isVideoShowMode && countNum < static_cast<int>(fixedLine.size())) {
        body.colorIndex = fixedLine[size_t(countNum)];
        tempRandomColorIndex = body.colorIndex;
        countNum += 1;
    }
}

void MainStart::checkClosedGap() {
    const int size = static_cast<int>(GeneratedBalls.size());
    if (IndexStop >= 0 && IndexStop < size - 1 && gapBehind(IndexStop) < kClosedGap * distance) {
        // The balls behind have caught up, so the stop moves on to the next gap in the direction
        // of travel, or to -1 when there is none and the chain is whole.
        IndexStop = FindStopIndex(IndexStop, 1.f, BaseSpeed, false);
    }
}

void MainStart::onlineStep() {
    // The order within a step is to move, update the stop index, drop a tail that has left the
    // start, check for the win and only then pace. A speed set by controlSpeed therefore applies
    // from the next move on.
    const BonuseCenter* props = currBc.get();
    const bool backMove = props && props->Back_move;

    if (BaseSpeed > kStandStill) {
        // Balls behind the stop index move; those at or ahead of it stand.
        OnlyMove(static_cast<int>(GeneratedBalls.size()) - 1, BaseSpeed, IndexStop, false);
        checkClosedGap();
    }
    if (BaseSpeed < -kStandStill && !GeneratedBalls.empty()) {
        if (IndexStop == -1) {
            OnlyMove(0, BaseSpeed, -1, false);
        } else if (!isComeBackShock && !backMove) {
            // With a gap in the chain and neither a shock nor Back_move active, a backward speed
            // is not carried out; the chain goes forwards again from the next step.
            BaseSpeed = saveBaseSpeed;
        } else if (isComeBack) {
            int first = 0, from = 0;
            if (destoryIndex != 0) {
                // Only the signs of 0.1 and -0.1 count in these two searches: the first finds the
                // front of the touching group holding C_from, the second the last ball of the
                // group holding `from`.
                first = FindStopIndex(C_from, 1.f, 0.1f, true);
                from = destoryIndex;
            }
            const int last = FindStopIndex(from, 1.f, -0.1f, true);
            // The backward walk stops before its end index, so last + 1 takes ball `last` along.
            if (isComeBackShock) OnlyMove(first, BaseSpeed, last + 1, false);
        } else {
            // Only the balls from the head through IndexStop go back, towards the part that stands
            // behind the gap.
            OnlyMove(0, BaseSpeed, IndexStop + 1, false);
        }
        checkClosedGap();
        if (!GeneratedBalls.empty() && GeneratedBalls.back()->c < 1) {
            // Gone back off the start of the track: it will be generated again.
            NumberOfBalls += 1;
            // When balls are being counted, an end ball has just raised the count from -1 to 0, so
            // the next one generated is an end ball again.
            engine().destroy(&GeneratedBalls.back()->object());
            GeneratedBalls.pop_back();
        }
        if (!GeneratedBalls.empty()) {
            const BallControl& tail = *GeneratedBalls.back();
            // Matches the generator to the retreat: a tail at sample 4 + 0.5 with an interval of
            // 0.1 gives 0.45. Once the chain goes forwards, a ball is due when the tail is more
            // than a spacing in.
            c_distance = interval * float(tail.c) + tail.t * interval;
        }
    }

    const int size = static_cast<int>(GeneratedBalls.size());
    if (size >= 1 && size <= kSaveFirstBallChain && NumberOfBalls == -1) SaveFirstBall = GeneratedBalls.front()->c;
    if (size == 1 && NumberOfBalls == -1 && !EndOfLine && !winScoreStarted_) {
        // Only the end ball is left: count off the rest of the track, then the line is won.
        winScoreStarted_ = true;
        startRoutine(AddWinScore());
        BallControl* last = GeneratedBalls.front();
        if (last->isBallEnd) removeBall(*last, false);
    }

    const ControlOfPl* turret = GetOnce.get();
    // The end ball may have just gone with the win: nothing is left to pace.
    if (!isComeBack && !GeneratedBalls.empty() && turret && turret->Player_off == 0 && !backMove) controlSpeed();

    if (debug_isStopBall) BaseSpeed = 0.f;
}

void MainStart::controlSpeed() {
    const CurveCreator* path = track();
    if (!path || GeneratedBalls.empty()) return;
    const int size = static_cast<int>(GeneratedBalls.size());
    // F is the sample of the front ball of the group touching the tail, not of the chain's head:
    // with a gap behind ball 3 it is ball 4's. The search returns -1 when that group reaches ball
    // 0, which max turns into 0.
    const float F = float(GeneratedBalls[size_t(std::max(0, FindStopIndex(size - 1, 1.f, 0.01f, true)))]->c);
    const float N = float(path->SetOfPoints.size());

    if (reg_start || speed_start) {
        if (!speed_start) {
            // Both progress marks are fractions of the track: 0.3 of 1000 samples means the push
            // lasts while F is below 300. Between the marks the speed falls by kSlowDown a step,
            // but not below saveBaseSpeed.
            if (BaseSpeed < starPushSpeed && F < starProgress * N) {
                BaseSpeed = std::min(BaseSpeed + kPushRise, starPushSpeed);
            } else if (starProgress * N < F && F < finishProgress * N) {
                BaseSpeed -= kSlowDown;
                if (BaseSpeed < saveBaseSpeed) {
                    BaseSpeed = saveBaseSpeed;
                    speed_start = true;
                }
            }
        } else if (F < finishProgress * N) {
            speed_start = false;
        }
    }

    eng::Object* glow = LoseGlow.get();
    // The glow's own active state records that the group is past finishProgress: one step switches
    // it on, and later steps slow the chain until the group falls back.
    if (glow && glow->activeSelf()) {
        if (F < finishProgress * N) {
            glow->setActive(false);
        } else if (BaseSpeed > 0.f) {
            // EndSpeed is the floor here, so a forward speed already below it is lifted to it at
            // once.
            BaseSpeed = std::max(BaseSpeed - kSlowDown, EndSpeed);
            // ShowEndLine sets the flag as it begins and clears it as it ends, so the effect
            // repeats while the glow is on but does not overlap itself.
            if (!isShowEndLine) startRoutine(ShowEndLine());
        }
    } else if (glow && F > finishProgress * N) {
        glow->setActive(true);
    }
}

eng::Routine MainStart::ShowEndLine() {
    isShowEndLine = true;
    // The effect is created on the first run and reused afterwards; each run ends by switching it
    // off.
    if (!eff_endLine) {
        GameHUDControl* hud = GameHUDControl::instance;
        if (hud && hud->ps_end) eff_endLine = engine().instantiate(*hud->ps_end.get());
    }
    if (eng::Object* effect = eff_endLine.get()) {
        effect->localScale = {1.f, 1.f, 1.f};
        effect->setActive(true);
    }
    const CurveCreator* path = track();
    const int M = path ? static_cast<int>(path->SetOfPoints.size()) : 0;
    int k = GeneratedBalls.empty() ? 0 : GeneratedBalls.front()->c;
    // Bound and stride fit together: with M = 100 and x = 5, the last pass starts at 92 at most
    // and ends at 98, the last sample placeProbeEffect may be given.
    while (float(M) - 2.f - ConvertTo.x > float(k)) {
        k += static_cast<int>(ConvertTo.x) + 1;
        if (eng::Object* effect = eff_endLine.get()) placeProbeEffect(*effect, k);
        co_await eng::seconds(kEndLineStepSeconds);
    }
    co_await eng::seconds(kEndLineHold);
    if (eng::Object* effect = eff_endLine.get()) effect->setActive(false);
    isShowEndLine = false;
}

eng::Routine MainStart::endBack() {
    double remaining = kReviveSeconds;
    // Player_off is already -1 here, so endOfTrack drops and destroys a ball beyond the end; at 0
    // it would call showReborn instead.
    if (!GeneratedBalls.empty()) GeneratedBalls.front()->LocalUpdate(kReviveNudge);
    while (remaining > 0.0) {
        // Written again on every step because onlineStep can put BaseSpeed back to saveBaseSpeed
        // when the chain has a gap.
        BaseSpeed = kReviveSpeed;
        remaining -= eng::Time::kPhysicsStep;
        co_await eng::nextPhysicsStep();
    }
    BaseSpeed = saveBaseSpeed;
    // Back at 0, controlSpeed paces the chain again and a ball at the end leads to showReborn.
    if (ControlOfPl* turret = GetOnce.get()) turret->Player_off = 0;
    GameHUDControl::isGamePause = false;
}

} // namespace game

#include "game/screens/tips_control.h"
#include "game/automation/autoplay_bot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/headless_runner.h"
#include "engine/core/object.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "game/automation/level_report.h"
#include "game/boss/boss_control.h"
#include "game/chain/ball_color.h"
#include "game/chain/ball_control.h"
#include "game/chain/ball_state.h"
#include "game/chain/curve_creator.h"
#include "game/chain/main_start.h"
#include "game/chain/throw_ball.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"

namespace game {

namespace {

constexpr float kContact = MainStart::kBallDistance; // centres this close have touched
constexpr float kShieldMargin = 0.12f;   // world units of doubt around a passing ball
constexpr float kTurretClearance = 1.5f; // touches nearer the turret would swap instead of shoot
constexpr float kScreenMargin = 0.4f;    // targets this close to the edge are left alone
constexpr double kFireLatency = 2.0 / 60.0; // the tap's frame and the ball's first step
constexpr float kSwapGain = 5.f;         // a swap must win at least this much score
constexpr uint64_t kSwapPauseFrames = 30; // frames between swaps, so equal shots cannot ping-pong
constexpr uint64_t kPropPauseFrames = 600; // frames between props: let one act before the next
// How the bot ranks shots: a run that goes beats any pair, a pair beats a stray ball, and
// among equals the ball nearer the hole (for a stray ball, the one farthest from it) wins.
constexpr float kRunScore = 100.f;
constexpr float kRunBallScore = 10.f;
constexpr float kComboScore = 15.f;
constexpr float kPairScore = 40.f;
constexpr float kStrayScore = 1.f;
constexpr float kUrgencyScore = 20.f;
// A boss shot beats a run of three until the chain's head is past this share of its track,
// and then falls by up to kBossDangerScore as the head nears the hole.
constexpr float kBossScore = 160.f;
constexpr float kBossDangerScore = 100.f;
constexpr float kBossSafeProgress = 0.6f;
constexpr float kBossReach = 0.85f;      // world units from the boss's centre a shot meets it
constexpr float kBossTouchAbove = 3.f;   // sliding, the touch stays this near the turret, inside the shooting area

bool slides() { return GameHUDControl::gameMode == 1 || GameHUDControl::gameMode == 3; }

eng::Vec2 samplePoint(const std::vector<eng::Vec3>& samples, float sample) {
    if (samples.size() < 2) return samples.empty() ? eng::Vec2{} : samples.front().xy();
    const float last = float(samples.size() - 1);
    const float s = std::clamp(sample, 0.f, last);
    const size_t i = std::min(size_t(s), samples.size() - 2);
    return eng::lerp(samples[i].xy(), samples[i + 1].xy(), s - float(i));
}

// Some line's head ball is past kPropNearHole of its track.
bool lineNearHole(const ControlOfPl& turret) {
    for (const eng::Ref<MainStart>& ref : turret.SetOfLines) {
        const MainStart* line = ref.get();
        const CurveCreator* track = line ? line->track() : nullptr;
        if (!track || track->SetOfPoints.size() < 2 || line->GeneratedBalls.empty()) continue;
        const BallControl& head = *line->GeneratedBalls.front();
        const float along = (float(head.c) + head.t) / float(track->SetOfPoints.size() - 1);
        if (along >= AutoplayBot::kPropNearHole) return true;
    }
    return false;
}

// An endless chain never runs out, and the bot could play on for ever: once the fifth star
// is lit (the most stars a run records) it holds fire, so the chain reaches the hole and the
// run comes to its result within a headless run's time.
bool endlessRunPlayedOut(const ControlOfPl& turret) {
    const GameHUDControl* hud = GameHUDControl::instance;
    return GameBean::selectGameMode == 1 && hud && turret.Score >= hud->winEndlessScores.back();
}

bool reviveOffered(const GameHUDControl& hud, const ControlOfPl& turret) {
    // Until the HUD's first frame its panels stand as built, not yet put away.
    if (!hud.hasStarted()) return false;
    if (const eng::Object* panel = hud.p_moveBack.get()) return panel->activeInHierarchy();
    return GameHUDControl::isGamePause && turret.Player_off == 0;
}

} // namespace

void AutoplayBot::tap(eng::Vec2 world) {
    const eng::Camera* camera = eng::Camera::main(engine_);
    if (!camera) return;
    liftAt_ = camera->worldToScreen(world);
    engine_.input().queueTouchDown(0, liftAt_);
    lifting_ = true;
    ++taps_;
}

void AutoplayBot::beforeFrame() {
    if (lifting_) {
        engine_.input().queueTouchUp(0, liftAt_);
        lifting_ = false;
        return;
    }
    ControlOfPl* turret = levelTurret(engine_);
    if (!turret || !turret->Player) return;
    // The welcome-back offer holds the level until it is answered: take the gold.
    if (TipsControl* tips = TipsControl::instance; tips && tips->isOfflineShown()) {
        tips->click_getOfflineEarnings();
        return;
    }
    if (GameHUDControl* hud = GameHUDControl::instance; hud && reviveOffered(*hud, *turret)) {
        answerRevive(*hud);
        return;
    }
    reviveAskedFrame_ = 0;
    if (endlessRunPlayedOut(*turret)) return;
    if (fireProp(*turret)) return;
    const BallControl* first = turret->SaveComponent.get();
    if (GameHUDControl::isGamePause || turret->Player_off != 0 || turret->CanThrow != eng::Vec3{} || !first) return;

    const Move shot = bestMove(*turret, first->colorIndex);
    const uint64_t frame = engine_.time().frameCount;
    if (const BallControl* second = turret->SaveComponent2.get(); second && frame >= lastSwapFrame_ + kSwapPauseFrames) {
        const Move other = bestMove(*turret, second->colorIndex);
        if (other.found && (!shot.found || other.score > shot.score + kSwapGain) && !overInterface(turret->Player->position().xy())) {
            lastSwapFrame_ = frame;
            ++swaps_;
            tap(turret->Player->position().xy());
            return;
        }
    }
    if (shot.found) tap(shot.aim);
}

void AutoplayBot::answerRevive(GameHUDControl& hud) {
    const uint64_t frame = engine_.time().frameCount;
    if (reviveChoice_ == ReviveChoice::decline) {
        hud.click_cancelMoveBack();
        return;
    }
    if (reviveAskedFrame_ == 0) {
        // Without the video button the offer could only be bought with gold: decline it.
        const eng::Object* video = hud.b_freeRevive.get();
        if (!video || !video->activeInHierarchy()) {
            hud.click_cancelMoveBack();
            return;
        }
        reviveAskedFrame_ = std::max<uint64_t>(frame, 1);
        ++revivesAsked_;
        hud.click_revive(true);
        return;
    }
    // The video plays; the revive comes with its end. One that never comes ends the level.
    if (frame >= reviveAskedFrame_ + kReviveWaitFrames) hud.click_cancelMoveBack();
}

bool AutoplayBot::overInterface(eng::Vec2 world) const {
    const eng::Camera* camera = eng::Camera::main(engine_);
    return camera && eng::UiSystem::of(engine_).isPointerOverUI(camera->worldToScreen(world));
}

bool AutoplayBot::fireProp(const ControlOfPl& turret) {
    GameHUDControl* hud = GameHUDControl::instance;
    const BonuseCenter* props = turret.currentBc.get();
    if (!hud || !props || GameHUDControl::isGamePause || hud->isPlayAnimation || turret.Player_off != 0) return false;
    // Endless generation and boss levels hide the buttons: no prop there.
    if (const eng::Object* buttons = hud->view_skills.get(); !buttons || !buttons->activeInHierarchy()) return false;
    const uint64_t frame = engine_.time().frameCount;
    if ((props_ > 0 && frame < lastPropFrame_ + kPropPauseFrames) || !lineNearHole(turret)) return false;
    const auto& held = GameBean::playerProp;
    if (held[3] > 0 && !props->Back_move) hud->click_timeBack();
    else if (held[5] > 0) hud->click_DestroySameColorBall();
    else if (held[4] > 0 && !turret.isHaveBoomBall()) hud->click_Bomb();
    if (!hud->isPlayAnimation) return false; // the buttons took nothing (none held, or not now)
    lastPropFrame_ = frame;
    ++props_;
    return true;
}

void AutoplayBot::look(const ControlOfPl& turret) {
    seen_.clear();
    const eng::Camera* camera = eng::Camera::main(engine_);
    eng::Rect view = camera ? camera->worldBounds() : eng::Rect{};
    view = {view.x + kScreenMargin, view.y + kScreenMargin, view.width - 2.f * kScreenMargin,
            view.height - 2.f * kScreenMargin};
    for (const eng::Ref<MainStart>& ref : turret.SetOfLines) {
        const MainStart* line = ref.get();
        if (!line) continue;
        const bool rolls = !GameHUDControl::isGamePause && line->BaseSpeed > 0.01f;
        for (size_t i = 0; i < line->GeneratedBalls.size(); ++i) {
            const BallControl& ball = *line->GeneratedBalls[i];
            Seen s;
            s.line = line;
            s.index = int(i);
            s.position = ball.object().position().xy();
            s.sample = float(ball.c) + ball.t;
            // Balls at or ahead of the stop index stand while the rear is pushed.
            s.speed = rolls && (line->IndexStop < 0 || int(i) > line->IndexStop) ? line->BaseSpeed : 0.f;
            const std::string& name = ball.object().name;
            s.blocks = name == BallState::ball || name == BallState::ballUpOff;
            s.target = name == BallState::ball && ball.colorIndex != kEndBallIndex && view.contains(s.position);
            seen_.push_back(s);
        }
    }
}

eng::Vec2 AutoplayBot::predict(const Seen& ball, double seconds) const {
    if (ball.speed == 0.f) return ball.position;
    const CurveCreator* track = ball.line->track();
    if (!track) return ball.position;
    const float ahead = ball.speed * float(seconds / eng::Time::kPhysicsStep);
    return ball.position + samplePoint(track->SetOfPoints, ball.sample + ahead) -
           samplePoint(track->SetOfPoints, ball.sample);
}

float AutoplayBot::runScore(const Seen& ball, int color, int& groupFirst, int& groupLast) const {
    const MainStart& line = *ball.line;
    const auto& balls = line.GeneratedBalls;
    const int own = balls[size_t(ball.index)]->colorIndex;
    // A special ball counts as the colour it hits.
    const int k = color < 0 ? own : color;
    const float touching = 1.05f * line.distance;
    groupFirst = groupLast = ball.index;
    if (own != k) return kStrayScore;
    while (groupFirst > 0 && balls[size_t(groupFirst - 1)]->colorIndex == k && line.gapBehind(groupFirst - 1) < touching) {
        --groupFirst;
    }
    while (groupLast + 1 < int(balls.size()) && balls[size_t(groupLast + 1)]->colorIndex == k &&
           line.gapBehind(groupLast) < touching) {
        ++groupLast;
    }
    const int run = groupLast - groupFirst + 2;
    if (run < 3) return kPairScore;
    float score = kRunScore + kRunBallScore * float(run);
    // The two sides of the gap it leaves meet again: a likely combo.
    if (groupFirst > 0 && groupLast + 1 < int(balls.size()) &&
        balls[size_t(groupFirst - 1)]->colorIndex == balls[size_t(groupLast + 1)]->colorIndex) {
        score += kComboScore;
    }
    return score;
}

bool AutoplayBot::shielded(const Seen& target, int groupFirst, int groupLast, eng::Vec2 from, eng::Vec2 to,
                           float speed) const {
    const eng::Vec2 path = to - from;
    const float length = path.length();
    if (length <= 0.f) return true;
    const eng::Vec2 dir = path * (1.f / length);
    const float targetContact = length - kContact;
    const float reach = kContact + kShieldMargin;
    for (const Seen& other : seen_) {
        if (!other.blocks) continue;
        if (other.line == target.line && other.index >= groupFirst && other.index <= groupLast) continue;
        const float along = eng::dot(other.position - from, dir);
        if (along < -reach || along > length + reach) continue;
        const eng::Vec2 at = predict(other, std::max(0.f, along) / speed + kFireLatency);
        const float a = eng::dot(at - from, dir);
        const float side = eng::distance(at, from + dir * a);
        if (side >= reach) continue;
        const float contact = a - std::sqrt(reach * reach - side * side);
        if (contact < targetContact + kShieldMargin) return true;
    }
    return false;
}

AutoplayBot::Move AutoplayBot::bestMove(const ControlOfPl& turret, int color) {
    Move best;
    const eng::Camera* camera = eng::Camera::main(engine_);
    if (!camera || !turret.Player) return best;
    look(turret);
    Muzzle m;
    if (!muzzle(turret, m)) return best;

    for (const Seen& ball : seen_) {
        if (!ball.target) continue;
        int groupFirst = 0, groupLast = 0;
        float score = runScore(ball, color, groupFirst, groupLast);
        // Sooner is better: the nearer the hole, the more it matters.
        if (const CurveCreator* track = ball.line->track(); track && !track->SetOfPoints.empty()) {
            const float progress = ball.sample / float(track->SetOfPoints.size());
            score += kUrgencyScore * (score > kStrayScore ? progress : 1.f - progress);
        }
        if (best.found && score <= best.score) continue;

        // Lead the target: where it will be when the shot reaches it.
        eng::Vec2 aim = ball.position;
        eng::Vec2 from = m.slot;
        eng::Vec2 touch = aim;
        bool reachable = true;
        for (int pass = 0; pass < 3 && reachable; ++pass) {
            float touchX = 0.f;
            reachable = leave(m, aim, from, touchX);
            if (m.slide) touch = {touchX, aim.y};
            const double flightSeconds = std::max(0.f, eng::distance(aim, from) - kContact) / m.speed + kFireLatency;
            aim = predict(ball, flightSeconds);
            if (!m.slide) touch = aim;
        }
        if (!reachable || !touchFires(turret, *camera, touch, m.base)) continue;
        if (shielded(ball, groupFirst, groupLast, from, aim, m.speed)) continue;
        best = {true, touch, score};
    }
    considerBoss(turret, best);
    return best;
}

float AutoplayBot::bossScore(const ControlOfPl& turret) const {
    // The boss is the way to win; only a chain close to the hole comes first.
    float danger = 0.f;
    for (const eng::Ref<MainStart>& ref : turret.SetOfLines) {
        const MainStart* line = ref.get();
        const CurveCreator* track = line ? line->track() : nullptr;
        if (!track || track->SetOfPoints.empty() || line->GeneratedBalls.empty()) continue;
        const BallControl& head = *line->GeneratedBalls.front();
        danger = std::max(danger, (float(head.c) + head.t) / float(track->SetOfPoints.size()));
    }
    const float share = std::clamp((danger - kBossSafeProgress) / (1.f - kBossSafeProgress), 0.f, 1.f);
    return kBossScore - kBossDangerScore * share;
}

void AutoplayBot::considerBoss(const ControlOfPl& turret, Move& best) {
    const BossControl* boss = turret.boss.get();
    if (!boss || !boss->isActivation || boss->hp <= 0 || !boss->object().activeInHierarchy()) return;
    const eng::Vec2 at = boss->object().position().xy();
    const uint64_t frame = engine_.time().frameCount;
    // Its speed from where it stood at the bot's last look; it stands while it attacks.
    float velocity = 0.f;
    if (boss->state() == BossControl::State::Moving && frame > bossSeenFrame_) {
        velocity = (at.x - bossSeenX_) / float(double(frame - bossSeenFrame_) * eng::HeadlessRunner::kFrameSeconds);
    }
    bossSeenX_ = at.x;
    bossSeenFrame_ = frame;
    const float score = bossScore(turret);
    if (best.found && score <= best.score) return;

    const eng::Camera* camera = eng::Camera::main(engine_);
    Muzzle m;
    if (!camera || !muzzle(turret, m)) return;

    eng::Vec2 aim = at;
    eng::Vec2 from = m.slot;
    eng::Vec2 touch = aim;
    for (int pass = 0; pass < 3; ++pass) {
        float touchX = 0.f;
        if (!leave(m, aim, from, touchX)) return;
        touch = m.slide ? eng::Vec2{touchX, std::min(aim.y, m.slot.y + kBossTouchAbove)} : aim;
        const double flightSeconds = std::max(0.f, eng::distance(aim, from) - kBossReach) / m.speed + kFireLatency;
        aim = {at.x + velocity * float(flightSeconds), at.y};
    }
    if (!touchFires(turret, *camera, touch, m.base)) return;
    // Chain balls between the muzzle and the boss's rim would take the shot.
    Seen target;
    const eng::Vec2 toward = (aim - from).normalized();
    const eng::Vec2 rim = aim - toward * (kBossReach - kContact);
    if (shielded(target, -1, -1, from, rim, m.speed)) return;
    best = {true, touch, score};
}

bool AutoplayBot::muzzle(const ControlOfPl& turret, Muzzle& out) const {
    const BallControl* held = turret.SaveComponent.get();
    if (!held || !turret.Player || !turret.PivotForNewBalls) return false;
    const eng::Object& player = *turret.Player;
    out.base = player.position().xy();
    out.slot = turret.PivotForNewBalls->position().xy();
    out.barrel = eng::distance(out.slot, out.base);
    const ThrowBall* flight = held->object().getComponent<ThrowBall>();
    out.speed = flight ? flight->ballSpeed : ThrowBall::kFlightSpeed;
    // Sliding, the turret keeps its heading: the shot leaves along the held ball's up.
    out.slide = slides();
    out.heading = held->object().up();
    out.baseX = player.parent() ? player.parent()->position().x : out.base.x;
    out.reachX = turret.paotaiX;
    return true;
}

bool AutoplayBot::leave(const Muzzle& m, eng::Vec2 aim, eng::Vec2& from, float& touchX) {
    if (!m.slide) {
        from = m.base + (aim - m.base).normalized() * m.barrel;
        return true;
    }
    // Slide the base so that the fixed heading passes through the target.
    const float along = std::abs(m.heading.y) > 1e-3f ? (aim.y - m.slot.y) / m.heading.y : -1.f;
    touchX = aim.x - m.heading.x * along - m.slot.x + m.baseX;
    from = m.slot + eng::Vec2{touchX - m.baseX, 0.f};
    return along > 0.f && std::abs(touchX) <= m.reachX;
}

bool AutoplayBot::touchFires(const ControlOfPl& turret, const eng::Camera& camera, eng::Vec2 touch, eng::Vec2 base) const {
    if (eng::distance(touch, base) < kTurretClearance) return false;
    const eng::Vec2 screen = camera.worldToScreen(touch);
    if (eng::UiSystem::of(engine_).isPointerOverUI(screen)) return false;
    // A touch on the turret swaps and one on a base spot moves the turret: neither shoots.
    eng::PhysicsWorld& physics = engine_.physics();
    const uint32_t avoid = (1u << unsigned(turret.PlayerInputLayer)) | (1u << unsigned(turret.PlayerBaseLayer));
    if (physics.castFromScreen(camera, screen, avoid)) return false;
    return physics.castFromScreen(camera, screen, 1u << unsigned(turret.ShotInputLayer)).has_value();
}

} // namespace game

// Matching, destruction, a shot joining, the pull-back that closes a gap, and the win
// bonus of a chain.
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "game/chain/ball_color.h"
#include "game/chain/ball_control.h"
#include "game/chain/ball_state.h"
#include "game/chain/curve_creator.h"
#include "game/chain/effect_for_destroy_ball.h"
#include "game/chain/main_start.h"
#include "game/level_ui/game_hud_control.h"
#include "game/shell/music_control.h"
#include "game/shell/sound_center.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"

namespace game {

namespace {

constexpr float kPullAcceleration = 0.05f; // samples per step gained each step of a pull
constexpr float kPullTopSpeed = -1.5f;
constexpr float kRecoilFade = 0.1f;        // recoil speed lost per step
constexpr float kRecoilDuringInsert = 0.3f;
constexpr float kRecoveryRise = 0.02f;
constexpr int kFarApartSamples = 5;        // moveBackAll: same colours this far apart get pulled
constexpr float kInsertSettle = 0.001f;    // a joined shot's nudge onto its place, picture and facing

bool hidden(const BallControl& ball) { return ball.object().name == BallState::ballOff; }

// A shot's match plays the plain destruction sound; closings climb the combo scale,
// which tops out at its eighth note.
SoundName matchSound(int comboNum) {
    if (comboNum <= 0) return SoundName::destroy_ball;
    if (comboNum >= 8) return SoundName::comboDestroy_ball_8;
    return static_cast<SoundName>(static_cast<int>(SoundName::destroy_ball) + comboNum);
}

} // namespace

void MainStart::CreateDestroyBall(const BallControl& forball) {
    GameHUDControl* hud = GameHUDControl::instance;
    eng::Object* original = hud ? hud->DestroyBall.get() : nullptr;
    if (!original || forball.object().isDestroying()) return;
    eng::Object* burst = engine().instantiate(*original, forball.object().position(), original->rotation());
    if (auto* effect = burst->getComponent<EffectForDestroyBall>()) effect->colorIndex = forball.colorIndex;
    burst->setActive(true);
}

void MainStart::removeBall(BallControl& ball, bool bonus) {
    std::erase(GeneratedBalls, &ball);
    CreateDestroyBall(ball);
    // The turret beside the chain keeps the score, whether or not this line has started.
    ControlOfPl* turret = bonus ? object().getComponent<ControlOfPl>() : nullptr;
    GameHUDControl* hud = GameHUDControl::instance;
    if (turret && hud) {
        turret->AddScoreGlobal(hud->Score_Bonuse, ControlOfPl::colorOfIndex(ball.colorIndex), ball.object().position());
    }
    ball.msScript.reset();
    engine().destroy(&ball.object());
}

void MainStart::updateIndexStop(float speed) {
    IndexStop = FindStopIndex(static_cast<int>(GeneratedBalls.size()) - 2, 1.f, speed, false);
}

void MainStart::runBack() {
    BaseSpeed = -saveBaseSpeed;
    IndexStop = FindStopIndex(0, 1.f, BaseSpeed, true);
}

void MainStart::runAtOwnSpeed() {
    BaseSpeed = saveBaseSpeed;
    updateIndexStop(BaseSpeed);
}

void MainStart::FindOfColors(int index, bool thisCombo) {
    GlobalNormalizeOfLine();
    const int size = static_cast<int>(GeneratedBalls.size());
    if (index < 0 || index >= size) return;
    const float h = distance * distanceSize;
    auto ball = [&](int j) -> BallControl& { return *GeneratedBalls[size_t(j)]; };

    // Members ahead (towards 0) and behind, in the order they joined.
    std::vector<int>& ahead = runAhead_;
    std::vector<int>& behind = runBehind_;
    ahead.clear();
    behind.clear();
    int F = index - 1;
    int R = index + 1;
    const int k = ball(index).colorIndex;
    if (k != kMultiColorIndex) {
        while (F >= 0 && ball(F).colorIndex == k && gapBehind(F) < h && !hidden(ball(F))) ahead.push_back(F--);
        while (R < size && ball(R).colorIndex == k && gapBehind(R - 1) < h && !hidden(ball(R))) behind.push_back(R++);
    } else {
        if (F >= 0 && gapBehind(F) < h && !ball(F).isBallEnd && !hidden(ball(F))) {
            const int x = ball(F).colorIndex;
            ahead.push_back(F--);
            while (F >= 0 && ball(F).colorIndex == x && gapBehind(F) < h && !hidden(ball(F))) ahead.push_back(F--);
        }
        if (R < size && gapBehind(R - 1) < h && !ball(R).isBallEnd && !hidden(ball(R))) {
            const int y = ball(R).colorIndex;
            behind.push_back(R++);
            while (R < size && ball(R).colorIndex == y && gapBehind(R - 1) < h && !hidden(ball(R))) behind.push_back(R++);
        }
    }
    const bool qualifies = k == kMultiColorIndex || ahead.size() + behind.size() + 1 >= 3;

    destoryIndex = F + 1;
    if (R > 0 && R < size - 2) isComeBackShock = gapBehind(R - 1) < h;

    ControlOfPl* turret = GetOnce.get();
    if (qualifies) {
        if (thisCombo) currComboNum += 1;
        else currComboNum = 0;
        MusicControl::sound(matchSound(currComboNum));
        GameHUDControl* hud = GameHUDControl::instance;
        const int oneBall = hud ? hud->Score_OneBall : 0;
        const float combo = hud ? hud->Score_Combo : 0.f;
        const int score = static_cast<int>((combo * float(currComboNum) + 1.f) * float(oneBall));

        // Removal order: rear members from the farthest back, front members from the
        // farthest ahead, the checked ball last. Indexes are taken before anything moves.
        std::vector<BallControl*>& doomed = runBalls_;
        doomed.clear();
        for (auto it = behind.rbegin(); it != behind.rend(); ++it) doomed.push_back(&ball(*it));
        for (auto it = ahead.rbegin(); it != ahead.rend(); ++it) doomed.push_back(&ball(*it));
        doomed.push_back(&ball(index));
        // The match's score shows once, where its run was: a text per ball would overlap
        // its neighbours into one unreadable row. A multicolour ball scores nothing.
        int scored = 0;
        eng::Color scoreColour = eng::kWhite;
        eng::Vec3 runCentre{};
        for (const BallControl* b : doomed) runCentre = runCentre + b->object().position() * (1.f / float(doomed.size()));
        for (BallControl* b : doomed) {
            const eng::Color colour = ControlOfPl::colorOfIndex(b->colorIndex);
            if (colour != eng::kWhite) {
                scored += score;
                if (scoreColour == eng::kWhite) scoreColour = colour;
            }
            removeBall(*b, false);
        }
        if (turret && scored > 0) turret->AddScoreGlobal(scored, scoreColour, runCentre);

        const int left = static_cast<int>(GeneratedBalls.size());
        if (F >= 0 && F < left - 1) {
            const BallControl& front = ball(F);
            const BallControl& back = ball(F + 1);
            const bool match = front.colorIndex == back.colorIndex || back.colorIndex == kEndBallIndex;
            if (match && !EndOfLine && !(turret && turret->Player_off != 0)) restartPullBack(F);
        }
    } else if (F >= 0) {
        moveBackAll();
    }

    if (!GeneratedBalls.empty()) updateIndexStop(BaseSpeed);
    if (turret) turret->SearchAvCollors();
}

bool MainStart::startPullBack(int B_from) {
    if (isComeBack) return false;
    BaseSpeed = saveBaseSpeed;
    // Set at once, so a second request in the same step sees a pull-back running. One
    // that is only recovering its speed runs on beside the new one.
    isComeBack = true;
    c_collisionInline = startRoutine(CollisionInline(B_from));
    return true;
}

void MainStart::restartPullBack(int B_from) {
    stopRoutine(c_collisionInline);
    isComeBack = false;
    startPullBack(B_from);
}

void MainStart::beginInsert(int mode) { mode_IndexStop = mode; }

void MainStart::insertShot(BallControl& ball, int at, float lastStep, bool isMoveBack) {
    GeneratedBalls.insert(GeneratedBalls.begin() + at, &ball);
    ball.LocalUpdate(lastStep);
    FindOfColors(at, false);
    ball.LocalUpdate(kInsertSettle);
    const int size = static_cast<int>(GeneratedBalls.size());
    IndexStop = FindStopIndex(isMoveBack ? 0 : size - 2, 1.f, BaseSpeed, false);
    NormalizeLine(1);
    NormalizeLine(2);
    mode_IndexStop = -1;
}

void MainStart::cancelInsert() { mode_IndexStop = -1; }

void MainStart::dropBall(const BallControl& ball) { std::erase(GeneratedBalls, &ball); }

void MainStart::moveBackAll() {
    const int size = static_cast<int>(GeneratedBalls.size());
    for (int i = 0; i + 1 < size; ++i) {
        const BallControl& a = *GeneratedBalls[size_t(i)];
        const BallControl& b = *GeneratedBalls[size_t(i + 1)];
        if (a.c - b.c > kFarApartSamples && a.colorIndex == b.colorIndex) {
            BaseSpeed = saveBaseSpeed;
            startPullBack(i);
        }
    }
}

eng::Routine MainStart::CollisionInline(int B_from) {
    const float meet = 1.05f * distance;
    isComeBack = true;
    const int B_to = FindStopIndex(B_from, 1.f, 0.1f, true);
    float v = 0.f;
    int L = static_cast<int>(GeneratedBalls.size());
    BaseSpeed = 0.f;

    // Pull: the front part comes back, faster each step, until it meets the rear part.
    while (true) {
        const int size = static_cast<int>(GeneratedBalls.size());
        if (size != L) {
            if (mode_IndexStop < B_from) B_from += 1;
            L = size;
        }
        if (B_from >= size - 1) {
            co_await eng::nextPhysicsStep();
            break;
        }
        const float gap = gapBehind(B_from);
        if (gap > meet) {
            if (B_from > 0) C_from = B_from;
            OnlyMove(B_from, v, B_to, true);
            if (v > kPullTopSpeed) v -= kPullAcceleration;
            co_await eng::nextPhysicsStep();
            continue;
        }
        if (gap < distance) OnlyMove(B_from, (distance - gap) / interval, B_to, true);
        if (mode_IndexStop == -1) {
            NormalizeLine(B_from);
            if (B_from < static_cast<int>(GeneratedBalls.size()) - 1) NormalizeLine(B_from + 1);
            if (B_from > 0) NormalizeLine(B_from - 1);
            if (!EndOfLine) FindOfColors(B_from + 1, true);
        }
        co_await eng::nextPhysicsStep();
        break;
    }

    // Impact: the whole chain recoils, the recoil fading out.
    SoundCenter::play(engine(), "SC 2", &SoundCenter::Collision_in_line);
    GlobalNormalizeOfLine();
    IndexStop = FindStopIndex(0, 1.f, -0.01f, false);
    int m = mode_IndexStop;
    while (!EndOfLine) {
        if (mode_IndexStop == -1) {
            m = -1;
            if (v >= 0.f) break;
            BaseSpeed = v;
            v += kRecoilFade;
        } else {
            if (m != -1) break;
            v *= kRecoilDuringInsert;
        }
        co_await eng::nextPhysicsStep();
    }

    // Recovery: back up to the running speed.
    isComeBack = false;
    if (!EndOfLine) {
        while (BaseSpeed < 0.f) {
            BaseSpeed += kRecoveryRise;
            if (BaseSpeed >= 0.f) {
                const BonuseCenter* props = currBc.get();
                BaseSpeed = props && props->SaveSpeed != 0.f ? props->SaveSpeed : saveBaseSpeed;
            }
            co_await eng::nextPhysicsStep();
        }
        // A meeting during an insertion has no recoil and leaves the line at a stand: it
        // runs on, or it would never bring the rest of its balls. A pause holds it anyway.
        if (BaseSpeed == 0.f && !GameHUDControl::isGamePause) {
            const BonuseCenter* props = currBc.get();
            BaseSpeed = props && props->SaveSpeed != 0.f ? props->SaveSpeed : saveBaseSpeed;
        }
    }
    updateIndexStop(BaseSpeed);
    GlobalNormalizeOfLine();
}

eng::Routine MainStart::AddWinScore() {
    CurveCreator* path = track();
    BallControl* probe = BaseBallControl.get();
    ControlOfPl* turret = GetOnce.get();
    if (path && probe) {
        const int M = static_cast<int>(path->SetOfPoints.size());
        const int whole = static_cast<int>(ConvertTo.x);
        int k = SaveFirstBall;
        while (M - 2 - whole > k) {
            k += whole + 1;
            SaveFirstBall = k;
            const eng::Vec3 at = path->GetNewVector(*probe, k, 0, 0.01f, 0.f);
            MusicControl::sound(SoundName::end_scores);
            GameHUDControl* hud = GameHUDControl::instance;
            if (turret && hud) {
                // The game's seeded source, so a replay with the same seed looks the same.
                const int colour = engine().random().range(0, int(ControlOfPl::colorOfBall.size()));
                turret->AddScoreGlobal(hud->Score_OneBall, ControlOfPl::colorOfBall[size_t(colour)], at);
            }
            co_await eng::nextPhysicsStep();
        }
    }
    co_await eng::seconds(1.0);
    if (turret) turret->WinProcess(*this);
}

} // namespace game

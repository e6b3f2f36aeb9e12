/*
 * Runs the level's buffs and props. The AwaitForBonuse() routine waits, puts a marker on a random
 * chain ball and lets it stand for a while; update() keeps the marker on that ball and calls
 * collectBuff() once the ball has left its line. Buffs and props either act on the lines at once,
 * raise a flag for the turret, or start WorkWithSpeed(), which changes line speeds over several
 * seconds. Flags such as ActiveBonuse, Back_move and Buff_1_Slowly connect the routines with
 * update(), and the end-of-level event stops every routine.
 */
#include "game/turret/bonuse_center.h"

#include <algorithm>

#include "engine/anim/skeleton_player.h"
#include "engine/anim/tween_system.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_renderer.h"
#include "game/chain/ball_color.h"
#include "game/chain/ball_control.h"
#include "game/chain/ball_state.h"
#include "game/chain/main_start.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_layers.h"
#include "game/shell/music_control.h"
#include "game/shell/sound_center.h"

namespace game {

namespace {
constexpr float kCoinRise = 1.2f;       // world units the floating coin rises
constexpr double kCoinSeconds = 0.8;
constexpr int kFrequencyBase = 10;
constexpr double kWaitPerFrequency = 3.0, kWaitBase = 3.0, kShowBase = 5.0;
} // namespace

// Colour 1 has no case of its own and takes the default, as does any index outside 0 to 6.
const char* BonuseCenter::skinOfColor(int color) {
    switch (color) {
    case 0: return "blue";
    case 2: return "yellow";
    case 3: return "red";
    case 4: return "orange";
    case 5: return "purple";
    case 6: return "violet";
    default: return "green";
    }
}

void BonuseCenter::visitRefs(eng::RefRemap& remap) {
    remap(ObjectBonuse);
    remap(spien_bonuse);
    remap(CurrentBall);
    remap(TransformOfOB);
    remap(currentCop);
    remap(CurrentBallSp);
}

void BonuseCenter::onCreated() { currentCop = object().getComponent<ControlOfPl>(); }

void BonuseCenter::onStarted() {
    if (!subscribed_) GameHUDControl::EndStopAllCoroutunes.subscribe(this, &BonuseCenter::EndStopAllCoroutunes);
    subscribed_ = true;
    // Turns the scene's value round, so a higher one means shorter waits: 10 becomes 0 and 4
    // becomes 6. Doing it a second time would undo it.
    Frequency = kFrequencyBase - Frequency;
    if (eng::SpriteRenderer* marker = ObjectBonuse.get()) {
        TransformOfOB = &marker->object();
        const int layer = eng::SortingLayers::id("Default");
        marker->sortingLayer = layer;
        _meshRenderer.clear();
        _psRenderer.clear();
        marker->object().getComponentsInChildren(_meshRenderer, true);
        marker->object().getComponentsInChildren(_psRenderer, true);
        for (eng::WorldRenderer* r : _psRenderer) r->sortingLayer = layer;
        marker->object().setActive(false);
    }
    if (eng::SkeletonPlayer* ring = spien_bonuse.get()) ring->setSkin("");
    if (InStart) startBuffCycle();
}

void BonuseCenter::onDestroyed() {
    // The event holds a pointer to this component, so it must be released before the component
    // goes.
    if (subscribed_) GameHUDControl::EndStopAllCoroutunes.unsubscribe(this, &BonuseCenter::EndStopAllCoroutunes);
    subscribed_ = false;
    stopLoopSound();
}

void BonuseCenter::EndStopAllCoroutunes() {
    stopAllRoutines();
    // A stopped routine never reaches its own closing lines, so the loop sound has to be ended
    // here.
    stopLoopSound();
}

void BonuseCenter::startBuffCycle() {
    // Stopping the old cycle first keeps a single one running, and its wait starts from zero.
    stopRoutine(buffCycle_);
    buffCycle_ = startRoutine(AwaitForBonuse());
}

void BonuseCenter::startSpeedEffect() {
    stopRoutine(speedEffect_);
    stopLoopSound();
    speedEffect_ = startRoutine(WorkWithSpeed());
}

void BonuseCenter::stopLoopSound() {
    if (eng::AudioSource* loop = backTimeLoop_.get()) loop->stop();
    // Dropping the handle as well means a second call cannot stop another sound that has since
    // taken the same source.
    backTimeLoop_.reset();
}

// ---- every frame ----

void BonuseCenter::update() {
    ControlOfPl* cop = currentCop.get();
    // In this state the marker is hidden and no buff can be collected, even if the carrier
    // disappears.
    if (cop && cop->Player_off == -1) {
        showMarker(false);
        return;
    }
    if (!Back_move && Buff_1_Slowly) {
        stopRoutine(speedEffect_);
        ResetSpeed();
        startSpeedEffect();
    }
    if (ActiveBonuse) {
        if (carrierGone()) {
            collectBuff();
            return;
        }
        followCarrier(*CurrentBall.get());
        return;
    }
    // Also reached when the marker's time runs out: the cycle only clears ActiveBonuse, and the
    // hiding happens here without granting anything.
    showMarker(false);
    CurrentBallSp.reset();
}

bool BonuseCenter::carrierGone() const {
    const BallControl* ball = CurrentBall.get();
    // However the ball went, a missing or dying carrier counts as gone, and so grants the buff.
    if (!ball || ball->object().isDestroying()) return true;
    // Balls leave their line before they go; one out of every line is gone for the buff.
    const MainStart* line = ball->msScript.get();
    return !line || std::find(line->GeneratedBalls.begin(), line->GeneratedBalls.end(), ball) == line->GeneratedBalls.end();
}

void BonuseCenter::followCarrier(BallControl& carrier) {
    eng::SpriteRenderer* marker = ObjectBonuse.get();
    if (!marker) return;
    eng::Object& o = marker->object();
    if (marker->color.a < 1.f) marker->color.a = std::min(1.f, marker->color.a + kMarkerFadeStep);
    markerAt = carrier.object().position();
    o.setPosition(markerAt);
    // Looked up once per carrier; placeMarker() clears the cached renderer when it picks another
    // ball.
    if (!CurrentBallSp) CurrentBallSp = carrier.object().getComponent<eng::SpriteRenderer>();
    const eng::SpriteRenderer* carrierSprite = CurrentBallSp.get();
    const int order = (carrierSprite ? carrierSprite->sortingOrder : 0) + LevelLayers::kMarkerAboveBall;
    // The renderers are touched only when the carrier's order has changed since the last frame.
    if (order == markerOrder_) return;
    markerOrder_ = order;
    for (eng::MeshRenderer* r : _meshRenderer) r->sortingOrder = order - 1;
    for (eng::WorldRenderer* r : _psRenderer) {
        if (r != marker) r->sortingOrder = order;
    }
    // The icon ends up on top: for an order of 12 it gets 13 and the other renderers at most 12.
    marker->sortingOrder = order + 1;
}

void BonuseCenter::showMarker(bool shown) {
    eng::SpriteRenderer* marker = ObjectBonuse.get();
    if (marker && marker->object().activeSelf() != shown) marker->object().setActive(shown);
}

void BonuseCenter::collectBuff() {
    // Cleared before the effect runs, so the next update() does not collect the same marker again.
    ActiveBonuse = false;
    CurrentBall.reset();
    showMarker(false);
    SoundCenter::play(engine(), "SC 6", &SoundCenter::Get_bonus);
    // A new buff replaces a multicolour or slow request that is still pending, before the switch
    // raises its own.
    Buff_5_Multi = false;
    Buff_1_Slowly = false;
    ControlOfPl* cop = currentCop.get();
    switch (RandomBonuse) {
    case 0:
        Buff_1_Slowly = true; // the slow starts next frame
        SoundCenter::play(engine(), "SC 7", &SoundCenter::Buff_jiansu_activate);
        break;
    case 1:
        Buff_5_Multi = true;
        if (cop) cop->updateBonuseBall();
        SoundCenter::play(engine(), "SC 7", &SoundCenter::Buff_caihongqiu_activate);
        break;
    case 2:
        buff_randomDestroyBall();
        SoundCenter::play(engine(), "SC 7", &SoundCenter::Buff_shandian_activate);
        break;
    // Takes 3 and any other value without a case. The coin rises from markerAt because the carrier
    // may no longer exist.
    default:
        AddCoinGlobal(markerAt);
        GameBean::addPlayerGolds(kBuffGold, true);
        SoundCenter::play(engine(), "SC 7", &SoundCenter::Buff_jinbi_activate);
        break;
    }
    startBuffCycle();
}

// ---- the buff cycle ----

eng::Routine BonuseCenter::AwaitForBonuse() {
    for (;;) {
        double t = 0.0;
        // With Frequency 0 this is 3 s and the marker then stands 5 s; with 6 it is 21 s and 11 s.
        // Frames spent paused add nothing to either time.
        const double wait = double(Frequency) * kWaitPerFrequency + kWaitBase;
        while (t < wait) {
            co_await eng::endOfFrame();
            if (!GameHUDControl::isGamePause) t += engine().time().deltaTime;
        }
        // This may place nothing, for instance on a short line. The display time still passes
        // before the next wait, so a failed try costs a whole round.
        placeMarker();
        t = 0.0;
        const double show = double(Frequency) + kShowBase;
        while (t < show) {
            co_await eng::endOfFrame();
            if (!GameHUDControl::isGamePause) t += engine().time().deltaTime;
        }
        ActiveBonuse = false;
    }
}

void BonuseCenter::placeMarker() {
    ControlOfPl* cop = currentCop.get();
    if (!cop || cop->SetOfLines.empty()) return;
    eng::Random& random = engine().random();
    MainStart* line = cop->SetOfLines[size_t(random.range(0, int(cop->SetOfLines.size())))].get();
    // Only the one line drawn is tried; if it is unsuitable, no other is looked at.
    if (!line || !line->Active || stopCreate || int(line->GeneratedBalls.size()) < kMarkerMinBalls) return;
    // The upper bound is exclusive, as the draw over all lines above needs, so size minus one
    // leaves out the last ball: of 6 balls, indexes 0 to 4 can carry the marker.
    BallControl* carrier = line->GeneratedBalls[size_t(random.range(0, int(line->GeneratedBalls.size()) - 1))];
    RandomBonuse = availableBuffs.empty() ? random.range(0, kBuffKinds)
                                          : availableBuffs[size_t(random.range(0, int(availableBuffs.size())))];
    CurrentBall = carrier;
    CurrentBallSp.reset();
    SoundCenter::play(engine(), "SC 6", &SoundCenter::Spawn_bonus);
    if (eng::SpriteRenderer* marker = ObjectBonuse.get()) {
        // Only the icon's index is clamped. A listed buff of 7 would show icon 3, and
        // collectBuff() would give gold for it through its default case.
        marker->sprite = SpritesOfBonuse[size_t(std::clamp(RandomBonuse, 0, kBuffKinds - 1))];
        markerAt = carrier->object().position();
        marker->object().setPosition(markerAt);
        marker->object().setActive(true);
        marker->color = eng::kWhite;
    }
    setBuffColor(carrier->colorIndex);
    ActiveBonuse = true;
}

void BonuseCenter::setBuffColor(int color) {
    if (eng::SkeletonPlayer* ring = spien_bonuse.get()) ring->setSkin(skinOfColor(color));
}

void BonuseCenter::AddCoinGlobal(eng::Vec3 position) {
    GameHUDControl* hud = GameHUDControl::instance;
    const eng::Object* original = hud ? hud->coinView.get() : nullptr;
    // Without a HUD or its coin there is just no animation; the gold is added separately by
    // collectBuff().
    if (!original) return;
    eng::Object* coin = engine().instantiate(*original);
    coin->setPosition(position);
    coin->setActive(true);
    eng::TweenSystem& tweens = eng::TweenSystem::of(engine());
    tweens.move(*coin, position + eng::Vec3{0.f, kCoinRise, 0.f}, kCoinSeconds).ease(eng::Ease::QuadOut);
    if (auto* sprite = coin->getComponent<eng::SpriteRenderer>()) tweens.fade(*sprite, 0.f, kCoinSeconds).ease(eng::Ease::QuadIn);
    // Removal is timed to the tweens' length, when the copy has faded to nothing.
    engine().destroy(coin, kCoinSeconds);
}

void BonuseCenter::buff_fireBall() {
    // A request already pending is left alone, and the turret is not told again.
    if (Fire_ball) return;
    Fire_ball = true;
    if (ControlOfPl* cop = currentCop.get()) cop->updateBonuseBall();
}

void BonuseCenter::buff_multiBall() {
    if (Buff_5_Multi) return;
    Buff_5_Multi = true;
    if (ControlOfPl* cop = currentCop.get()) cop->updateBonuseBall();
}

void BonuseCenter::buff_randomDestroyBall() {
    ControlOfPl* cop = currentCop.get();
    if (!cop || cop->SetOfLines.empty()) return;
    eng::Random& random = engine().random();
    MainStart* line = cop->SetOfLines[size_t(random.range(0, int(cop->SetOfLines.size())))].get();
    if (!line) return;
    const auto& balls = line->GeneratedBalls;
    // These are four draws, not four promised removals. The list is a live reference that shrinks
    // as balls go, so emptiness and size are read anew on each draw.
    for (int pick = 0; pick < kLightningPicks; ++pick) {
        if (balls.empty()) break;
        BallControl* ball = balls[size_t(random.range(0, int(balls.size())))];
        if (ball->isBallEnd) continue; // a pick of the end cap is lost
        line->removeBall(*ball, false);
    }
    cop->SearchAvCollors();
    line->updateIndexStop(line->BaseSpeed);
}

// ---- props ----

void BonuseCenter::prop_moveBack() {
    const ControlOfPl* cop = currentCop.get();
    if (!cop || cop->Player_off != 0 || Back_move) return;
    // A time-back overrides a slow: the pending request is dropped here, and startSpeedEffect()
    // stops one already running.
    Buff_1_Slowly = false;
    // Must be set before the routine starts, since WorkWithSpeed() chooses its branch by this
    // flag.
    Back_move = true;
    startSpeedEffect();
}

void BonuseCenter::prop_bomb() {
    ControlOfPl* cop = currentCop.get();
    if (!cop || cop->Player_off != 0 || Bomb_ball) return;
    Bomb_ball = true;
    cop->updateBonuseBall();
}

int BonuseCenter::mostCommonColor() const {
    std::array<int, kOrdinaryColorCount> counts{};
    if (const ControlOfPl* cop = currentCop.get()) {
        for (const eng::Ref<MainStart>& ref : cop->SetOfLines) {
            const MainStart* line = ref.get();
            if (!line) continue;
            for (const BallControl* ball : line->GeneratedBalls) {
                // Colours outside the ordinary range are not counted, which also keeps the index
                // inside the array.
                if (ball->colorIndex >= 0 && ball->colorIndex < kOrdinaryColorCount) counts[size_t(ball->colorIndex)] += 1;
            }
        }
    }
    // max_element keeps the first of equal counts: the lowest index wins a tie.
    return int(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

void BonuseCenter::prop_destroySameColorBall() {
    ControlOfPl* cop = currentCop.get();
    if (!cop || cop->Player_off != 0) return;
    // Chosen once before anything is removed, so all lines lose the same colour even though the
    // counts change on the way.
    const int target = mostCommonColor();
    for (const eng::Ref<MainStart>& ref : cop->SetOfLines) {
        MainStart* line = ref.get();
        if (!line) continue;
        const auto& balls = line->GeneratedBalls;
        // The index moves on only past a ball that stays. For colours 3, 3, 1 and target 3, j
        // stays at 0 through two removals, then meets the 1 and advances.
        for (size_t j = 0; j < balls.size();) {
            BallControl* b = balls[j];
            if (b->colorIndex == target && b->ItsBall && b->object().name != BallState::ballOff) {
                line->removeBall(*b, true); // the next ball takes its place
            } else {
                ++j;
            }
        }
        cop->SearchAvCollors();
        line->updateIndexStop(0.01f);
    }
    MusicControl::sound(SoundName::destroy_ball);
}

// ---- speed effects ----

void BonuseCenter::ResetSpeed() {
    if (ControlOfPl* cop = currentCop.get()) {
        // Covers every line, including those with isComeBack set, which WorkWithSpeed() leaves
        // out.
        for (const eng::Ref<MainStart>& ref : cop->SetOfLines) {
            MainStart* line = ref.get();
            if (!line) continue;
            line->runAtOwnSpeed();
        }
    }
    SaveSpeed = 0.f;
}

eng::Routine BonuseCenter::WorkWithSpeed() {
    // The turret and its lines are looked up on each call, because either may disappear between
    // frames while the routine is suspended.
    auto lines = [this](auto&& f) {
        ControlOfPl* cop = currentCop.get();
        if (!cop) return;
        for (const eng::Ref<MainStart>& ref : cop->SetOfLines) {
            MainStart* line = ref.get();
            if (line && !line->isComeBack) f(*line);
        }
    };
    auto firstLineSpeed = [this] {
        ControlOfPl* cop = currentCop.get();
        MainStart* first = cop && !cop->SetOfLines.empty() ? cop->SetOfLines.front().get() : nullptr;
        return first ? first->BaseSpeed : 0.f;
    };
    auto ending = [this] {
        const ControlOfPl* cop = currentCop.get();
        return !cop || cop->Player_off == -1;
    };

    if (Buff_1_Slowly) {
        // Taken down at once, or update() would see the request again and restart the effect every
        // frame.
        Buff_1_Slowly = false;
        const float slow = firstLineSpeed() * kSlowFactor;
        double t = 0.0;
        while (t < kSpeedEffectSeconds) {
            if (!GameHUDControl::isGamePause) {
                // Written again each frame so the slow holds if something else changes a line's
                // speed. During a pause neither the speed nor the clock is touched.
                lines([slow](MainStart& line) { line.BaseSpeed = slow; });
                t += engine().time().deltaTime;
            }
            if (ending()) break;
            co_await eng::nextFrame();
        }
    }
    if (Back_move) {
        double t = 0.0;
        if (MusicControl* music = MusicControl::instance) {
            if (const auto* clip = music->clipOf(SoundName::skill_backTime); clip && GameBean::isSoundOn == 1) {
                // The source is kept so that stopLoopSound() can end the loop from outside if this
                // routine is cut short.
                backTimeLoop_ = music->playSoundLoop(*clip);
            }
        }
        while (t < kSpeedEffectSeconds) {
            // While the game is paused or a shot ball glides into a chain, the lines stand still
            // and the clock stops, so the 7 seconds count only time spent running back.
            if (GameHUDControl::isGamePause || isGoInline) {
                lines([](MainStart& line) { line.BaseSpeed = 0.f; });
            } else {
                lines([](MainStart& line) { line.runBack(); });
                t += engine().time().deltaTime;
            }
            co_await eng::nextFrame();
        }
        stopLoopSound();
        // From here prop_moveBack() accepts a new call and update() may start a slow that was
        // waiting.
        Back_move = false;
    }
    SaveSpeed = firstLineSpeed();
    ResetSpeed();
}

} // namespace game

/*
 * Runs the level HUD from creation to teardown and handles the revive offer at the end hole. At
 * start it takes the level record from the turret, reached through the camera's BonuseCenter, then
 * sets up music, skins, visible parts and closed panels. showReborn either declines at once or
 * opens the offer and starts pauseBall, which holds the lines while the static isGamePause is set.
 * The answer comes back through revive or click_cancelMoveBack, and both stop the HUD's routines
 * before they touch the lines.
 */
#include "game/level_ui/game_hud_control.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/chain/main_start.h"
#include "engine/anim/skeleton_player.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/boss/boss_control.h"
#include "game/data/game_bean.h"
#include "game/platform/ad_platform.h"
#include "game/platform/rewarded_video.h"
#include "game/platform/vorn_platform.h"
#include "game/screens/tips_control.h"
#include "game/shell/framework_init.h"
#include "game/shell/music_control.h"
#include "game/turret/level_number.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"

namespace game {

namespace {
constexpr double kReviveCloseDelaySeconds = 2.0; // the decline button waits so the offer is seen
constexpr int kRevivePriceStep = 100;
}

// Statics outlive the HUD object, so flags and notice subscribers would otherwise carry over into
// the next run. A static added to the class needs its line here.
void GameHUDControl::resetStatics() {
    instance = nullptr;
    prop_select = {};
    EndStopAllCoroutunes.clear();
    isGamePause = false;
    gameMode = 0;
    isLose = false;
    chapterIndex = 0;
}

// Vectors of references go to remap whole, while the std::array fields are walked element by
// element.
void GameHUDControl::visitRefs(eng::RefRemap& remap) {
    remap(ps_start);
    remap(ps_end);
    remap(BallEnd);
    remap(graphicRaycaster);
    remap(p_moveBack);
    remap(b_closeRevive);
    remap(b_freeRevive);
    remap(b_goldRevive);
    remap(t_revivePrice);
    remap(b_toWin);
    remap(p_pause);
    remap(toggle_music);
    remap(toggle_sound);
    remap(currentBonuseCenter);
    remap(DestroyBall);
    remap(scoresText);
    remap(ChuanTouBall);
    remap(BombBall);
    remap(MultiBall);
    remap(view_scores);
    remap(t_scores);
    remap(i_progress);
    remap(i_stars);
    remap(p_win);
    remap(view_win_infor);
    remap(i_key);
    remap(b_next);
    remap(b_doubleAds);
    remap(i_prop1);
    remap(i_prop2);
    remap(t_goldNum);
    remap(winStars);
    remap(p_lose);
    remap(view_lose_infor);
    remap(p_winEndless);
    remap(i_keyEndless);
    remap(endlessStars);
    remap(t_goldEndlessNum);
    remap(view_skills);
    remap(coinView);
    for (auto& r : i_addProp) remap(r);
    for (auto& r : t_propNum) remap(r);
    for (auto& r : t_propPackPrice) remap(r);
    remap(spine_propEffTimeBack);
    remap(spine_propEffBomb);
    remap(spine_propEffDestroySameColorBall);
    remap(spine_win);
    remap(spine_lose);
    remap(spine_winEndless);
    remap(p_buyProp);
    for (auto& r : i_buyPropIcon) remap(r);
    remap(t_buyPropName);
    remap(t_buyPropPrice);
    remap(view_ads_win);
    remap(view_ads_fail);
}

void GameHUDControl::onCreated() {
    instance = this;
    object().localPosition = kHudPlace;
}

void GameHUDControl::onStarted() {
    if (eng::Object* camera = engine().find("Main Camera")) currentBonuseCenter = camera->getComponent<BonuseCenter>();
    // Everything below that reads levelData depends on this assignment. If the camera, its
    // BonuseCenter or the turret is missing, the default record stays.
    if (BonuseCenter* props = currentBonuseCenter.get(); props && props->currentCop) levelData = props->currentCop->_levelData;
    isLose = false;
    if (eng::Text* score = t_scores.get()) score->text = std::to_string(0);
    applyScoreSkill();
    if (MusicControl* music = MusicControl::instance) {
        // The track is an offset from bg_chapter1, so the order of MusicName matters: chapterIndex
        // 3 plays the entry three places after it, and a value outside 1 to 6 plays bg_chapter1
        // itself.
        const int chapter = chapterIndex >= 1 && chapterIndex <= 6 ? chapterIndex : 0;
        music->playMusic(static_cast<MusicName>(static_cast<int>(MusicName::bg_chapter1) + chapter));
    }
    // A scene numbered 12 gives 11; no scene or a negative number gives -1.
    const int number = object().scene() ? levelNumberOf(object().scene()->name()) : -1;
    _currentLevelID = number < 0 ? -1 : number - 1;
    // The star scores are replaced before placeStarMarks and setScores run further down.
    if (FrameworkInit::isVideoShowMode) {
        levelData.star1 = 100;
        levelData.star2 = 200;
        levelData.star3 = 300;
    }
    gameMode = levelData.gameMode;
    // The layout is bound after the HUD is made, so the offer is settled here, before
    // any panel can open.
    showAdsOffer();
    if (eng::Object* toWin = b_toWin.get()) toWin->setActive(FrameworkInit::isDebug);
    // A boss level has no score to show.
    if (eng::Object* scores = view_scores.get()) scores->setActive(gameMode != 3);
    // Endless generation and boss levels play without the prop buttons.
    if (eng::Object* skills = view_skills.get()) skills->setActive(gameMode != 2 && gameMode != 3);
    placeStarMarks();
    startEndlessDiff();
    for (const eng::Ref<eng::Object>& mark : i_stars) {
        if (mark) mark->setActive(false);
    }
    setScores(0);
    showEquippedHoleSkin();
    showEquippedTurretSkin();
    subscribePropEffects();
    subscribeResultAnimations();
    initSkill();
    if (eng::CanvasGroup* raycaster = graphicRaycaster.get()) raycaster->blocksRaycasts = false;
    for (eng::Object* panel : {p_moveBack.get(), p_win.get(), p_lose.get(), p_winEndless.get(), p_buyProp.get(), p_pause.get()}) {
        if (panel) panel->setActive(false);
    }
    // Set without notifying, so that showing the stored settings does not run the handlers bound
    // to the toggles.
    if (eng::Toggle* music = toggle_music.get()) music->setIsOnWithoutNotify(GameBean::isMusicOn == 1);
    if (eng::Toggle* sound = toggle_sound.get()) sound->setIsOnWithoutNotify(GameBean::isSoundOn == 1);
    spendPreLevelProps();
}

void GameHUDControl::showEquippedTurretSkin() {
    eng::Object* base = engine().find("Player_base");
    if (!base) return;
    const auto& states = GameBean::skin_state_p;
    // The first entry with state 2 is the skin in use: states 1, 2, 0 give index 1. With none in
    // use the first skin is taken.
    const auto inUse = std::find(states.begin(), states.end(), 2);
    const int index = inUse == states.end() ? 0 : static_cast<int>(inUse - states.begin());
    // The turret body shares the base with the skins; only the skins take turns.
    int skin = 0;
    // The skin counter moves only on children with a SkeletonPlayer. With index 1 and the children
    // body, skin, skin, the body is left as it is, the first skin goes off and the second on. An
    // index past the last skin turns them all off.
    for (eng::Object* child : base->children()) {
        if (!child->getComponent<eng::SkeletonPlayer>()) continue;
        child->setActive(skin == index);
        ++skin;
    }
}

void GameHUDControl::onDestroyed() {
    isGamePause = false;
    // A newer HUD may have registered itself already, and its pointer must survive the end of this
    // one.
    if (instance == this) instance = nullptr;
}

BossControl* GameHUDControl::levelBoss() const {
    const BonuseCenter* props = currentBonuseCenter.get();
    const ControlOfPl* turret = props ? props->currentCop.get() : nullptr;
    return turret ? turret->boss.get() : nullptr;
}

// Runs f on each line the turret holds and skips empty references; without props or a turret
// nothing runs. The body sits in this source file, so other sources cannot instantiate it.
template <class F>
void GameHUDControl::forEachLine(F&& f) {
    BonuseCenter* props = currentBonuseCenter.get();
    ControlOfPl* turret = props ? props->currentCop.get() : nullptr;
    if (!turret) return;
    for (auto& ref : turret->SetOfLines) {
        if (MainStart* line = ref.get()) f(*line);
    }
}

void GameHUDControl::EnableGraphicRaycaster() {
    if (eng::CanvasGroup* raycaster = graphicRaycaster.get()) raycaster->blocksRaycasts = true;
}

void GameHUDControl::delegateStopAllCoroutunes() {
    if (EndStopAllCoroutunes.subscriberCount() > 0) EndStopAllCoroutunes.raise();
}

void GameHUDControl::showReborn() {
    // One revive is allowed per level, and none in endless play; otherwise the loss goes on
    // without the panel.
    if (endBackNum > 0 || GameBean::selectGameMode == 1) {
        click_cancelMoveBack();
        return;
    }
    if (eng::Object* close = b_closeRevive.get()) close->setActive(false);
    if (eng::Object* panel = p_moveBack.get()) panel->setActive(true);
    // Exactly one revive is offered: the video when there is one, else the gold.
    const bool video = VornPlatform::HasVideo(ADPlatform::PAGE_FAIL);
    if (eng::Object* free = b_freeRevive.get()) free->setActive(video);
    if (eng::Object* gold = b_goldRevive.get()) gold->setActive(!video);
    // The price is kept in a field so that click_revive checks and charges the amount shown. With
    // goldReviveNum at 2 it is 2 x 100 + 100 = 300.
    curRevivePrice = goldReviveNum * kRevivePriceStep + kRevivePriceStep;
    if (eng::Text* price = t_revivePrice.get()) price->text = std::to_string(curRevivePrice);
    startRoutine(showReviveCloseButtonLater());
    startRoutine(pauseBall());
}

eng::Routine GameHUDControl::showReviveCloseButtonLater() {
    co_await eng::seconds(kReviveCloseDelaySeconds);
    showReviveCloseButton();
}

void GameHUDControl::showReviveCloseButton() {
    if (eng::Object* close = b_closeRevive.get()) close->setActive(true);
}

void GameHUDControl::click_revive(bool isAds) {
    if (!isAds) {
        // Exactly the price is enough: 100 gold pays for a revive at 100.
        if (GameBean::playerGolds < curRevivePrice) {
            // No shop to send the player to yet: the notice, and the offer stays open.
            if (TipsControl* tips = TipsControl::instance) tips->showNoGoldTips();
            return;
        }
        GameBean::addPlayerGolds(-curRevivePrice, true);
        VornPlatform::FirebaseTrackResEvent(ADPlatform::FireBase_CostGoldRevive, std::to_string(curRevivePrice));
        revive();
        return;
    }
    // Whether the button shows is asked of the loss placement; the video plays on the free one.
    if (RewardedVideo::show(ADPlatform::PAGE_FREE, this, &GameHUDControl::revive)) {
        VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_TotalRewardAds_Event, ADPlatform::FireBase_TotalRewardAds_Event);
    }
}

void GameHUDControl::revive() {
    // This ends pauseBall, which would otherwise set the lines back to speed 0 at the next physics
    // step and work against MoveEndBack. It also drops a decline button still waiting to appear.
    stopAllRoutines();
    if (eng::Object* panel = p_moveBack.get()) panel->setActive(false);
    // From here on showReborn declines at once.
    endBackNum += 1;
    if (BossControl* boss = levelBoss()) boss->resame();
    forEachLine([](MainStart& line) { line.MoveEndBack(); });
}

// Also called straight from showReborn, so it must work when the panel was never opened. The
// turret is reached through each line's own reference; lines sharing one turret just write the
// same values again.
void GameHUDControl::click_cancelMoveBack() {
    stopAllRoutines();
    isGamePause = false;
    if (eng::Object* panel = p_moveBack.get()) panel->setActive(false);
    forEachLine([](MainStart& line) {
        if (ControlOfPl* turret = line.GetOnce.get()) {
            turret->Player_off = 1;
            turret->CanThrow.z = 1.f;
        }
    });
}

eng::Routine GameHUDControl::continueBall() {
    // Cleared before the speeds are restored, so a pauseBall still waiting leaves its loop when it
    // wakes. A line slowed before the pause comes back at saveBaseSpeed, not at its slowed speed.
    isGamePause = false;
    if (BossControl* boss = levelBoss()) boss->resame();
    forEachLine([](MainStart& line) { line.BaseSpeed = line.saveBaseSpeed; });
    co_await eng::nextPhysicsStep();
}

eng::Routine GameHUDControl::pauseBall() {
    isGamePause = true;
    if (BossControl* boss = levelBoss()) boss->pause();
    while (isGamePause) {
        co_await eng::nextPhysicsStep();
        // The flag can be cleared during the wait; without this second check the loop would zero
        // the speeds continueBall has just restored.
        if (!isGamePause) break;
        // Written again after each physics step, so a line given a speed during the pause is
        // stopped again. saveBaseSpeed is left alone, since continueBall needs it.
        forEachLine([](MainStart& line) { line.BaseSpeed = 0.f; });
    }
}

} // namespace game

#include "game/level_ui/game_hud_control.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/chain/main_start.h"
#include "game/data/game_bean.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"

namespace game {

namespace {
constexpr double kReviveCloseDelaySeconds = 2.0; // the decline button waits so the offer is seen
}

void GameHUDControl::resetStatics() {
    instance = nullptr;
    prop_select = {};
    EndStopAllCoroutunes.clear();
    isGamePause = false;
    gameMode = 0;
    isLose = false;
}

void GameHUDControl::visitRefs(eng::RefRemap& remap) {
    remap(ps_start);
    remap(ps_end);
    remap(BallEnd);
    remap(graphicRaycaster);
    remap(p_moveBack);
    remap(b_closeRevive);
    remap(currentBonuseCenter);
    remap(DestroyBall);
}

void GameHUDControl::onCreated() { instance = this; }

void GameHUDControl::onStarted() {
    if (eng::Object* camera = engine().find("Main Camera")) currentBonuseCenter = camera->getComponent<BonuseCenter>();
    isLose = false;
    if (eng::CanvasGroup* raycaster = graphicRaycaster.get()) raycaster->blocksRaycasts = false;
}

void GameHUDControl::onDestroyed() {
    isGamePause = false;
    if (instance == this) instance = nullptr;
}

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
    if (endBackNum > 0 || GameBean::selectGameMode == 1) {
        click_cancelMoveBack();
        return;
    }
    if (eng::Object* close = b_closeRevive.get()) close->setActive(false);
    if (eng::Object* panel = p_moveBack.get()) panel->setActive(true);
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

eng::Routine GameHUDControl::pauseBall() {
    isGamePause = true;
    while (isGamePause) {
        co_await eng::nextPhysicsStep();
        if (!isGamePause) break;
        forEachLine([](MainStart& line) { line.BaseSpeed = 0.f; });
    }
}

} // namespace game

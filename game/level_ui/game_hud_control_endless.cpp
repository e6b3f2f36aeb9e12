// The HUD's endless play: as the endless score passes each step of the difficulty table,
// the chains take the step's colours, run lengths and speed; the endless result's replay.
#include <algorithm>

#include "game/chain/main_start.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"
#include "game/level_ui/game_hud_control.h"
#include "game/shell/load_scene.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"

namespace game {

void GameHUDControl::startEndlessDiff() {
    const bool endless = GameBean::selectGameMode == 1;
    endlessDiff.assign(endless ? GameData::instance().endlessLevelDiffData.size() : 0, false);
}

void GameHUDControl::stepEndlessDiff(int scores) {
    const auto& steps = GameData::instance().endlessLevelDiffData;
    const size_t count = std::min(steps.size(), endlessDiff.size());
    for (size_t i = 0; i < count; ++i) {
        if (endlessDiff[i] || scores < steps[i].score) continue;
        endlessDiff[i] = true;
        setBallColorDiff(static_cast<int>(i));
        return;
    }
}

void GameHUDControl::setBallColorDiff(int diff) {
    const auto& steps = GameData::instance().endlessLevelDiffData;
    if (diff < 0 || diff >= static_cast<int>(steps.size())) {
        engine().error("endless difficulty step " + std::to_string(diff) + " is not in the difficulty table (it has " +
                       std::to_string(steps.size()) + ")");
        return;
    }
    const EndlessLevelDifficultyData& step = steps[size_t(diff)];
    BonuseCenter* props = currentBonuseCenter.get();
    ControlOfPl* turret = props ? props->currentCop.get() : nullptr;
    if (!turret) return;
    for (size_t i = 0; i < turret->SetOfLines.size(); ++i) {
        MainStart* line = turret->SetOfLines[i].get();
        if (!line) continue;
        line->continueSameBallPer.assign(step.continueSameBallPer.begin(), step.continueSameBallPer.end());
        float speed = step.baseSpeed;
        // A line not yet started lowers its speed by the chain-speed skill itself.
        if (line->hasStarted() && GameBean::skill_select_index == 2) speed = GameBean::getSkillValue(speed, false);
        // A line held, pulled back or slowed keeps that speed and returns to the new one.
        if (!line->hasStarted() || line->BaseSpeed == line->saveBaseSpeed) line->BaseSpeed = speed;
        line->saveBaseSpeed = speed;
        if (i == 0) line->SetOfColorNum = step.levelColorList1;
        if (i == 1) line->SetOfColorNum = step.levelColorList2;
    }
    turret->resetBallColorNum();
}

void GameHUDControl::replayEndless() {
    if (GameBean::endlessEnterTicket <= 0) {
        LoadScene::loadNewScene(std::string(sceneNameText(SceneName::Level)));
        return;
    }
    GameBean::endlessEnterTicket -= 1;
    GameBean::saveEndlessData();
    LoadScene::loadSceneLoadingHUD("EndlessLevel " + std::to_string(_currentLevelID + 1));
}

} // namespace game

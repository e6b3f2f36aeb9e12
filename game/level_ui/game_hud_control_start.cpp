// The HUD's start-up of the level's look and scoring: the score skill's raised points
// per ball and the equipped end-hole skin on the level's holes.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"

namespace game {

namespace {
constexpr int kScoreSkill = 1; // skill_select_index of the score skill
constexpr int kSkinInUse = 2;  // skin state of the equipped skin
} // namespace

void GameHUDControl::applyScoreSkill() {
    if (GameBean::skill_select_index != kScoreSkill) return;
    // Whole points: a match's score is counted in whole points per ball.
    Score_OneBall = static_cast<int>(std::floor(GameBean::getSkillValue(float(Score_OneBall), true)));
    Score_Bonuse = static_cast<int>(std::floor(GameBean::getSkillValue(float(Score_Bonuse), true)));
}

void GameHUDControl::showEquippedHoleSkin() {
    const auto& states = GameBean::skin_state_d;
    const auto inUse = std::find(states.begin(), states.end(), kSkinInUse);
    const size_t index = inUse == states.end() ? 0 : size_t(inUse - states.begin());
    if (index >= spx_dongkou_list.size()) return;
    for (const char* name : {"Finish Base", "Finish Base (1)"}) {
        eng::Object* hole = engine().find(name);
        if (auto* look = hole ? hole->getComponent<eng::SpriteRenderer>() : nullptr) look->sprite = spx_dongkou_list[index];
    }
}

} // namespace game

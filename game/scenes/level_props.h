// The level's props and buffs in its scene: the buff marker (an icon on a turning ring in
// the carrier's colour), the floating coin of the gold buff, and the buffs the buff table
// has unlocked by the level's number.
#pragma once

#include <vector>

#include "game/data/buff_data.h"

namespace eng {
class Scene;
}

namespace game {

class BonuseCenter;
class GameHUDControl;

// The buffs of the table whose unlock level is reached by chapter level `levelNumber`
// (every buff in endless play), in the table's order.
std::vector<int> unlockedBuffs(const std::vector<BuffData>& table, int levelNumber, bool endless);

// Art that is missing or unreadable is reported and the level plays without markers.
void buildLevelProps(eng::Scene& scene, BonuseCenter& props, GameHUDControl& hud, int levelNumber);

} // namespace game

// The level's interface, built from ui/level_hud.json: the score bar with its star marks,
// the revive offer and the win, lose and endless result panels, bound to the HUD.
#pragma once

namespace game {

class GameHUDControl;

// A layout at fault is reported and the level plays without its interface.
void buildLevelHud(GameHUDControl& hud);

} // namespace game

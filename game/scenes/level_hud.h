// The level's interface: the score bar with its star marks, the revive offer and the
// win, lose and endless result panels, wired to the HUD component.
#pragma once

namespace game {

class GameHUDControl;

void buildLevelHud(GameHUDControl& hud);

} // namespace game

// "Menu", the title screen the desktop build starts in: the game's name on its brass
// plate over the realms, sparkles, and the play button into the lobby (MenuControl).
#pragma once

#include "engine/core/scene.h"

namespace game {

void registerTitleScene(eng::SceneManager& scenes);

} // namespace game

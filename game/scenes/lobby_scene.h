// "Level", the lobby: its screen (LevelControl, ui/lobby.json) with the pop-up service,
// which offers the offline earnings as the player arrives and asks before quitting.
#pragma once

#include "engine/core/scene.h"

namespace game {

void registerLobbyScene(eng::SceneManager& scenes);

} // namespace game

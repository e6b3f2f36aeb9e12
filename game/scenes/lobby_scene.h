// "Level", the lobby. Until the lobby is built it is its stand-in (LobbyStandIn: the first
// chapter's levels to pick from) with the pop-up service.
#pragma once

#include "engine/core/scene.h"

namespace game {

void registerLobbyScene(eng::SceneManager& scenes);

} // namespace game

// "LoadingHUD", the loading screen loaded on top of the current scene: ui/loading_hud.json
// (the game's name on parchment, a glass panel with the "loading" label, the fill bar with
// its marble handle and the percentage) and its LoadingHUDControl, which brings the next
// scene in. A layout at fault is reported and the next scene still comes, without a picture.
#pragma once

#include "engine/core/scene.h"

namespace game {

void registerLoadingScene(eng::SceneManager& scenes);

} // namespace game

// What a headless run says about the screens around the level: the active main scene,
// every loaded scene, the open windows of the back-key stack (top last), the pop-ups and
// any other panel whose dimming covers the screen, the player's counts, the saves the disk refused ("saveErrors", and "unsaved"
// while some still wait), the interface elements a touch can reach now (top window
// first) and the native SDK's journal of the run.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace game {

// Adds "scene", "scenes", "windows", "player", "saveErrors", "unsaved" and "buttons" to `report`.
void addScreensReport(eng::Engine& engine, nlohmann::ordered_json& report);

} // namespace game

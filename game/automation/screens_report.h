// What a headless run says about the screens around the level: the active main scene,
// every loaded scene, the open windows of the back-key stack (top last), the pop-ups and
// any other panel whose dimming covers the screen, the player's counts, the saves the disk refused ("saveErrors", and "unsaved"
// while some still wait), the interface elements a touch can reach now (top window
// first) and the native SDK's journal of the run.
#pragma once

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace game {

// Where a pointer must go for a screen pixel (origin bottom-left): window coordinates.
using ScreenToWindow = std::function<eng::Vec2(eng::Vec2 screen)>;

// Adds "scene", "scenes", "windows", "player", "saveErrors", "unsaved" and "buttons" to `report`.
// Given `toWindow` (a run in a window), also "buttonCentres": each of "buttons", in the
// same order, as {"name", "x", "y"} with its centre in whole window pixels, origin top-left.
void addScreensReport(eng::Engine& engine, nlohmann::ordered_json& report, const ScreenToWindow& toWindow = {});

} // namespace game

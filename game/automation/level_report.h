// What a headless run says about the level it played: whether it is won, lost or still
// going, and the state dump (score, stars, the chains ball by ball, the held balls, the
// turret locks) written as one JSON object at the end of the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace game {

class ControlOfPl;

// Endless: an endless run's chain has run into the hole and its result panel is open.
enum class LevelOutcome { Playing, Win, Lose, Endless };

std::string_view outcomeName(LevelOutcome outcome); // "playing", "win", "lose", "endless"

// The turret of the loaded level, or null when the scene has none.
ControlOfPl* levelTurret(eng::Engine& engine);

// Won once the turret is locked for the win; lost once the losing end has run every
// chain into the hole (in endless play: the endless result, once its panel is open).
LevelOutcome levelOutcome(eng::Engine& engine);

// When the loaded level's map could not be played (the scene shows only its note): one
// line naming the scene, the map file and what is wrong. Nullopt for any other scene.
std::optional<std::string> brokenLevelMessage(eng::Engine& engine);

struct RunFacts {
    int shots = 0;
    uint64_t frames = 0;
    double seconds = 0.0;
};

nlohmann::ordered_json levelReport(eng::Engine& engine, const RunFacts& facts);

} // namespace game

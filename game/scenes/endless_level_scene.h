// The endless scenes "EndlessLevel N": a level built like a chapter level from entry N - 1
// of the endless table, on the map its mini-map number names, played in endless play.
//
//   engine.scenes().load("EndlessLevel 3");   // registered with the level scenes
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_root.h"
#include "engine/core/scene.h"
#include "game/data/level_data.h"

namespace game {

class EndlessLevelScene {
public:
    static constexpr std::string_view kScenePrefix = "EndlessLevel ";

    // The endless record of "EndlessLevel <number>", or null outside the table.
    static const LevelData* record(int number);
    // The map an endless record is played on: the one its mini-map number names.
    static std::string mapName(const LevelData& record);
    // What the loading screen prepares for "EndlessLevel <number>".
    static std::vector<std::function<void()>> preparation(int number);

    // Builds "EndlessLevel <number>" in endless play; a number outside the endless table
    // or a map that cannot be played is reported and the scene holds only the message.
    static void build(eng::Scene& scene, int number);
    static void build(eng::Scene& scene, int number, const eng::AssetRoot& maps);
};

} // namespace game

// The level scenes, chapter "Level N" and endless "EndlessLevel N", built from a baked map
// and a level record: "Main Camera" with the turret, a chain line per track and the props;
// each track's road with its shadow, end hole and danger glow; the HUD with the ball and
// effect templates.
//
//   registerLevelScenes(engine.scenes());   // "Level 1", "EndlessLevel 1" ... loadable by name
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/asset_root.h"
#include "engine/core/scene.h"
#include "game/chain/track_map.h"
#include "game/data/level_data.h"
#include "game/scenes/realm_table.h"

namespace game {

void registerLevelScenes(eng::SceneManager& scenes);

class LevelScene {
public:
    static constexpr float kRoadWidth = 0.85f; // world units; a ball is 0.674 across
    // The object a level shows instead of its play when its map cannot be played; its text says why.
    static constexpr std::string_view kBrokenMapObject = "Broken Map";

    // The map chapter level `number` (0: the tutorial) is played on, as its record names
    // it; empty for a level the table lacks.
    static std::string mapNameForLevel(int number);

    // Builds "Level <number>": a map that cannot be played is reported (with its file and
    // what is wrong) and the scene then holds no chain, only the message.
    static void build(eng::Scene& scene, int number);
    static void build(eng::Scene& scene, int number, const eng::AssetRoot& maps);
    // The map `mapName` read and checked with the art it names, then dressed in `realm`'s
    // art (checked too), for a level with a record. Without a record (`missing` says which
    // level the table lacks), with a map that cannot be played or art that cannot be
    // drawn, the error is reported, the scene holds only the message and nothing is returned.
    static std::optional<TrackMap> openMap(eng::Scene& scene, const LevelData* record, const std::string& missing,
                                           const std::string& mapName, const Realm& realm,
                                           const eng::AssetRoot& maps);
    // Builds the level's objects for a map that has been read, checked and dressed; the
    // realm gives the road and the music.
    static void buildFromMap(eng::Scene& scene, const TrackMap& map, const LevelData& level,
                             const Realm& realm = RealmTable::forChapter(1));
};

} // namespace game

// Which baked map a level plays and whether it suits the level: the record's mini-map
// number N names assets/levels/map_N.json, and the kind the map declares must fit the
// level's kind (a slide level a slide map, a boss level a boss arena, an aiming or endless
// level an aiming or two-track map). Start-up checks the shipped tables against the maps.
//
//   LevelMaps::checkShippedTables();   // throws MapError naming the table line and the map
#pragma once

#include <string>
#include <vector>

#include "engine/assets/asset_root.h"
#include "game/chain/track_map.h"
#include "game/data/level_data.h"

namespace game {

class LevelMaps {
public:
    // "map_<levelMiniMapID>".
    static std::string mapName(const LevelData& record);
    static bool fits(MapKind kind, int gameMode);
    // What a level of `gameMode` needs, for messages: "a slide map".
    static std::string wanted(int gameMode);
    // The fault of a map of `kind` for `record`, or empty when it fits.
    static std::string misfit(const LevelData& record, MapKind kind);

    // Every record's map exists below `root` and fits its level; else MapError naming the
    // table file and line (records start on line 2, under the header) and the map file.
    static void checkTable(const std::vector<LevelData>& records, const std::string& tableFile,
                           const eng::AssetRoot& root);
    // The chapter and endless tables of GameData against the shipped maps.
    static void checkShippedTables();
};

} // namespace game

/*
 * Finds the map a level record names and explains, in words fit for an error message, when its
 * kind does not suit the level. fits makes the decision and misfit turns a refusal into a
 * sentence. checkTable applies both to a whole table and throws at the first fault;
 * checkShippedTables runs it over the three tables in GameData.
 */
#include "game/scenes/level_maps.h"

#include <map>

#include "engine/assets/asset_error.h"
#include "game/chain/map_error.h"
#include "game/chain/track_map_file.h"
#include "game/data/game_data.h"

namespace game {

namespace {

std::string kindPhrase(MapKind kind) {
    switch (kind) {
    case MapKind::Aim: return "an aiming map";
    case MapKind::Slide: return "a slide map";
    case MapKind::Boss: return "a boss arena";
    case MapKind::Twin: return "a two-track map";
    }
    return "a map";
}

// Unknown modes read as aiming levels, the same default as in fits and wanted; a new mode needs a
// case in all three.
std::string levelPhrase(int gameMode) {
    switch (gameMode) {
    case 1: return "a slide level";
    case 2: return "an endless level";
    case 3: return "a boss level";
    default: return "an aiming level";
    }
}

std::string tableFile(const char* asset) {
    try {
        return eng::AssetRoot::global().file(asset, ".txt").string();
    } catch (const eng::AssetError&) {
        // The path only serves messages, so a file that cannot be found falls back to its plain
        // name rather than hiding the real fault.
        return std::string(asset) + ".txt";
    }
}

} // namespace

std::string LevelMaps::mapName(const LevelData& record) { return "map_" + std::to_string(record.levelMiniMapID); }

bool LevelMaps::fits(MapKind kind, int gameMode) {
    switch (gameMode) {
    case 1: return kind == MapKind::Slide;
    case 3: return kind == MapKind::Boss;
    default: return kind == MapKind::Aim || kind == MapKind::Twin; // the cannon turns in these
    }
}

std::string LevelMaps::wanted(int gameMode) {
    switch (gameMode) {
    case 1: return kindPhrase(MapKind::Slide);
    case 3: return kindPhrase(MapKind::Boss);
    default: return kindPhrase(MapKind::Aim) + " or " + kindPhrase(MapKind::Twin);
    }
}

// Level 12 of mode 1 on an aiming map_7 gives "level 12 is a slide level, which needs a slide map,
// but map_7 is an aiming map".
std::string LevelMaps::misfit(const LevelData& record, MapKind kind) {
    if (fits(kind, record.gameMode)) return {};
    return "level " + std::to_string(record.levelId) + " is " + levelPhrase(record.gameMode) + ", which needs " +
           wanted(record.gameMode) + ", but " + mapName(record) + " is " + kindPhrase(kind);
}

void LevelMaps::checkTable(const std::vector<LevelData>& records, const std::string& tableFile,
                           const eng::AssetRoot& root) {
    // Many levels share a map: each file is read once.
    std::map<int, MapKind> kinds;
    for (size_t i = 0; i < records.size(); ++i) {
        const LevelData& record = records[i];
        const std::string line = tableFile + ": line " + std::to_string(i + 2) + ": ";
        auto known = kinds.find(record.levelMiniMapID);
        if (known == kinds.end()) {
            try {
                known = kinds.emplace(record.levelMiniMapID, TrackMapFile::loadKind(root, mapName(record))).first;
            } catch (const MapError& e) {
                // Rethrown with the table line and level in front, since the map's own error
                // cannot say who asked for it.
                throw MapError(line + "level " + std::to_string(record.levelId) + " plays " + mapName(record) +
                               ": " + e.what());
            }
        }
        // Checked for each record even when the kind is already known: levels sharing a map may
        // differ in mode.
        if (std::string fault = misfit(record, known->second); !fault.empty()) {
            throw MapError(line + fault + " (" + root.file(TrackMapFile::assetName(mapName(record)), ".json").string() +
                           ")");
        }
    }
}

void LevelMaps::checkShippedTables() {
    const GameData& data = GameData::instance();
    checkTable(data.levelData, tableFile("Datas/LevelData"), eng::AssetRoot::global());
    checkTable(data.levelEndlessData, tableFile("Datas/EndlessLevelData"), eng::AssetRoot::global());
    // The guide level is a single record, wrapped in a list of one to pass the same check.
    checkTable({data.levelGuideData}, tableFile("Datas/level0"), eng::AssetRoot::global());
}

} // namespace game

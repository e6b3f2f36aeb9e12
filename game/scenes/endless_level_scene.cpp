/*
 * Turns a one-based endless number into a table record, a map name and a realm, and passes these
 * to the shared level building steps. Preparing and building both go through record(), so a number
 * outside the table gives an empty list in one and a message in the other.
 */
#include "game/scenes/endless_level_scene.h"

#include <optional>

#include "game/data/game_bean.h"
#include "game/data/game_data.h"
#include "game/scenes/level_maps.h"
#include "game/scenes/level_preparation.h"
#include "game/scenes/level_scene.h"

namespace game {

const LevelData* EndlessLevelScene::record(int number) {
    const std::vector<LevelData>& table = GameData::instance().levelEndlessData;
    // Number 1 is entry 0: with 10 records, 10 gives entry 9, while 0 and 11 give null. The
    // pointer leads into the table itself, so it holds only while that vector keeps its storage.
    return number >= 1 && number <= static_cast<int>(table.size()) ? &table[size_t(number - 1)] : nullptr;
}

std::string EndlessLevelScene::mapName(const LevelData& record) { return LevelMaps::mapName(record); }

std::vector<std::function<void()>> EndlessLevelScene::preparation(int number) {
    const LevelData* level = record(number);
    // Without a record the build reports it; nothing is worth preparing.
    if (!level) return {};
    return LevelPreparation::stepsForMap(mapName(*level), RealmTable::forEndless(number));
}

void EndlessLevelScene::build(eng::Scene& scene, int number) { build(scene, number, eng::AssetRoot::global()); }

void EndlessLevelScene::build(eng::Scene& scene, int number, const eng::AssetRoot& maps) {
    // The scene's components read the endless record while it is built and when they start.
    GameBean::selectGameMode = 1;
    const LevelData* level = record(number);
    const std::string missing = "there is no endless level " + std::to_string(number) +
                                " in the endless table (it has levels 1 to " +
                                std::to_string(GameData::instance().levelEndlessData.size()) + ")";
    const Realm& realm = RealmTable::forEndless(number);
    std::optional<TrackMap> map =
        LevelScene::openMap(scene, level, missing, level ? mapName(*level) : std::string(), realm, maps);
    // An empty map must end the build here, because the next line dereferences both the map and
    // the record.
    if (!map) return;
    LevelScene::buildFromMap(scene, *map, *level, realm);
}

} // namespace game

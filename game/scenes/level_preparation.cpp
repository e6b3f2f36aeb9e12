/*
 * Splits the slow part of opening a level into three steps and keeps the map and ball frames in
 * static slots until the build takes them. There is one slot of each, so a new preparation
 * replaces what was waiting. Pictures need no slot, as they stay in the shared texture cache.
 */
#include "game/scenes/level_preparation.h"

#include "engine/assets/asset_error.h"
#include "engine/assets/texture_cache.h"
#include "game/chain/main_start.h"
#include "game/chain/map_error.h"
#include "game/chain/track_map_file.h"
#include "game/scenes/ball_art.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/realm_table.h"

namespace game {

namespace {

// Pictures every level draws; its realm gives its background and road.
constexpr const char* kLevelPictures[] = {"art/level/portal_blue", "art/level/danger_glow"};

void loadPicture(std::string_view name) {
    try {
        eng::TextureCache::shared().get(name);
    } catch (const eng::AssetError&) {
        // The build asks for it again and reports it there, where the level needs it.
    }
}

} // namespace

std::vector<std::function<void()>> LevelPreparation::steps(int number) {
    return stepsForMap(LevelScene::mapNameForLevel(number), RealmTable::forLevel(number));
}

std::vector<std::function<void()>> LevelPreparation::stepsForMap(const std::string& mapName, const Realm& realm) {
    return {
        [mapName] {
            mapName_ = mapName;
            try {
                map_ = TrackMapFile::load(mapName);
            } catch (const MapError&) {
                // Drops any map left from an earlier preparation, which would otherwise be handed
                // out under the new name.
                map_.reset();
            }
        },
        [] {
            framesDiameter_ = MainStart::kBallDistance;
            frames_ = BallArt::spritesData(framesDiameter_);
        },
        [pictures = realm.pictures()] {
            for (const char* picture : kLevelPictures) loadPicture(picture);
            for (const std::string_view picture : pictures) loadPicture(picture);
        },
    };
}

std::optional<TrackMap> LevelPreparation::takeMap(std::string_view mapName) {
    // A request for another name leaves the waiting map in place.
    if (!map_ || mapName_ != mapName) return std::nullopt;
    std::optional<TrackMap> taken = std::move(map_);
    // A moved-from optional still counts as holding a value, so it is emptied by hand to keep the
    // map from being taken twice.
    map_.reset();
    return taken;
}

std::shared_ptr<const BallSpritesData> LevelPreparation::takeBallFrames(float diameter) {
    // The exact comparison works when the caller passes the same constant that was stored. Moving
    // empties the slot, so a second call falls through to the shared frames.
    if (frames_ && framesDiameter_ == diameter) return std::move(frames_);
    return BallArt::spritesData(diameter);
}

void LevelPreparation::resetStatics() {
    mapName_.clear();
    map_.reset();
    framesDiameter_ = 0.f;
    frames_.reset();
}

} // namespace game

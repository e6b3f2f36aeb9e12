// What a level scene needs before it is built, made in steps while the loading screen
// shows it climbing: the map read and checked, the balls' rolling frames made (drawn once
// a run, shared after), and the pictures of the realm, the hole and the glow loaded
// (rasterised when first drawn). The build takes what was prepared and makes the rest
// itself, so a level opened straight still builds whole.
//
//   scenes.registerNumbered("Level ", {build, LevelPreparation::steps});
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/chain/ball_sprites_data.h"
#include "game/chain/track_map.h"
#include "game/scenes/realm_table.h"

namespace game {

class LevelPreparation {
public:
    // The steps for "Level <number>", one a frame.
    static std::vector<std::function<void()>> steps(int number);
    // The steps for a level played on the map `mapName` in `realm`.
    static std::vector<std::function<void()>> stepsForMap(const std::string& mapName, const Realm& realm);

    // The map prepared under `mapName`, handed over once; nothing when none is waiting
    // (or it could not be read: the build reads it again and reports why).
    static std::optional<TrackMap> takeMap(std::string_view mapName);
    // The frames prepared for balls `diameter` across, handed over once, else the run's
    // shared ones for that size.
    static std::shared_ptr<const BallSpritesData> takeBallFrames(float diameter);

    // Tests: forget whatever is waiting.
    static void resetStatics();

private:
    static inline std::string mapName_;
    static inline std::optional<TrackMap> map_;
    static inline float framesDiameter_ = 0.f;
    static inline std::shared_ptr<const BallSpritesData> frames_;
};

} // namespace game

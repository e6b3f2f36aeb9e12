// Test helper for the bot's tests: "Level 1" as one straight track up the left of the
// screen with the turret's base beside it, loaded with the tutorial already done.
#pragma once

#include "engine/core/engine.h"
#include "game/data/level_data.h"
#include "game/level_ui/guide_manange.h"
#include "game/scenes/level_scene.h"
#include "tests/game/chain/straight_map.h"

namespace game::test {

// Thirty balls of two colours, eight of them in the start rush: the rush ends soon and a
// revive or a prop has a chain to act on.
inline LevelData shortTwoColourLevel() {
    LevelData level = plainLevel(1, 1);
    level.ballNum = 30;
    level.StartBalls = 8;
    level.levelColorList1 = {0, 1};
    return level;
}

inline void loadStraightLevel(eng::Engine& engine, const LevelData& level = plainLevel(1, 1)) {
    GuideManange::guideIndex = GuideManange::kGuideDone;
    const TrackMap map = straightMap({1.f, -2.f});
    engine.scenes().registerNumbered("Level ", [map, level](eng::Scene& scene, int) {
        LevelScene::buildFromMap(scene, map, level);
    });
    engine.scenes().loadNow("Level 1");
}

} // namespace game::test

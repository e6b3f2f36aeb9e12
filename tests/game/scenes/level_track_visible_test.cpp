// Every shipped map, as the levels that play it build it on the reference 750x1334
// screen: no end hole lies under the score bar, nor within the cannon's reach from any
// place the cannon stands (its base and the spots it can jump to), so a player always
// sees where the chain ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/skeleton_renderer.h"
#include "engine/assets/asset_root.h"
#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/render_registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/rect_layout.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_scene.h"
#include "game/shell/framework_init.h"
#include "tests/game/scenes/cannon_reach.h"

namespace game {
namespace {

constexpr eng::Vec2 kReferenceScreen{750.f, 1334.f};

// Writes three significant digits, not three decimals: 1.23456 reads 1.23 and 12.3456 reads 12.3.
std::string at(eng::Vec2 p) {
    std::ostringstream out;
    out.precision(3);
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

class LevelTrackVisibleTest : public ::testing::Test {
protected:
    // The screen size goes in before any level loads, so the rectangles that coveredHoles reads
    // belong to the reference screen.
    void SetUp() override {
        eng::RenderRegistry::of(engine).setScreenSize(kReferenceScreen);
        registerLevelScenes(engine.scenes());
    }

    // The faults of the level now loaded, each naming the hole and what covers it.
    std::vector<std::string> coveredHoles(float reachUnits) {
        // Everything is compared in world units. A level that cannot be measured returns one entry
        // instead of an empty list, so it fails rather than passing unseen.
        std::vector<std::string> faults;
        eng::Camera* camera = eng::Camera::main(engine);
        GameHUDControl* hud = GameHUDControl::instance;
        // A missing HUD or bar passes on as null down to barRect, so the one check below covers
        // the whole chain.
        eng::Object* bar = hud ? hud->view_scores.get() : nullptr;
        eng::RectLayout* barRect = bar ? eng::RectLayout::of(*bar) : nullptr;
        eng::Object* base = engine.find("Player_base");
        eng::Object* skin = engine.find(std::string("Skin ") + "brass");
        auto* skinLook = skin ? skin->getComponent<eng::SkeletonRenderer>() : nullptr;
        if (!camera || !barRect || !base || !skinLook) return {"the level has no camera, score bar or cannon"};
        // The reach arrives in skeleton units and is scaled by the cannon's own factor: 300 at a
        // factor of 0.01 would be 3 world units.
        const float reach = reachUnits * skinLook->unitsPerSkeletonUnit;

        const eng::Rect screen = barRect->screenRect();
        // Screen and world axes may run opposite ways, so the converted corners are sorted into
        // low and high. std::clamp below needs low <= high.
        const eng::Vec2 a = camera->screenToWorld(screen.min()), b = camera->screenToWorld(screen.max());
        const eng::Vec2 barLo{std::min(a.x, b.x), std::min(a.y, b.y)}, barHi{std::max(a.x, b.x), std::max(a.y, b.y)};

        std::vector<eng::Vec2> cannonPlaces{eng::Vec2{base->position().x, base->position().y}};
        // The spots are numbered from 0 without gaps; the first number not found ends the search.
        for (int i = 0; eng::Object* spot = engine.find("Base Spot " + std::to_string(i)); ++i) {
            cannonPlaces.push_back({spot->position().x, spot->position().y});
        }
        for (const char* name : {"Finish Base", "Finish Base (1)"}) {
            eng::Object* hole = engine.find(name);
            // A map may have one hole or two, so a name that is not found is no fault.
            if (!hole) continue;
            const eng::Rect bounds = hole->getComponent<eng::SpriteRenderer>()->worldBounds();
            const eng::Vec2 centre = bounds.centre();
            // The hole counts as a circle around its picture, half the longer side in radius: 2 by
            // 3 units gives 1.5.
            const float radius = 0.5f * std::max(bounds.width, bounds.height);
            // The bar's point closest to the hole. With a bar from (-3, 5) to (3, 6) and a hole at
            // (4, 4) it is (3, 5), 1.41 away, so a radius of 1.5 is a fault and 1.4 is not. A
            // centre inside the bar is its own nearest point, at distance 0.
            const eng::Vec2 nearest{std::clamp(centre.x, barLo.x, barHi.x), std::clamp(centre.y, barLo.y, barHi.y)};
            if (std::hypot(centre.x - nearest.x, centre.y - nearest.y) < radius) {
                faults.push_back(std::string(name) + " at " + at(centre) + " lies under the score bar " + at(barLo) +
                                 " to " + at(barHi));
            }
            for (const eng::Vec2& place : cannonPlaces) {
                const float apart = std::hypot(centre.x - place.x, centre.y - place.y);
                // Two circles that just touch pass: with reach 3 and radius 0.5, a distance of 3.5
                // is no fault.
                if (apart < reach + radius) {
                    faults.push_back(std::string(name) + " at " + at(centre) + " lies within the cannon's reach " +
                                     std::to_string(reach) + " from " + at(place));
                }
            }
        }
        return faults;
    }

    // Declared before the runner, which is built on it and must be destroyed first.
    eng::Engine engine;
    eng::HeadlessRunner runner{engine};
};

TEST_F(LevelTrackVisibleTest, NoHoleLiesUnderTheScoreBarOrWithinTheCannonsReach) {
    namespace fs = std::filesystem;
    const float reach = cannonReachInSkeletonUnits();
    // With no reach the cannon check would compare against the hole's radius alone and prove next
    // to nothing.
    ASSERT_GT(reach, 0.f);
    // Which chapter levels play each map; the endless records name theirs.
    std::map<std::string, std::vector<int>> levelsOfMap;
    const auto& levels = GameData::instance().levelData;
    // Record 0 is level 1. The records are walked in order, so each map's list is ascending and
    // its first entry is the lowest level.
    for (size_t i = 0; i < levels.size(); ++i) levelsOfMap["map_" + std::to_string(levels[i].levelMiniMapID)].push_back(int(i) + 1);
    for (const LevelData& endless : GameData::instance().levelEndlessData) {
        const std::string name = "map_" + std::to_string(endless.levelMiniMapID);
        // Looked up with count, since operator[] would add an empty list and upset both the choice
        // of level and the final tally.
        EXPECT_TRUE(levelsOfMap.count(name)) << "an endless record plays " << name << ", which no chapter level shows";
    }
    int shipped = 0;
    for (const auto& entry : fs::directory_iterator(eng::AssetRoot::global().file("levels", ""))) {
        if (entry.path().extension() != ".json") continue;
        ++shipped;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const auto used = levelsOfMap.find(name);
        // This has to stop the test, as the iterator is dereferenced just below.
        ASSERT_NE(used, levelsOfMap.end()) << "no level plays " << name;
        // The first ordinary level on the map, else its first boss level (which hides the
        // score bar, but its arena keeps clear of it all the same).
        auto ordinary = std::find_if(used->second.begin(), used->second.end(),
                                     [&](int n) { return levels[size_t(n - 1)].gameMode != 3; });
        // Never an empty list: a map's entry comes into being with its first level.
        if (ordinary == used->second.end()) ordinary = used->second.begin();
        engine.scenes().loadNow("Level " + std::to_string(*ordinary));
        runner.runFrames(2);
        for (const std::string& fault : coveredHoles(reach)) {
            ADD_FAILURE() << name << " (level " << *ordinary << " and " << used->second.size() - 1 << " more): " << fault;
        }
    }
    // Each file has matched an entry by now, so equal counts mean that no level names a map
    // without a file.
    EXPECT_EQ(shipped, int(levelsOfMap.size())) << "every shipped map is played";
}

} // namespace
} // namespace game

// The level's layer table: a table with a wrong or missing entry is named; applied, it sets
// every pair of the physics world's layers; every collider a level builds (a chapter level,
// a boss level, an endless scene, in play) lies on a layer of the table; and a scene loaded
// after a level starts with the engine's layers again.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/data/game_data.h"
#include "game/scenes/level_layers.h"
#include "game/scenes/level_scene.h"

namespace game {
namespace {

using Layer = LevelLayers::Layer;
using Pair = LevelLayers::Pair;

// Whether every pair of the world's layers meets as `meets` says.
testing::AssertionResult layersAre(const eng::PhysicsWorld& physics, bool (*meets)(int, int)) {
    // Both orders of each pair are visited, so a world or a table that treats (a, b) unlike (b, a)
    // fails too. The first mismatch ends the search.
    for (int a = 0; a < eng::kLayerCount; ++a) {
        for (int b = 0; b < eng::kLayerCount; ++b) {
            if (physics.layersCollide(a, b) != meets(a, b)) {
                // The message tells what the world does, which at this point is the opposite of
                // what `meets` asks for.
                return testing::AssertionFailure() << "layers " << a << " and " << b
                                                   << (meets(a, b) ? " do not meet" : " meet");
            }
        }
    }
    return testing::AssertionSuccess();
}
// The engine's own state before a level's table is applied, in the form layersAre takes: every
// layer meets every other and itself.
bool allMeet(int, int) { return true; }

// One table to check and the message expected for it; an empty error means the table is sound.
struct TableCase {
    const char* what;
    std::vector<Layer> layers;
    std::vector<Pair> meeting;
    std::string_view error;
};

TEST(LevelLayersTableTest, AWrongOrMissingEntryIsNamed) {
    // Each faulty table breaks one rule, so its message can come from that rule alone. The sound
    // one shows that a layer may meet itself, as {0, 0} does. Layers run from 0 to kLayerCount -
    // 1, which puts kLayerCount itself outside, and {10, 0} counts as {0, 10} again because a pair
    // has no order.
    const TableCase cases[] = {
        {"sound", {{0, "a"}, {10, "b"}}, {{0, 10}, {0, 0}}, ""},
        {"past the engine's layers", {{0, "a"}, {eng::kLayerCount, "b"}}, {}, "a layer is outside the engine's layers"},
        {"below them", {{-1, "a"}}, {}, "a layer is outside the engine's layers"},
        {"a layer twice", {{0, "a"}, {10, "b"}, {0, "c"}}, {}, "a layer is listed twice"},
        {"a pair with a layer missing", {{0, "a"}}, {{0, 10}}, "a meeting pair names a layer not listed"},
        {"a pair twice, turned round", {{0, "a"}, {10, "b"}}, {{0, 10}, {10, 0}}, "a meeting pair is listed twice"},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LevelLayers::tableError(c.layers, c.meeting), c.error);
    }
    // The table the game uses has to pass the same check as the made-up ones.
    EXPECT_EQ(LevelLayers::tableError(LevelLayers::kLayers, LevelLayers::kMeeting), "");
}

TEST(LevelLayersTableTest, AppliedItSetsEveryPairOfLayersWhateverWasSetBefore) {
    eng::Engine engine;
    eng::PhysicsWorld& physics = engine.physics();
    // Both settings are the opposite of the table's, one off where it says on and one on where it
    // says off. Applying the table must therefore switch pairs in both directions; code that only
    // turned pairs on, or only off, would leave one of them wrong.
    physics.setLayersCollide(LevelLayers::kShot, LevelLayers::kChain, false);
    physics.setLayersCollide(LevelLayers::kZone, LevelLayers::kZone, true);
    LevelLayers::apply(physics);
    EXPECT_TRUE(layersAre(physics, LevelLayers::meets));
    // The check above compares the world with the table's own answers and would accept a wrong
    // table faithfully applied. These pairs are written out by hand to pin what the table has to
    // say.
    const struct {
        const char* what;
        int a, b;
        bool meets;
    } cases[] = {
        {"two chain balls", LevelLayers::kChain, LevelLayers::kChain, false},
        {"a chain ball and the shooting area", LevelLayers::kChain, LevelLayers::kShotInput, false},
        {"a chain ball and the turret", LevelLayers::kChain, LevelLayers::kTurretInput, false},
        {"a chain ball and a shot ball", LevelLayers::kChain, LevelLayers::kShot, true},
        {"a chain ball and a zone", LevelLayers::kChain, LevelLayers::kZone, true},
        {"two zones", LevelLayers::kZone, LevelLayers::kZone, false},
        {"a shot ball and the boss", LevelLayers::kShot, LevelLayers::kBoss, true},
        {"a chain ball and the boss", LevelLayers::kChain, LevelLayers::kBoss, false},
        {"a bullet and the boundary", LevelLayers::kBullet, LevelLayers::kZone, true},
        {"a bullet and the turret's hit zone", LevelLayers::kBullet, LevelLayers::kTurretHit, true},
        {"a bullet and a shot ball", LevelLayers::kBullet, LevelLayers::kShot, false},
        {"the shooting area and the base spots", LevelLayers::kShotInput, LevelLayers::kBaseSpot, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(physics.layersCollide(c.a, c.b), c.meets);
    }
}

// Adds the object's own colliders, then those of its children, depth first. The recursion depends
// on getComponents appending to the list; if it replaced the contents, only the last object
// visited would count.
void collidersOf(const eng::Object& object, std::vector<const eng::Collider*>& out) {
    object.getComponents(out);
    for (const eng::Object* child : object.children()) collidersOf(*child, out);
}

// The engine is a member, so each test gets a new one whose physics layers no earlier test has
// changed.
class LevelLayersSceneTest : public ::testing::Test {
protected:
    void SetUp() override { registerLevelScenes(engine.scenes()); }

    // Colliders of every loaded scene, shown or not.
    std::vector<const eng::Collider*> colliders() {
        std::vector<const eng::Collider*> out;
        for (const auto& scene : engine.scenes().loaded()) {
            for (const eng::Object* root : scene->roots()) collidersOf(*root, out);
        }
        return out;
    }

    eng::Engine engine;
};

TEST_F(LevelLayersSceneTest, EveryColliderALevelBuildsLiesOnALayerOfTheTable) {
    // The boss level is looked up as the first record with gameMode 3, so the test holds when the
    // level table is reordered.
    std::string bossLevel;
    for (const LevelData& record : GameData::instance().levelData) {
        if (record.gameMode == 3) {
            bossLevel = "Level " + std::to_string(record.levelId);
            break;
        }
    }
    ASSERT_FALSE(bossLevel.empty()) << "the level table has a boss level";
    for (const std::string& name : {std::string("Level 3"), bossLevel, std::string("EndlessLevel 1")}) {
        SCOPED_TRACE(name);
        // The three scenes are loaded one after another into the same engine, so the table must
        // also hold when one level follows another.
        engine.scenes().loadNow(name);
        eng::HeadlessRunner(engine).runFrames(120); // the chain rolls in, shots and bullets are made
        const std::vector<const eng::Collider*> all = colliders();
        // Guards against an empty pass: with no colliders found, the loop below would have nothing
        // to fail on.
        EXPECT_GT(all.size(), 10u);
        for (const eng::Collider* collider : all) {
            EXPECT_TRUE(LevelLayers::isLevelLayer(collider->layer()))
                << "\"" << collider->object().name << "\" is on layer " << collider->layer();
        }
        // Checked after the 120 frames, so it also shows that nothing in play has altered a pair.
        EXPECT_TRUE(layersAre(engine.physics(), LevelLayers::meets));
    }
}

TEST_F(LevelLayersSceneTest, ASceneLoadedAfterALevelHasTheEngineLayersAgain) {
    // This scene holds a single bare object and sets no layers, so whatever the world shows after
    // loading it comes from the change of scene.
    engine.scenes().registerBuilder("Plain", [](eng::Scene& scene, int) { scene.createObject("plain"); });
    engine.scenes().loadNow("Level 3");
    // Proves that the level's table was in force. If chain balls still met each other here, the
    // last check could pass without anything having been restored.
    ASSERT_FALSE(engine.physics().layersCollide(LevelLayers::kChain, LevelLayers::kChain));
    engine.scenes().loadNow("Plain");
    EXPECT_TRUE(layersAre(engine.physics(), allMeet));
}

} // namespace
} // namespace game

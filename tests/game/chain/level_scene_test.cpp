#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/object.h"
#include "game/chain/ball_control.h"
#include "game/chain/curve_creator.h"
#include "game/chain/main_start.h"
#include "game/chain/track_map_file.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_scene.h"
#include "game/shell/framework_init.h"
#include "game/turret/control_of_pl.h"
#include "tests/common/temp_folder.h"
#include "tests/game/chain/straight_map.h"

namespace game {
namespace {

class LevelSceneTest : public ::testing::Test {
protected:
    // A short level of one colour nobody shoots at, its chain at these speeds.
    static LevelData unshotLevel(float baseSpeed, float endSpeed) {
        LevelData level = test::plainLevel(1, 1);
        level.ballNum = 14;
        level.StartBalls = 5;
        level.BaseSpeed = baseSpeed;
        level.EndSpeed = endSpeed;
        return level;
    }

    void build(const TrackMap& map, const LevelData& level) {
        engine.scenes().registerNumbered("Level ", [&](eng::Scene& scene, int) { LevelScene::buildFromMap(scene, map, level); });
        engine.scenes().loadNow("Level 1");
        eng::Object* camera = engine.find("Main Camera");
        ASSERT_NE(camera, nullptr);
        line = camera->getComponent<MainStart>();
        turret = camera->getComponent<ControlOfPl>();
        ASSERT_NE(line, nullptr);
        ASSERT_NE(turret, nullptr);
    }

    int run(const std::function<bool()>& until, int maxFrames) { return runner.runUntil(until, maxFrames); }

    eng::Engine engine;
    eng::HeadlessRunner runner{engine};
    MainStart* line = nullptr;
    ControlOfPl* turret = nullptr;
};

// The whole life of a chain that nobody shoots at: the start effect runs to the hole, the
// chain rushes in and the turret unlocks, the chain slows near the hole with the glow and
// the end-line effect, and the first ball to reach the hole asks for the revive.
TEST_F(LevelSceneTest, AChainRollsFromTheStartEffectToTheHole) {
    LevelData level = unshotLevel(0.2f, 0.1f);
    level.slowdownProgressPer = 0.7f;
    const TrackMap map = test::straightMap();
    build(map, level);
    const int samples = static_cast<int>(map.tracks[0].samples.size());

    runner.runFrames(2);
    eng::Object* effect = line->PSStart.get();
    ASSERT_NE(effect, nullptr);
    const float startY = effect->position().y;
    runner.runFrames(10);
    EXPECT_GT(effect->position().y, startY + 2.f); // four samples a step up the track
    EXPECT_EQ(turret->CanThrow.z, 1.f);

    run([&] { return !line->GeneratedBalls.empty(); }, 600);
    EXPECT_FALSE(line->PSStart);
    EXPECT_EQ(line->BaseSpeed, 2.f);

    run([&] { return line->reg_start; }, 600);
    EXPECT_EQ(turret->CanThrow.z, 0.f);
    EXPECT_EQ(line->BaseSpeed, level.starPushSpeed);

    run([&] { return line->LoseGlow->activeSelf(); }, 6000);
    ASSERT_TRUE(line->LoseGlow->activeSelf());
    EXPECT_GT(line->GeneratedBalls.front()->c, int(0.7f * float(samples)) - 10);
    run([&] { return line->BaseSpeed <= level.EndSpeed; }, 200);
    EXPECT_EQ(line->BaseSpeed, level.EndSpeed);
    EXPECT_TRUE(line->isShowEndLine);
    ASSERT_TRUE(line->eff_endLine);
    EXPECT_TRUE(line->eff_endLine->activeSelf());

    run([&] { return GameHUDControl::isGamePause; }, 6000);
    ASSERT_TRUE(GameHUDControl::isGamePause); // the revive offer holds the chain
    const std::vector<BallControl*> chain = line->GeneratedBalls;
    EXPECT_GE(chain.front()->c, samples - 2);
    runner.runFrames(30);
    EXPECT_EQ(line->BaseSpeed, 0.f);
}

// The two ends of the revive offer on a level nobody shoots at: a revive pushes the chain
// back and play goes on; the next arrival declines at once, and the losing end runs the
// chain into the hole before the lose panel opens.
TEST_F(LevelSceneTest, ARevivePushesTheChainBackAndTheNextArrivalLoses) {
    LevelData level = unshotLevel(0.3f, 0.3f);
    build(test::straightMap(), level);
    GameHUDControl* hud = GameHUDControl::instance;
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->p_moveBack && hud->p_lose);

    run([&] { return GameHUDControl::isGamePause; }, 12000);
    ASSERT_TRUE(hud->p_moveBack->activeSelf());
    const int headBefore = line->GeneratedBalls.front()->c;
    FrameworkInit::isUseSdk = false; // no video to watch: the video revive comes at once
    hud->click_revive(true);
    EXPECT_FALSE(hud->p_moveBack->activeSelf());
    EXPECT_EQ(hud->endBackNum, 1);
    EXPECT_EQ(turret->Player_off, -1);
    runner.runSeconds(5.5);
    EXPECT_LT(line->GeneratedBalls.front()->c, headBefore - 40); // 0.2 samples a step for 250 steps
    EXPECT_EQ(turret->Player_off, 0);
    EXPECT_FALSE(GameHUDControl::isGamePause);

    run([&] { return turret->Player_off != 0; }, 12000);
    EXPECT_FALSE(hud->p_moveBack->activeSelf()) << "a used revive is not offered again";
    run([&] { return hud->p_lose->activeSelf(); }, 3000);
    EXPECT_TRUE(hud->p_lose->activeSelf());
    EXPECT_TRUE(GameHUDControl::isLose);
    EXPECT_TRUE(line->GeneratedBalls.empty());
    EXPECT_FALSE(hud->p_win->activeSelf());
}

// Every map the level table names, built by the first level that plays it: one chain per track.
TEST_F(LevelSceneTest, EveryShippedLevelMapBuilds) {
    registerLevelScenes(engine.scenes());
    std::map<int, int> firstLevelOfMap;
    const auto& levels = GameData::instance().levelData;
    for (size_t i = 0; i < levels.size(); ++i) firstLevelOfMap.emplace(levels[i].levelMiniMapID, int(i) + 1);
    for (const auto& [map, number] : firstLevelOfMap) {
        SCOPED_TRACE("Level " + std::to_string(number) + " on map_" + std::to_string(map));
        EXPECT_EQ(LevelScene::mapNameForLevel(number), "map_" + std::to_string(map)) << "the record names the map";
        engine.scenes().loadNow("Level " + std::to_string(number));
        eng::Object* camera = engine.find("Main Camera");
        ASSERT_NE(camera, nullptr);
        std::vector<MainStart*> lines;
        camera->getComponents(lines);
        EXPECT_EQ(lines.size(), TrackMapFile::load("map_" + std::to_string(map)).tracks.size());
        runner.runFrames(3);
        for (MainStart* l : lines) EXPECT_TRUE(l->PSStart);
    }
}

TEST_F(LevelSceneTest, ABrokenMapStartsNoChain) {
    namespace fs = std::filesystem;
    eng::test::TempFolder temp;
    const fs::path folder = temp.path();
    fs::create_directories(folder / "levels");
    eng::test::writeBytes(folder / "levels" / "map_1.json",
                          R"({"tracks": [{"interval": 0.1, "controlPoints": [[0,0],[1,0],[2,0]]}], "turretBase": [0,0]})");
    eng::AssetRoot maps(folder);
    std::string reported;
    engine.reportError = [&](const std::string& message) { reported = message; };
    engine.scenes().registerNumbered("Level ", [&](eng::Scene& scene, int n) { LevelScene::build(scene, n, maps); });
    engine.scenes().loadNow("Level 1");

    EXPECT_NE(reported.find((folder / "levels" / "map_1.json").string()), std::string::npos) << reported;
    EXPECT_NE(reported.find("3 control points"), std::string::npos) << reported;
    eng::Object* camera = engine.find("Main Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getComponent<MainStart>(), nullptr);
    runner.runFrames(5);
}

// A level played on a map shaped for another kind of level (here the first, an aiming
// level, on a slide map) stops with one line naming the map file and what does not fit.
TEST_F(LevelSceneTest, AMapOfTheWrongKindStartsNoChain) {
    namespace fs = std::filesystem;
    ASSERT_EQ(GameData::instance().levelData.front().gameMode, 0);
    std::ifstream shipped(eng::AssetRoot::global().file("levels/" + LevelScene::mapNameForLevel(1), ".json"));
    std::stringstream text;
    text << shipped.rdbuf();
    nlohmann::json map = nlohmann::json::parse(text.str());
    map["kind"] = "slide";
    eng::test::TempFolder temp;
    fs::create_directories(temp.path() / "levels");
    const fs::path file = temp.path() / "levels" / (LevelScene::mapNameForLevel(1) + ".json");
    eng::test::writeBytes(file, map.dump());
    eng::AssetRoot maps(temp.path());
    std::string reported;
    engine.reportError = [&](const std::string& message) { reported = message; };
    engine.scenes().registerNumbered("Level ", [&](eng::Scene& scene, int n) { LevelScene::build(scene, n, maps); });
    engine.scenes().loadNow("Level 1");

    EXPECT_EQ(reported.rfind(file.string() + ": level 1 is an aiming level", 0), 0u) << reported;
    EXPECT_NE(reported.find("is a slide map"), std::string::npos) << reported;
    eng::Object* camera = engine.find("Main Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getComponent<MainStart>(), nullptr);
    EXPECT_NE(engine.find(LevelScene::kBrokenMapObject), nullptr);
}

TEST_F(LevelSceneTest, ALevelNumberOutsideTheTableIsAnErrorNamingIt) {
    std::vector<std::string> reported;
    engine.reportError = [&](const std::string& message) { reported.push_back(message); };
    registerLevelScenes(engine.scenes());
    const int past = static_cast<int>(GameData::instance().levelData.size()) + 1;
    for (int number : {past, 9999}) {
        SCOPED_TRACE(number);
        reported.clear();
        engine.scenes().loadNow("Level " + std::to_string(number));
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_NE(reported[0].find("there is no level " + std::to_string(number)), std::string::npos) << reported[0];
        EXPECT_NE(engine.find(LevelScene::kBrokenMapObject), nullptr);
        EXPECT_EQ(engine.find("GameHUD"), nullptr) << "no score bar, no stars";
    }
}

// Art the map names that cannot be drawn stops the level with one line naming the map
// and the picture, as a broken map does.
TEST_F(LevelSceneTest, MapArtThatCannotBeDrawnStartsNoChain) {
    namespace fs = std::filesystem;
    std::ifstream shipped(eng::AssetRoot::global().file("levels/map_1", ".json"));
    std::stringstream text;
    text << shipped.rdbuf();
    const nlohmann::json good = nlohmann::json::parse(text.str());
    const nlohmann::json coverArt = {{"sprite", "../outside"}, {"size", {1, 1}}};
    const struct {
        const char* what;
        const char* key;
        nlohmann::json value;
        const char* fault;
    } cases[] = {
        {"a missing background", "background", "art/level/no_such_meadow", "background art \"art/level/no_such_meadow\""},
        {"a background outside the assets", "background", "../../etc/passwd", "'..' part"},
        {"an absolute background", "background", "/etc/passwd", "is absolute"},
        {"zone art outside the assets", "zones",
         nlohmann::json::array({{{"kind", "hide"}, {"box", {{"centre", {0, 0}}, {"size", {1, 1}}}}, {"art", coverArt}}}),
         "zone 1 art \"../outside\""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        eng::test::TempFolder temp;
        const fs::path folder = temp.path();
        fs::create_directories(folder / "levels");
        nlohmann::json map = good;
        map[k.key] = k.value;
        eng::test::writeBytes(folder / "levels" / "map_1.json", map.dump());
        eng::AssetRoot maps(folder);
        std::string reported;
        engine.reportError = [&](const std::string& message) { reported = message; };
        engine.scenes().registerNumbered("Level ", [&](eng::Scene& scene, int n) { LevelScene::build(scene, n, maps); });
        engine.scenes().loadNow("Level 1");

        EXPECT_EQ(reported.rfind((folder / "levels" / "map_1.json").string() + ": ", 0), 0u) << reported;
        EXPECT_NE(reported.find(k.fault), std::string::npos) << reported;
        EXPECT_EQ(reported.find('\n'), std::string::npos) << reported;
        eng::Object* camera = engine.find("Main Camera");
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->getComponent<MainStart>(), nullptr);
        runner.runFrames(2);
    }
}

} // namespace
} // namespace game

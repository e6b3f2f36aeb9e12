// The endless scenes: each "EndlessLevel N" builds in endless play from its endless record
// on the map its mini-map number names, a number outside the endless table is an error
// naming it, and the bot's endless run ends with the endless result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/automation/automation_run.h"
#include "game/automation/level_report.h"
#include "game/chain/main_start.h"
#include "game/chain/track_map_file.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/endless_level_scene.h"
#include "game/scenes/level_scene.h"
#include "game/shell/framework_init.h"
#include "game/turret/control_of_pl.h"
#include "tests/game/chain/straight_map.h"

namespace game {
namespace {

class EndlessLevelSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.reportError = [this](const std::string& message) { reported.push_back(message); };
    }

    eng::Engine engine;
    std::vector<std::string> reported;
};

TEST_F(EndlessLevelSceneTest, EveryEndlessSceneBuildsInEndlessPlayOnTheMapItsRecordNames) {
    registerLevelScenes(engine.scenes());
    const std::vector<LevelData>& table = GameData::instance().levelEndlessData;
    ASSERT_FALSE(table.empty());
    for (size_t i = 0; i < table.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        SCOPED_TRACE(number);
        GameBean::selectGameMode = 0;
        engine.scenes().loadNow("EndlessLevel " + std::to_string(number));
        EXPECT_TRUE(reported.empty()) << reported.front();
        EXPECT_EQ(GameBean::selectGameMode, 1);
        EXPECT_EQ(GameHUDControl::gameMode, table[i].gameMode);
        EXPECT_EQ(EndlessLevelScene::mapName(table[i]), "map_" + std::to_string(table[i].levelMiniMapID));
        ControlOfPl* turret = levelTurret(engine);
        ASSERT_NE(turret, nullptr);
        EXPECT_EQ(turret->_levelData, table[i]);
        // A two-track map plays two chains.
        const TrackMap map = TrackMapFile::load(EndlessLevelScene::mapName(table[i]));
        EXPECT_EQ(turret->SetOfLines.size(), map.kind == MapKind::Twin ? 2u : 1u);
    }
}

TEST_F(EndlessLevelSceneTest, AnEndlessNumberOutsideTheTableIsAnErrorNamingIt) {
    registerLevelScenes(engine.scenes());
    const int past = static_cast<int>(GameData::instance().levelEndlessData.size()) + 1;
    for (int number : {past, 0, 9999}) {
        SCOPED_TRACE(number);
        reported.clear();
        engine.scenes().loadNow("EndlessLevel " + std::to_string(number));
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_NE(reported[0].find("there is no endless level " + std::to_string(number)), std::string::npos)
            << reported[0];
        EXPECT_NE(engine.find(LevelScene::kBrokenMapObject), nullptr);
        EXPECT_EQ(engine.find("GameHUD"), nullptr) << "no score bar, no stars";
    }
}

TEST_F(EndlessLevelSceneTest, AChapterSceneAfterAnEndlessOneIsChapterPlay) {
    registerLevelScenes(engine.scenes());
    engine.scenes().loadNow("EndlessLevel 3");
    engine.scenes().loadNow("Level 3");
    EXPECT_TRUE(reported.empty()) << reported.front();
    EXPECT_EQ(GameBean::selectGameMode, 0);
    ControlOfPl* turret = levelTurret(engine);
    ASSERT_NE(turret, nullptr);
    EXPECT_EQ(turret->_levelData, GameData::instance().levelData.at(2));
}

// An endless chain never runs out: the run ends when it reaches the hole, the revive is
// declined at once, and the chain runs into the hole; then the result is recorded.
TEST_F(EndlessLevelSceneTest, TheBotsEndlessRunEndsWithTheEndlessResult) {
    LevelData level = test::plainLevel(1, 1);
    level.gameMode = 2;
    // The opening rush carries the chain almost to the hole.
    level.StartBalls = 200;
    level.starProgressPer = 0.9f;
    level.slowdownProgressPer = 0.95f;
    const TrackMap map = test::straightMap({1.f, -2.f});
    engine.scenes().registerNumbered(std::string(EndlessLevelScene::kScenePrefix), [map, level](eng::Scene& scene, int) {
        GameBean::selectGameMode = 1;
        LevelScene::buildFromMap(scene, map, level);
    });
    engine.scenes().loadNow("EndlessLevel 1");
    AutomationOptions options;
    options.autoplay = true;
    options.maxSeconds = 60.0;
    const nlohmann::ordered_json report = runAutomation(engine, options);

    EXPECT_EQ(report["outcome"], "endless") << report.dump().substr(0, 1500);
    EXPECT_TRUE(report["isLose"].get<bool>());
    ASSERT_NE(GameHUDControl::instance, nullptr);
    ASSERT_TRUE(GameHUDControl::instance->p_winEndless);
    EXPECT_TRUE(GameHUDControl::instance->p_winEndless->activeSelf());
    ASSERT_FALSE(GameBean::endlessStarCollect.empty());
    EXPECT_EQ(GameBean::endlessStarCollect[0], report["stars"].get<int>());
}

} // namespace
} // namespace game

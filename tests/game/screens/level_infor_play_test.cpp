// The level information panel with the real lobby stand-in, loading screen and levels:
// the props it takes are spent once by the level, a won level's next button opens the
// next level's information on top of the level (a boss level starts at once), and back
// closes that panel, then leaves the result for the lobby.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/render_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/data/game_data.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/loading_scene.h"
#include "game/scenes/lobby_scene.h"
#include "game/scenes/start_scene.h"
#include "game/screens/level_infor_control.h"
#include "game/screens/level_select_control.h"
#include "game/screens/select_prop_control.h"
#include "game/shell/framework_init.h"
#include "game/shell/load_scene.h"
#include "game/shell/loading_hud_control.h"
#include "tests/game/data/data_test_support.h"
#include "tests/game/platform/sdk_test_support.h"

namespace game {
namespace {

// Runs the start, loading, lobby and level scenes in one engine, a sixtieth of a second per frame,
// and checks what the panel and the level leave in the player's data and the scene list. SetUp
// opens the lobby, playFromInformation goes through the panel into a level, and the tests then act
// on the level's HUD. The screens are reached through statics (GameBean, LoadScene, the instance
// pointers), so the level index is set before the panel is opened, and frames run before an
// instance or a scene is read.
class LevelInforPlayTest : public test::PlayerStateFixture {
protected:
    LevelInforPlayTest() {
        eng::RenderRegistry::of(engine_).setScreenSize({750.f, 1334.f});
        registerStartScene(engine_.scenes());
        registerLoadingScene(engine_.scenes());
        registerLobbyScene(engine_.scenes());
        registerLevelScenes(engine_.scenes());
        LevelSelectControl::registerScene(engine_.scenes());
        LevelInforControl::registerScene(engine_.scenes());
    }
    // Runs before the base fixture is destroyed, so the engine shuts down while the base's state
    // still exists.
    ~LevelInforPlayTest() override { engine_.shutdown(); }

    void SetUp() override {
        // Must come before the start scene opens, so that native calls made on the way already go
        // to the recording backend.
        eng::NativeBridge::of(engine_).setBackend(std::make_unique<test::RecordingBackend>());
        FrameworkInit::startScene = "Level"; // straight to the lobby, past the title
        ASSERT_TRUE(openStartScene(engine_)) << FrameworkInit::startError;
        frames(2);
        ASSERT_EQ(engine_.scenes().activeSceneName(), "Level");
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine_.runFrame(1.0 / 60.0);
    }
    // Waits at most 900 frames, 15 seconds of game time, for the scene to be active and the
    // loading HUD to be gone. The result reports the scene alone.
    bool reach(const std::string& scene) {
        for (int i = 0; i < 900 && (engine_.scenes().activeSceneName() != scene || LoadingHUDControl::instance); ++i) frames(1);
        return engine_.scenes().activeSceneName() == scene;
    }
    // Looks through the loaded scenes, because a panel scene added on top does not become the
    // active one.
    bool loaded(const std::string& scene) {
        for (const auto& s : engine_.scenes().loaded()) {
            if (s->name() == scene) return true;
        }
        return false;
    }
    void pressBack() {
        engine_.input().queueKey(eng::Key::Escape);
        frames(30);
    }
    LevelInforControl* openInformation(int levelID) {
        GameBean::currentLevelID = levelID;
        LoadScene::loadSceneAdd("LevelInfor");
        frames(2);
        return LevelInforControl::instance;
    }
    // levelID counts from 0 while scene names count from 1, so 0 leads to "Level 1". A takeProp of
    // -1 takes no booster. It returns void because the ASSERT macros need that.
    void playFromInformation(int levelID, int takeProp) {
        LevelInforControl* infor = openInformation(levelID);
        ASSERT_NE(infor, nullptr);
        if (takeProp >= 0) infor->props[size_t(takeProp)]->click_select();
        infor->click_playGame();
        ASSERT_TRUE(reach("Level " + std::to_string(levelID + 1)));
        frames(2);
        ASSERT_NE(GameHUDControl::instance, nullptr);
    }
};

TEST_F(LevelInforPlayTest, ThePropsTakenAreSpentOnceByTheLevel) {
    GameBean::playerProp = {2, 1, 1, 0, 0, 0};
    playFromInformation(0, 0);
    EXPECT_TRUE(GameHUDControl::prop_select[0]) << "the level plays with it";
    EXPECT_EQ(GameBean::playerProp[0], 1);
    // Two more seconds of play, so that a second spending of the booster would show in the count.
    frames(120);
    EXPECT_EQ(GameBean::playerProp[0], 1) << "spent once";
    EXPECT_EQ(GameBean::playerProp[1], 1);
}

TEST_F(LevelInforPlayTest, NextOpensTheNextLevelsInformationOnTopAndBackTwiceLeavesForTheLobby) {
    playFromInformation(0, -1);
    GameHUDControl::instance->debug_toWin();
    frames(2);
    // Winning has already moved the index from 0 to 1 while "Level 1" is still running; the
    // panel's title below follows that index.
    ASSERT_EQ(GameBean::currentLevelID, 1);
    GameHUDControl::instance->click_nextLevel();
    frames(2);
    ASSERT_TRUE(loaded("LevelInfor"));
    EXPECT_EQ(engine_.scenes().activeSceneName(), "Level 1") << "on top of the level";
    ASSERT_NE(LevelInforControl::instance, nullptr);
    EXPECT_EQ(LevelInforControl::instance->t_levelInfor->text, "Level 2");

    pressBack();
    EXPECT_FALSE(loaded("LevelInfor"));
    EXPECT_EQ(engine_.scenes().activeSceneName(), "Level 1");
    pressBack();
    frames(2);
    EXPECT_EQ(engine_.scenes().activeSceneName(), "Level") << "back on the result leaves for the lobby";
}

TEST_F(LevelInforPlayTest, NextToABossLevelAndReplayOfABossLevelStartAtOnce) {
    // Index 8 is level 9, the one just before the boss at index 9. The gameMode check below stops
    // the test if the table no longer has a boss there.
    playFromInformation(8, -1);
    GameHUDControl::instance->debug_toWin();
    frames(2);
    ASSERT_EQ(GameBean::currentLevelID, 9);
    ASSERT_EQ(GameData::instance().levelData[9].gameMode, 3);
    GameHUDControl::instance->click_nextLevel();
    frames(1);
    EXPECT_FALSE(loaded("LevelInfor"));
    EXPECT_EQ(LoadScene::sceneName, "Level 10");
    ASSERT_TRUE(reach("Level 10"));
    frames(2);
    GameHUDControl::instance->click_replay();
    frames(1);
    EXPECT_FALSE(loaded("LevelInfor"));
    // The loading HUD shows that the boss level is being loaded again, since the scene name alone
    // was already "Level 10" before the replay.
    EXPECT_NE(LoadingHUDControl::instance, nullptr);
    EXPECT_EQ(LoadScene::sceneName, "Level 10");
}

TEST_F(LevelInforPlayTest, ReplayOpensTheSameLevelsInformation) {
    // Replay keeps the index at 2, hence "Level 3" in the panel, and nothing is loaded behind it
    // yet.
    playFromInformation(2, -1);
    GameHUDControl::instance->click_replay();
    frames(2);
    ASSERT_TRUE(loaded("LevelInfor"));
    EXPECT_EQ(LevelInforControl::instance->t_levelInfor->text, "Level 3");
    EXPECT_EQ(LoadingHUDControl::instance, nullptr);
}

} // namespace
} // namespace game

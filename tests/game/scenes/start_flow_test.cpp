// The game as it starts: the start-up scene, the title screen and its play button, the
// lobby with its offline earnings, the real loading screen and the level behind it, the
// quit question in the lobby.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/render_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/data/language_mananger.h"
#include "game/level_ui/game_hud_control.h"
#include "game/level_ui/guide_manange.h"
#include "game/scenes/level_preparation.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/loading_scene.h"
#include "game/scenes/lobby_scene.h"
#include "game/scenes/start_scene.h"
#include "game/scenes/title_scene.h"
#include "game/screens/level_control.h"
#include "game/screens/level_infor_control.h"
#include "game/screens/menu_control.h"
#include "game/screens/tips_control.h"
#include "game/shell/framework_init.h"
#include "game/shell/load_scene.h"
#include "game/shell/loading_hud_control.h"
#include "game/shell/music_control.h"
#include "engine/audio/audio_source.h"
#include "tests/game/data/data_test_support.h"
#include "tests/game/platform/sdk_test_support.h"

namespace game {
namespace {

// The engine, the store, the clock and the list of logged errors come from the base fixture.
// Nothing is loaded by the constructor, so a test can still prepare stored values or flags before
// it opens the start scene.
class StartFlowTest : public test::PlayerStateFixture {
protected:
    StartFlowTest() {
        eng::RenderRegistry::of(engine_).setScreenSize({750.f, 1334.f});
        registerStartScene(engine_.scenes());
        registerLoadingScene(engine_.scenes());
        registerLobbyScene(engine_.scenes());
        registerLevelScenes(engine_.scenes());
        registerTitleScene(engine_.scenes());
        // The lobby asks the SDK whether a video is there as it starts.
        eng::NativeBridge::of(engine_).setBackend(std::make_unique<test::RecordingBackend>());
        LevelInforControl::registerScene(engine_.scenes());
    }
    ~StartFlowTest() override {
        // Shut down here while the base fixture's members still exist. The quitting test has
        // already shut the engine down itself, so there this is the second call.
        engine_.shutdown();
    }

    void frames(int count) {
        // A fixed step, so that a number of frames is an exact stretch of game time: 60 frames are
        // one second.
        for (int i = 0; i < count; ++i) engine_.runFrame(1.0 / 60.0);
    }
    // Frames until `scene` is the active one (at most ten seconds).
    bool reach(const std::string& scene) {
        // The name is checked before each frame, so no frame runs if the scene is already active.
        // Running out of frames gives false.
        for (int i = 0; i < 600 && engine_.scenes().activeSceneName() != scene; ++i) frames(1);
        return engine_.scenes().activeSceneName() == scene;
    }
    // The start, through the title screen's play button into the lobby.
    void startGame() {
        ASSERT_TRUE(openStartScene(engine_)) << FrameworkInit::startError;
        frames(2);
        ASSERT_EQ(engine_.scenes().activeSceneName(), "Menu");
        click(engine_.find("b_play"));
        ASSERT_TRUE(reach("Level"));
        frames(1);
        // Set as the last step, so a lobby that is not null means that the title, the button and
        // the change of scene all worked.
        lobby = LevelControl::instance;
        ASSERT_NE(lobby, nullptr);
    }
    // Presses through the Button component and not through touch input, so where the button lies
    // on the screen plays no part.
    void click(eng::Object* button) {
        ASSERT_NE(button, nullptr);
        button->getComponent<eng::Button>()->click();
    }

    LevelControl* lobby = nullptr;
};

TEST_F(StartFlowTest, TheGameOpensOnTheTitleWithTheLobbyMusicAndPlayGoesStraightToTheLobby) {
    // Spelled out instead of calling startGame, because the title has to be examined before play
    // is pressed.
    ASSERT_TRUE(openStartScene(engine_)) << FrameworkInit::startError;
    frames(2);
    ASSERT_EQ(engine_.scenes().activeSceneName(), "Menu");
    EXPECT_EQ(LoadScene::sceneName, "Menu");
    ASSERT_NE(engine_.findComponent<MenuControl>(), nullptr);
    ASSERT_NE(MusicControl::instance, nullptr);
    EXPECT_EQ(MusicControl::instance->c_music->clip, MusicControl::instance->bg_lobby);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors_.empty()) << errors_.front();

    click(engine_.find("b_play"));
    // One frame instead of reach(): the lobby must be there at once.
    frames(1);
    EXPECT_EQ(engine_.scenes().activeSceneName(), "Level");
    EXPECT_EQ(LoadScene::sceneName, "Level");
    EXPECT_EQ(engine_.scenes().find("LoadingHUD"), nullptr) << "the lobby comes straight, not through the loading screen";
    EXPECT_EQ(engine_.scenes().find("Menu"), nullptr) << "the lobby replaced the title";
}

TEST_F(StartFlowTest, TheTutorialLevelStillComesFirstWhenItIsDue) {
    // Set before the start, which picks its first scene by this flag.
    FrameworkInit::isShowGuide = true;
    ASSERT_TRUE(openStartScene(engine_)) << FrameworkInit::startError;
    frames(2);
    // sceneName is already the destination while the loading screen is still up, so the test need
    // not wait for the level.
    EXPECT_EQ(LoadScene::sceneName, "Level 0");
    EXPECT_NE(LoadingHUDControl::instance, nullptr);
    EXPECT_EQ(engine_.scenes().find("Menu"), nullptr);
}

TEST_F(StartFlowTest, ArrivingInTheLobbyAfterAnHourAwayOffersTheOfflineEarnings) {
    // Both values must be stored before startGame, since the lobby works out the earnings as it
    // opens.
    store_.setString("logOutTime", clock_.now().addMinutes(-60).toTickText());
    store_.setInt("isFristInGame", 1); // not the first launch
    startGame();
    ASSERT_NE(TipsControl::instance, nullptr);
    // The instance is shared by all scenes, so its owner is checked: the pop-ups must be the
    // lobby's own.
    EXPECT_EQ(TipsControl::instance->object().scene()->name(), "Level");
    EXPECT_TRUE(TipsControl::instance->p_offlineEarnings->activeInHierarchy());
    // An hour away comes to 120, which is 2 for each of the 60 minutes.
    EXPECT_EQ(TipsControl::instance->offlineEarnings, 120);
}

TEST_F(StartFlowTest, ALevelFromTheLobbyPlaysThroughTheLoadingScreen) {
    startGame();
    // IDs count from 0 and scene names from 1, so this is Level 1. It is checked again after
    // loading, which must leave it alone.
    GameBean::currentLevelID = 0;
    LoadScene::loadSceneLoadingHUD("Level 1"); // as a level's button in the level selection does
    frames(1);
    LoadingHUDControl* loading = LoadingHUDControl::instance;
    ASSERT_NE(loading, nullptr);
    // The hook below reads t_progress in every frame, so the test stops here if it is not bound.
    ASSERT_TRUE(loading->t_progress && loading->i_progress && loading->s_progress && loading->t_loading)
        << "the loading screen's widgets are bound";
    std::string lastShown;
    // The loading screen is gone by the time reach() returns, so its text is noted at each draw
    // and the last one survives. hasStarted keeps out whatever the text holds before the screen
    // has set it.
    const int hook = engine_.addHook(eng::Phase::Draw, [&lastShown] {
        if (LoadingHUDControl* l = LoadingHUDControl::instance; l && l->hasStarted()) lastShown = l->t_progress->text;
    });
    ASSERT_TRUE(reach("Level 1"));
    // The hook refers to a local string, so it must not outlive this test.
    engine_.removeHook(hook);
    EXPECT_EQ(lastShown, "100%");
    EXPECT_EQ(GameBean::currentLevelID, 0);
    EXPECT_EQ(LoadScene::sceneName, "Level 1");
    EXPECT_EQ(engine_.scenes().loaded().size(), 1u) << "the level replaced the lobby and the loading screen";
    frames(1);
    ASSERT_NE(TipsControl::instance, nullptr) << "a level holds the pop-up service";
    EXPECT_EQ(TipsControl::instance->object().scene()->name(), "Level 1");
    EXPECT_NE(GameHUDControl::instance, nullptr);
}

TEST_F(StartFlowTest, TheResultPanelsReplayGoesThroughTheInformationPanelAndTheLoadingScreen) {
    startGame();
    LoadScene::loadSceneLoadingHUD("Level 1");
    ASSERT_TRUE(reach("Level 1"));
    frames(1);
    ASSERT_NE(GameHUDControl::instance, nullptr);
    // Replay does not load anything yet: it opens the information panel, and only that panel's
    // play button brings up the loading screen.
    GameHUDControl::instance->click_replay();
    frames(2);
    ASSERT_NE(LevelInforControl::instance, nullptr) << "the level's information opens on top";
    EXPECT_EQ(LoadingHUDControl::instance, nullptr);
    LevelInforControl::instance->click_playGame();
    frames(1);
    EXPECT_NE(LoadingHUDControl::instance, nullptr);
    EXPECT_EQ(LoadScene::sceneName, "Level 1");
    // Waits for the loading screen to go rather than for "Level 1" to be active, because the level
    // being left has the same name and could not be told from the new one.
    for (int i = 0; i < 600 && LoadingHUDControl::instance; ++i) frames(1);
    EXPECT_EQ(LoadingHUDControl::instance, nullptr);
    EXPECT_EQ(engine_.scenes().activeSceneName(), "Level 1");
}

TEST_F(StartFlowTest, BackInTheLobbyAsksAndYesQuitsStoringTheTimeOfLeaving) {
    startGame();
    // The key is only queued here; the next frame handles it.
    engine_.input().queueKey(eng::Key::Escape);
    frames(1);
    TipsControl* tips = TipsControl::instance;
    ASSERT_NE(tips, nullptr);
    ASSERT_TRUE(tips->p_out->activeInHierarchy());
    click(engine_.find("b_cancelQuit"));
    // activeSelf is the panel's own switch, so this shows that the panel itself was closed and not
    // merely a parent of it. The checks for an open panel use activeInHierarchy, which needs the
    // parents active too.
    EXPECT_FALSE(tips->p_out->activeSelf());

    engine_.input().queueKey(eng::Key::Escape);
    frames(1);
    ASSERT_TRUE(tips->p_out->activeInHierarchy()) << "the cancelled question's stale entry was discarded";
    click(engine_.find("b_yesQuit"));
    EXPECT_TRUE(engine_.quitRequested());
    // The clock moves on between the request to quit and the shutdown, so the stored time shows
    // which of the two writes it: the shutdown.
    clock_.advanceSeconds(42);
    engine_.shutdown();
    EXPECT_EQ(store_.text("logOutTime"), clock_.now().toTickText());
}

TEST_F(StartFlowTest, NoticesOfTheRealServiceAreDrawnWhileTheyShow) {
    startGame();
    // No frame runs between this call and the count, so the notice must be on show at once.
    TipsControl::instance->showNoAdsTips();
    int drawn = 0;
    for (eng::Object* child : TipsControl::instance->object().children()) {
        // Inactive notices and other children are passed over, so the count is of notices on show,
        // and it must be exactly one.
        if (child->name != "i_tips" || !child->activeSelf()) continue;
        ++drawn;
        EXPECT_FALSE(child->isDestroying()) << "an object waiting for its removal is not drawn";
        EXPECT_EQ(child->children().front()->getComponent<eng::Text>()->text, LanguageMananger::getText("key_noads"));
    }
    EXPECT_EQ(drawn, 1);
}

} // namespace
} // namespace game

// The game as it starts: the start-up scene, the title screen and its play button, the
// lobby's stand-in with its levels, the real loading screen and the level behind it, the
// quit question in the lobby.
#include <gtest/gtest.h>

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
#include "game/screens/lobby_stand_in.h"
#include "game/screens/menu_control.h"
#include "game/screens/tips_control.h"
#include "game/shell/framework_init.h"
#include "game/shell/load_scene.h"
#include "game/shell/loading_hud_control.h"
#include "game/shell/music_control.h"
#include "engine/audio/audio_source.h"
#include "tests/game/data/data_test_support.h"

namespace game {
namespace {

class StartFlowTest : public test::PlayerStateFixture {
protected:
    StartFlowTest() {
        eng::RenderRegistry::of(engine_).setScreenSize({750.f, 1334.f});
        registerStartScene(engine_.scenes());
        registerLoadingScene(engine_.scenes());
        registerLobbyScene(engine_.scenes());
        registerLevelScenes(engine_.scenes());
        registerTitleScene(engine_.scenes());
    }
    ~StartFlowTest() override {
        engine_.shutdown();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) engine_.runFrame(1.0 / 60.0);
    }
    // Frames until `scene` is the active one (at most ten seconds).
    bool reach(const std::string& scene) {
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
        lobby = engine_.findComponent<LobbyStandIn>();
        ASSERT_NE(lobby, nullptr);
    }
    void click(eng::Object* button) {
        ASSERT_NE(button, nullptr);
        button->getComponent<eng::Button>()->click();
    }

    LobbyStandIn* lobby = nullptr;
};

TEST_F(StartFlowTest, TheGameOpensOnTheTitleWithTheLobbyMusicAndPlayGoesStraightToTheLobby) {
    ASSERT_TRUE(openStartScene(engine_)) << FrameworkInit::startError;
    frames(2);
    ASSERT_EQ(engine_.scenes().activeSceneName(), "Menu");
    EXPECT_EQ(LoadScene::sceneName, "Menu");
    ASSERT_NE(engine_.findComponent<MenuControl>(), nullptr);
    ASSERT_NE(MusicControl::instance, nullptr);
    EXPECT_EQ(MusicControl::instance->c_music->clip, MusicControl::instance->bg_lobby);
    EXPECT_TRUE(errors_.empty()) << errors_.front();

    click(engine_.find("b_play"));
    frames(1);
    EXPECT_EQ(engine_.scenes().activeSceneName(), "Level");
    EXPECT_EQ(LoadScene::sceneName, "Level");
    EXPECT_EQ(engine_.scenes().find("LoadingHUD"), nullptr) << "the lobby comes straight, not through the loading screen";
    EXPECT_EQ(engine_.scenes().find("Menu"), nullptr) << "the lobby replaced the title";
}

TEST_F(StartFlowTest, TheTutorialLevelStillComesFirstWhenItIsDue) {
    FrameworkInit::isShowGuide = true;
    ASSERT_TRUE(openStartScene(engine_)) << FrameworkInit::startError;
    frames(2);
    EXPECT_EQ(LoadScene::sceneName, "Level 0");
    EXPECT_NE(LoadingHUDControl::instance, nullptr);
    EXPECT_EQ(engine_.scenes().find("Menu"), nullptr);
}

TEST_F(StartFlowTest, TheStandInListsTheFirstChapterWithStarsAndLocks) {
    startGame();
    ASSERT_EQ(lobby->levels.size(), 40u);
    GameBean::levelBeanList[0].levelStar = 3;
    GameBean::levelBeanList[1].levelStar = 2;
    GameBean::levelBeanList[2].levelStar = 1;
    lobby->refresh();
    struct Case {
        size_t index;
        int starsShown;
        bool locked;
    };
    for (Case c : {Case{0, 3, false}, Case{1, 2, false}, Case{2, 1, false}, Case{3, 0, false}, Case{4, 0, true},
                   Case{39, 0, true}}) {
        SCOPED_TRACE(c.index);
        const LobbyStandIn::LevelButton& level = lobby->levels[c.index];
        int shown = 0;
        for (const auto& star : level.i_star) shown += star->activeInHierarchy() ? 1 : 0;
        EXPECT_EQ(shown, c.starsShown);
        EXPECT_EQ(level.i_lock->activeSelf(), c.locked);
        EXPECT_EQ(level.t_level->object().activeSelf(), !c.locked);
        EXPECT_EQ(level.t_level->text, std::to_string(c.index + 1));
        EXPECT_EQ(level.b_level->getComponent<eng::Graphic>()->grey, c.locked) << "locked levels wear mat_grey";
    }
}

TEST_F(StartFlowTest, AnOpenLevelPlaysThroughTheLoadingScreenALockedOneDoesNothing) {
    startGame();
    click(lobby->levels[5].b_level.get());
    frames(1);
    EXPECT_EQ(LoadingHUDControl::instance, nullptr) << "level 6 is locked for a new player";

    click(lobby->levels[0].b_level.get());
    frames(1);
    LoadingHUDControl* loading = LoadingHUDControl::instance;
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(loading->t_progress && loading->i_progress && loading->s_progress && loading->t_loading)
        << "the loading screen's widgets are bound";
    std::string lastShown;
    const int hook = engine_.addHook(eng::Phase::Draw, [&lastShown] {
        if (LoadingHUDControl* l = LoadingHUDControl::instance; l && l->hasStarted()) lastShown = l->t_progress->text;
    });
    ASSERT_TRUE(reach("Level 1"));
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

TEST_F(StartFlowTest, TheResultPanelsReplayGoesThroughTheLoadingScreen) {
    startGame();
    click(lobby->levels[0].b_level.get());
    ASSERT_TRUE(reach("Level 1"));
    frames(1);
    ASSERT_NE(GameHUDControl::instance, nullptr);
    GameHUDControl::instance->click_replay();
    frames(1);
    EXPECT_NE(LoadingHUDControl::instance, nullptr);
    EXPECT_EQ(LoadScene::sceneName, "Level 1");
    for (int i = 0; i < 600 && LoadingHUDControl::instance; ++i) frames(1);
    EXPECT_EQ(LoadingHUDControl::instance, nullptr);
    EXPECT_EQ(engine_.scenes().activeSceneName(), "Level 1");
}

TEST_F(StartFlowTest, BackInTheLobbyAsksAndYesQuitsStoringTheTimeOfLeaving) {
    startGame();
    engine_.input().queueKey(eng::Key::Escape);
    frames(1);
    TipsControl* tips = TipsControl::instance;
    ASSERT_NE(tips, nullptr);
    ASSERT_TRUE(tips->p_out->activeInHierarchy());
    click(engine_.find("b_cancelQuit"));
    EXPECT_FALSE(tips->p_out->activeSelf());

    engine_.input().queueKey(eng::Key::Escape);
    frames(1);
    ASSERT_TRUE(tips->p_out->activeInHierarchy()) << "the cancelled question's stale entry was discarded";
    click(engine_.find("b_yesQuit"));
    EXPECT_TRUE(engine_.quitRequested());
    clock_.advanceSeconds(42);
    engine_.shutdown();
    EXPECT_EQ(store_.text("logOutTime"), clock_.now().toTickText());
}

TEST_F(StartFlowTest, NoticesOfTheRealServiceAreDrawnWhileTheyShow) {
    startGame();
    TipsControl::instance->showNoAdsTips();
    int drawn = 0;
    for (eng::Object* child : TipsControl::instance->object().children()) {
        if (child->name != "i_tips" || !child->activeSelf()) continue;
        ++drawn;
        EXPECT_FALSE(child->isDestroying()) << "an object waiting for its removal is not drawn";
        EXPECT_EQ(child->children().front()->getComponent<eng::Text>()->text, LanguageMananger::getText("key_noads"));
    }
    EXPECT_EQ(drawn, 1);
}

} // namespace
} // namespace game

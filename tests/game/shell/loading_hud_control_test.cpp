// The loading screen: the percentage it shows while the next scene prepares, its climb
// to 100 before the new scene replaces everything, its music, and the scene it adds.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/audio/audio_source.h"
#include "game/shell/music_control.h"
#include "tests/game/shell/shell_fixture.h"

namespace game {
namespace {

class LoadingTest : public test::ShellFixture {
protected:
    void SetUp() override {
        // A level that prepares in `steps` frames before it can be built.
        engine_.scenes().registerNumbered("Slow ", eng::SceneBuilder{
            [](eng::Scene& scene, int) { buildTips(scene); },
            [](int steps) { return std::vector<std::function<void()>>(static_cast<size_t>(steps), [] {}); }});
        startGame();
        ASSERT_EQ(activeScene(), "Level");
    }

    // Copies of one frame's values, since the control and its widgets go away with the loading
    // scene. `percent` is the control's own number, the others are what the widgets show.
    struct Shown {
        int percent;
        std::string text;
        float fill, slider;
        bool loadingLabel;
    };

    // Frames until `scene` is active; what each frame drew while the loading screen was there.
    std::vector<Shown> loadThrough(const std::string& scene) {
        std::vector<Shown> shown;
        // The hook writes to a local list by reference, so it has to be removed before the
        // function returns.
        const int hook = engine_.addHook(eng::Phase::Draw, [&shown] {
            if (LoadingHUDControl* hud = LoadingHUDControl::instance; hud && hud->hasStarted()) {
                shown.push_back({hud->displayProgress, hud->t_progress->text, hud->i_progress->fillAmount,
                                 hud->s_progress->value(), hud->t_loading->activeSelf()});
            }
        });
        LoadScene::loadSceneLoadingHUD(scene);
        // Gives up after 600 frames, 10 seconds of game time, so a load that never ends cannot
        // hang the run; the caller has to check where it got to.
        for (int i = 0; i < 600 && activeScene() != scene; ++i) frames(1);
        engine_.removeHook(hook);
        return shown;
    }
};

TEST_F(LoadingTest, ThePercentageNeverGoesDownAndReaches100BeforeTheSceneActivates) {
    const std::vector<Shown> shown = loadThrough("Slow 9");
    ASSERT_EQ(activeScene(), "Slow 9");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().text, "0%");
    EXPECT_FALSE(shown.front().loadingLabel) << "hidden until loading starts";
    // Text, bar and slider must agree with the number in each frame: 37 shows as 37%, with 0.37 in
    // both.
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_GE(shown[i].percent, shown[i - 1].percent) << "frame " << i;
        EXPECT_EQ(shown[i].text, std::to_string(shown[i].percent) + "%");
        EXPECT_FLOAT_EQ(shown[i].fill, shown[i].percent / 100.f);
        EXPECT_FLOAT_EQ(shown[i].slider, shown[i].percent / 100.f);
    }
    EXPECT_TRUE(shown.back().loadingLabel);
    EXPECT_EQ(shown.back().percent, 100) << "the last frame of the loading screen shows 100%";
    EXPECT_EQ(LoadingHUDControl::instance, nullptr);
    EXPECT_EQ(engine_.scenes().find("LoadingHUD"), nullptr);
    EXPECT_EQ(engine_.scenes().find("Level"), nullptr) << "the new scene replaced everything";
    EXPECT_EQ(LoadScene::sceneName, "Slow 9");
}

TEST_F(LoadingTest, ASlowLoadShowsTheProgressOfItsPreparation) {
    const std::vector<Shown> shown = loadThrough("Slow 9");
    // Nine steps of 0.1 each; the ninth reaches 0.9 and the climb to 100 takes over.
    std::vector<int> seen;
    for (const Shown& s : shown) {
        // Keeps a value once while it stands still. Zero is the time before the first step, and
        // values above 80 are left to the climb; a stray 15 among the steps would fail the
        // comparison.
        if (s.percent > 0 && s.percent <= 80 && (seen.empty() || seen.back() != s.percent)) seen.push_back(s.percent);
    }
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80}));
}

TEST_F(LoadingTest, AFastLoadClimbsOnePointAtATimeWithAFrameWaitMostOfTheTime) {
    const std::vector<Shown> shown = loadThrough("Level 5");
    ASSERT_EQ(activeScene(), "Level 5");
    // Counts the frames in which the number moved. With about 80 waits expected, the limits of 65
    // and 95 leave 15 either way for chance.
    int climbFrames = 0;
    for (size_t i = 1; i < shown.size(); ++i) {
        const int step = shown[i].percent - shown[i - 1].percent;
        if (shown[i].percent == 0) continue; // before the climb
        // A repeated value is allowed only at 100, once the climb is over.
        if (step == 0) {
            EXPECT_EQ(shown[i].percent, 100) << "the climb never stands still";
            continue;
        }
        ++climbFrames;
        // Points without a wait between them show up as one larger step: going from 40 to 43 in a
        // frame means two waits were skipped.
        EXPECT_LE(step, 8) << "a run of points without a wait is short";
    }
    // 100 points, a wait after four in five of them on average.
    EXPECT_GE(climbFrames, 65);
    EXPECT_LE(climbFrames, 95);
}

TEST_F(LoadingTest, TheLoadingMusicPlaysWhileTheScreenShowsAndStopsWithIt) {
    // Used again after the change of scene, so the music control must outlive the scene being
    // replaced.
    MusicControl* music = MusicControl::instance;
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->loading, nullptr) << "the loading loop is rendered by the build";
    LoadScene::loadSceneLoadingHUD("Level 5");
    frames(2);
    ASSERT_NE(LoadingHUDControl::instance, nullptr);
    EXPECT_EQ(music->c_music->clip, music->loading);
    EXPECT_TRUE(music->c_music->isPlaying());
    for (int i = 0; i < 600 && activeScene() != "Level 5"; ++i) frames(1);
    EXPECT_FALSE(music->c_music->isPlaying());
}

TEST_F(LoadingTest, ASceneToAddGoesOnTopOfTheNewOne) {
    engine_.scenes().registerBuilder("LevelInfor", [](eng::Scene& scene, int) { scene.createObject("p_infor"); });
    LoadScene::loadSceneLoadingHUD("Level 6", "LevelInfor");
    for (int i = 0; i < 600 && !engine_.scenes().find("LevelInfor"); ++i) frames(1);
    EXPECT_EQ(activeScene(), "Level 6");
    // Two scenes means the lobby and the loading screen are both gone; the added one sits second
    // and does not become the active one.
    ASSERT_EQ(engine_.scenes().loaded().size(), 2u);
    EXPECT_EQ(engine_.scenes().loaded()[1]->name(), "LevelInfor");
}

TEST_F(LoadingTest, AnUnknownSceneIsAnErrorNamingItAndLoadsNothing) {
    // "Level x" has the prefix of the numbered levels but no number, and "Lobby" matches no
    // registered name; neither may bring up the loading screen.
    for (const char* name : {"Level x", "Lobby"}) {
        LoadScene::loadSceneLoadingHUD(name);
        frames(2);
        EXPECT_TRUE(loggedErrorContaining(std::string("\"") + name + "\"")) << name;
        EXPECT_EQ(LoadingHUDControl::instance, nullptr);
        EXPECT_EQ(LoadScene::sceneName, "Level") << "the current scene keeps its name";
    }
    LoadScene::loadNewScene("Nowhere");
    frames(1);
    EXPECT_TRUE(loggedErrorContaining("\"Nowhere\""));
    EXPECT_EQ(activeScene(), "Level");
}

} // namespace
} // namespace game

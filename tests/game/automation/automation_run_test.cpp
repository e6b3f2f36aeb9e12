/*
 * Runs the automation against real scenes in an engine without a window and checks the JSON report
 * it returns. A test registers a scene builder, loads that scene, fills in the options with a
 * script or autoplay, and calls runAutomation, which advances the engine until the run ends. The
 * level tests then compare the report with the live turret and line, which are still loaded after
 * the run. Other tests use a bare panel with buttons, a map that cannot be built, or the shot
 * counter on its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/asset_root.h"
#include "engine/core/engine.h"
#include "engine/core/input_script.h"
#include "engine/core/object.h"
#include "game/automation/automation_run.h"
#include "game/automation/level_report.h"
#include "game/automation/shot_counter.h"
#include "game/chain/ball_control.h"
#include "game/chain/curve_creator.h"
#include "game/chain/main_start.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_scene.h"
#include "game/shell/framework_init.h"
#include "game/turret/control_of_pl.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "tests/common/temp_folder.h"
#include "tests/game/chain/straight_map.h"

namespace game {
namespace {

// The pointers are borrowed from the loaded scene and stay null until build() has run. Tests that
// load a panel or a failing map never set them, so they must not use them.
class AutomationRunTest : public ::testing::Test {
protected:

    // A level small enough for the bot to clear within the two minutes its test allows: 12 balls
    // in two colours, 4 of them at the start.
    static LevelData smallLevel() {
        LevelData level = test::plainLevel(1, 1);
        level.ballNum = 12;
        level.StartBalls = 4;
        level.levelColorList1 = {0, 1};
        level.continueSameBallPer = {0, 50, 50, 0, 0, 0, 0};
        return level;
    }

    // Loads the level at once and picks up its turret and its only line. A failed ASSERT in here
    // returns from build() alone; the calling test goes on with whatever was set by then.
    void build(const LevelData& level) {
        const TrackMap map = test::straightMap({1.f, -2.f});
        // Map and level are captured by value because the scene manager keeps this builder after
        // build() has returned.
        engine.scenes().registerNumbered("Level ", [map, level](eng::Scene& scene, int) {
            LevelScene::buildFromMap(scene, map, level);
        });
        engine.scenes().loadNow("Level 1");
        turret = levelTurret(engine);
        ASSERT_NE(turret, nullptr);
        ASSERT_EQ(turret->SetOfLines.size(), 1u);
        line = turret->SetOfLines.front().get();
    }

    eng::Engine engine;
    ControlOfPl* turret = nullptr;
    MainStart* line = nullptr;
};

TEST_F(AutomationRunTest, ALevelWhoseMapFailedStopsTheRunAtOnce) {
    namespace fs = std::filesystem;
    eng::test::TempFolder temp;
    fs::create_directories(temp.path() / "levels");
    eng::test::writeBytes(temp / "levels/map_1.json",
                     R"({"tracks": [{"interval": 0.1, "controlPoints": [[0,0],[1,0],[2,0]]}], "turretBase": [0,0]})");
    // The builder below holds this by reference, so it has to live as long as scenes may be loaded
    // from it.
    const eng::AssetRoot maps(temp.path());
    // The load is meant to fail, so its error report is swallowed here.
    engine.reportError = [](const std::string&) {};
    engine.scenes().registerNumbered("Level ", [&maps](eng::Scene& scene, int n) { LevelScene::build(scene, n, maps); });
    // Stands outside the try block: the failed load must not throw here, but come out of
    // runAutomation below.
    engine.scenes().loadNow("Level 1");

    AutomationOptions options;
    options.autoplay = true; // would otherwise play out its ten minutes
    try {
        runAutomation(engine, std::move(options));
        ADD_FAILURE() << "the run went on";
    } catch (const LevelLoadError& e) {
        const std::string message = e.what();
        // rfind with position 0 only matches at the very start, so this asks for a prefix. The
        // message must also name the map file and fit on one line.
        EXPECT_EQ(message.rfind("Level 1: ", 0), 0u) << message;
        EXPECT_NE(message.find((temp.path() / "levels" / "map_1.json").string()), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    // The failure has to be noticed before the first frame, not after some play.
    EXPECT_EQ(engine.time().frameCount, 0u);
}

// The report of a scripted run is what the level holds when the script has run out.
TEST_F(AutomationRunTest, TheReportShowsTheLevelAsTheScriptLeftIt) {
    build(smallLevel());
    AutomationOptions options;
    // Once the chain has rushed in, one shot at its middle; a second of flight after it.
    options.script = eng::InputScript::parse("at 8 tap world -3 1\nwait 1\n", "shot.txt");
    const nlohmann::ordered_json report = runAutomation(engine, options);

    EXPECT_EQ(report["outcome"], "playing");
    // 480 frames up to second 8, one for the lift and 60 for the wait make 541.
    EXPECT_EQ(report["frames"], 8 * 60 + 1 + 60); // the lift, then the wait
    EXPECT_EQ(report["shots"], 1);
    EXPECT_EQ(report["score"], turret->Score);
    EXPECT_EQ(report["stars"], GameHUDControl::instance->currLevelStar);
    EXPECT_EQ(report["Player_off"], 0);
    // All three are 0 while the level is still being played; the bot's test below expects 1s after
    // a win.
    EXPECT_EQ(report["CanThrow"], nlohmann::ordered_json::array({0.f, 0.f, 0.f}));
    // An empty slot is reported as null, a filled one by the colour index of its ball.
    auto held = [](const eng::Ref<BallControl>& slot) {
        return slot ? nlohmann::ordered_json(slot->colorIndex) : nlohmann::ordered_json(nullptr);
    };
    EXPECT_EQ(report["held"],
              nlohmann::ordered_json::array({held(turret->SaveComponent), held(turret->SaveComponent2), nullptr}));

    // The size checks are ASSERTs because the code below indexes into these arrays.
    ASSERT_EQ(report["lines"].size(), 1u);
    const auto& balls = report["lines"][0]["balls"];
    ASSERT_EQ(balls.size(), line->GeneratedBalls.size());
    ASSERT_FALSE(balls.empty());
    // Report and line must list the balls in the same order, so they are compared index by index.
    for (size_t i = 0; i < balls.size(); ++i) {
        SCOPED_TRACE(i);
        const BallControl& ball = *line->GeneratedBalls[i];
        EXPECT_EQ(balls[i]["color"], ball.colorIndex);
        EXPECT_EQ(balls[i]["c"], ball.c);
        EXPECT_EQ(balls[i]["t"], ball.t);
        EXPECT_EQ(balls[i]["name"], ball.object().name);
    }
    EXPECT_EQ(report["lines"][0]["toGenerate"], line->NumberOfBalls);
}

TEST_F(AutomationRunTest, TheBotClearsASmallLevel) {
    build(smallLevel());
    AutomationOptions options;
    options.autoplay = true;
    // A bot that gets stuck ends here with an outcome other than a win, instead of playing on for
    // the ten minutes.
    options.maxSeconds = 120.0;
    const nlohmann::ordered_json report = runAutomation(engine, options);

    EXPECT_EQ(report["outcome"], "win");
    EXPECT_GE(report["shots"].get<int>(), 1);
    EXPECT_TRUE(report["lines"][0]["balls"].empty());
    EXPECT_EQ(report["CanThrow"], nlohmann::ordered_json::array({1.f, 1.f, 1.f}));
}

// The turret's own count starts again at each penetrating ball; the counter must not.
TEST_F(AutomationRunTest, ShotsAreCountedAcrossTheTurretsRestart) {
    build(smallLevel());
    ShotCounter counter;
    // The values 1 to 9 are nine shots, the fall from 9 to 0 is the tenth, and 1 and 2 make
    // twelve. A counter that only added up increases would miss the tenth.
    for (int count : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2}) {
        turret->shootBallCount = count;
        counter.observe(turret);
        counter.observe(turret); // a frame without a shot
    }
    EXPECT_EQ(counter.shots(), 12);
}

// A screen driven by name: the click presses the button a player would see, the sdk step
// reaches the game as the phone's answer, and the report lists the window and buttons.
TEST_F(AutomationRunTest, ScriptsClickByNameAndAnswerAsTheSdk) {
    int presses = 0;
    std::vector<std::string> answers;
    // This scene has no turret, so the run and its report must work without a level.
    engine.scenes().registerBuilder("Panel", [&presses](eng::Scene&, int) {
        eng::Canvas* canvas = eng::Canvas::create(eng::Engine::current(), "Canvas");
        eng::RectLayout* window = eng::RectLayout::create(canvas->object(), "p_window");
        window->placeAt({0.5f, 0.5f}, {}, {500.f, 400.f});
        window->object().addComponent<eng::Image>();
        eng::RectLayout* ok = eng::RectLayout::create(window->object(), "b_ok");
        ok->placeAt({0.5f, 0.5f}, {0.f, -100.f}, {200.f, 80.f});
        ok->object().addComponent<eng::Image>();
        // The address of presses serves as the subscriber's key. The lambda writes to the same
        // local, which therefore has to outlive the run.
        ok->object().addComponent<eng::Button>()->onClick.subscribe(&presses, [&presses] { ++presses; });
        // Puts the window on the list of open ones, with a close action that does nothing because
        // the script never closes it.
        FrameworkInit::closeList.emplace_back(&window->object(), [] {});
    });
    engine.scenes().loadNow("Panel");
    AutomationOptions options;
    options.script = eng::InputScript::parse("click b_ok\nwait 2f\nsdk onFinishWatchVideo done\n", "s.txt");
    // Takes the place of the phone's side: the sdk step's method and text arrive here and are
    // joined with a colon. A step without text would leave nothing after the colon.
    options.injectNative = [&answers](const std::string& method, const std::optional<std::string>& text) {
        answers.push_back(method + ":" + text.value_or(""));
    };
    // Whatever this returns must appear unchanged under "sdk" in the report.
    options.sdkJournal = [] { return nlohmann::ordered_json::array({"a line"}); };
    const nlohmann::ordered_json report = runAutomation(engine, options);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(answers, (std::vector<std::string>{"onFinishWatchVideo:done"}));
    EXPECT_EQ(report["scene"], "Panel");
    EXPECT_EQ(report["windows"], nlohmann::ordered_json::array({"p_window"}));
    EXPECT_EQ(report["buttons"], nlohmann::ordered_json::array({"b_ok"}));
    EXPECT_EQ(report["sdk"], nlohmann::ordered_json::array({"a line"}));
    EXPECT_EQ(report["player"]["currentLevelID"], GameBean::currentLevelID);
}

// A click on something no touch can reach stops the run at that line, and the report
// still shows the screen it stopped on and what could be pressed there.
TEST_F(AutomationRunTest, AScriptThatCannotGoOnStillReportsWhereItStopped) {
    engine.scenes().registerBuilder("Panel", [](eng::Scene&, int) {
        eng::Canvas* canvas = eng::Canvas::create(eng::Engine::current(), "Canvas");
        eng::RectLayout* ok = eng::RectLayout::create(canvas->object(), "b_ok");
        ok->placeAt({0.5f, 0.5f}, {}, {200.f, 80.f});
        ok->object().addComponent<eng::Image>();
        ok->object().addComponent<eng::Button>();
    });
    engine.scenes().loadNow("Panel");
    AutomationOptions options;
    // The second line names a button that does not exist. The 60 frames and the click after it
    // must not run, though b_ok could be pressed.
    options.script = eng::InputScript::parse("wait 3f\nclick b_missing\nwait 60f\nclick b_ok\n", "walk.txt");
    const nlohmann::ordered_json report = runAutomation(engine, options);
    // An ASSERT, since report is const and reading a missing key from it with [] is not allowed.
    ASSERT_TRUE(report.contains("scriptError"));
    // The error starts with the name given to parse, the script line counted from 1, and the step
    // as written.
    EXPECT_EQ(report["scriptError"].get<std::string>().rfind("walk.txt:2: click b_missing", 0), 0u) << report["scriptError"];
    // Three frames of waiting come before the failing step; had the script gone on, the count
    // would be above 60.
    EXPECT_LT(report["frames"].get<int>(), 10) << "the run stopped at the failing step";
    EXPECT_EQ(report["scene"], "Panel");
    EXPECT_EQ(report["buttons"], nlohmann::ordered_json::array({"b_ok"}));
}

} // namespace
} // namespace game

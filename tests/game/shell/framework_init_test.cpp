// The start-up component: the first frame's choice between the tutorial and the start
// scene, the back key walking the window stack, and the time the player left.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "engine/assets/asset_root.h"
#include "engine/device/screen_sleep.h"
#include "engine/render/camera.h"
#include "game/data/language_mananger.h"
#include "game/platform/ad_platform.h"
#include "tests/common/temp_folder.h"
#include "tests/game/platform/sdk_test_support.h"
#include "tests/game/shell/shell_fixture.h"

namespace game {
namespace {

class FrameworkInitTest : public test::ShellFixture {};

struct DecisionCase {
    bool isShowGuide;
    int storedGuideIndex; // -1: never stored
    int guideIndex;       // what the keeper makes of it
    bool throughLoading;  // the tutorial level through the loading screen
};
// Names the case by its two inputs in gtest's output, with -1 standing for a step that was never
// stored.
std::ostream& operator<<(std::ostream& out, const DecisionCase& c) {
    return out << "tutorial " << (c.isShowGuide ? "on" : "off") << ", stored step " << c.storedGuideIndex;
}

class FirstFrame : public FrameworkInitTest, public testing::WithParamInterface<DecisionCase> {};

TEST_P(FirstFrame, GoesIntoTheTutorialOnlyFromItsStart) {
    const DecisionCase c = GetParam();
    FrameworkInit::isShowGuide = c.isShowGuide;
    // With -1 the key is left out of the store altogether, which is not the same case as a stored
    // 0. This has to happen before startGame(), where the decision is made.
    if (c.storedGuideIndex >= 0) store_.setInt("guideIndex", c.storedGuideIndex);

    startGame();
    EXPECT_EQ(GuideManange::guideIndex, c.guideIndex);
    // The fallback of -1 tells a missing key from a stored step 0.
    EXPECT_EQ(store_.getInt("guideIndex", -1), c.guideIndex) << "the keeper stores what it decided";
    if (!c.throughLoading) {
        EXPECT_EQ(activeScene(), "Level") << "the start scene comes straight";
        EXPECT_EQ(LoadingHUDControl::instance, nullptr);
        EXPECT_EQ(LoadScene::sceneName, "Level");
        return;
    }
    ASSERT_NE(engine_.scenes().find("LoadingHUD"), nullptr) << "the loading screen goes on top";
    // The target's name is already set while the loading screen is up, before that scene becomes
    // the active one.
    EXPECT_EQ(LoadScene::sceneName, "Level 0");
    // Loading takes a number of frames the test does not fix. The limit of 300 keeps a stuck load
    // from hanging the run, and the next check then reports it.
    for (int i = 0; i < 300 && activeScene() != "Level 0"; ++i) frames(1);
    EXPECT_EQ(activeScene(), "Level 0");
    // One entry means that the tutorial level was built once and no other level along the way.
    EXPECT_EQ(builtLevels, std::vector<int>{0});
    EXPECT_EQ(engine_.scenes().find("LoadingHUD"), nullptr) << "the new scene replaced the loading screen";
    EXPECT_EQ(engine_.scenes().find("StartHUD"), nullptr);
    EXPECT_NE(FrameworkInit::instance, nullptr) << "the start-up object survives";
}

// With the tutorial on, no stored step gives 0 and goes in; a stored 1 stays 1 but takes the start
// scene; a stored 2 becomes 100. With it off, the result is 100 even when a 0 was stored.
INSTANTIATE_TEST_SUITE_P(Decisions, FirstFrame,
                         testing::Values(DecisionCase{true, -1, 0, true}, DecisionCase{true, 1, 1, false},
                                         DecisionCase{true, 2, 100, false}, DecisionCase{false, -1, 100, false},
                                         DecisionCase{false, 0, 100, false}));

TEST_F(FrameworkInitTest, TheFirstFrameSetsTheScreenAndTheDebugTimeScale) {
    FrameworkInit::timeScale = 3;
    // Switched on first, so that finding it off afterwards must be the work of the start-up.
    engine_.input().multiTouchEnabled = true;
    startGame();
    EXPECT_EQ(engine_.time().targetFrameRate, 60);
    EXPECT_FALSE(engine_.input().multiTouchEnabled) << "one finger at a time";
    EXPECT_DOUBLE_EQ(engine_.time().timeScale, 3.0);
    EXPECT_TRUE(eng::ScreenSleep::of(engine_).keepAwake());
    EXPECT_TRUE(engine_.log().enabled());
}

TEST_F(FrameworkInitTest, AReleaseBuildKeepsTheTimeScaleAndTheLogQuiet) {
    // With debug off the same time scale of 3 is ignored and time runs at 1, so the switch has
    // effect in debug runs alone.
    FrameworkInit::isDebug = false;
    FrameworkInit::timeScale = 3;
    startGame();
    EXPECT_DOUBLE_EQ(engine_.time().timeScale, 1.0);
    EXPECT_FALSE(engine_.log().enabled());
}

TEST_F(FrameworkInitTest, TheStartSceneSwitchNamesTheSceneAfterTheTutorial) {
    // Written straight to the static, which allows a name with a space; BuildSwitches::apply()
    // refuses "Level 3" for this switch.
    FrameworkInit::startScene = "Level 7";
    startGame();
    EXPECT_EQ(activeScene(), "Level 7");
}

TEST_F(FrameworkInitTest, ASceneFromTheCommandLineReplacesTheDecision) {
    // Without the scene given below, this setting and an empty store would lead to the loading
    // screen and Level 0.
    FrameworkInit::isShowGuide = true; // would go into the tutorial
    startGame("Level 3");
    EXPECT_EQ(activeScene(), "Level 3");
    EXPECT_EQ(LoadScene::sceneName, "Level 3");
    // Further frames give a late decision the chance to replace the scene, which must not happen.
    frames(5);
    EXPECT_EQ(activeScene(), "Level 3");
    EXPECT_EQ(engine_.scenes().find("LoadingHUD"), nullptr);
    // Skipping the decision must not skip the set-up: the start-up object and the tutorial's
    // keeper still exist.
    EXPECT_NE(FrameworkInit::instance, nullptr);
    EXPECT_NE(GuideManange::instance, nullptr);
}

TEST_F(FrameworkInitTest, TheLinksOfThePlayerStateReachTheSwitchesAndTheTutorial) {
    FrameworkInit::isOpenAllLevel = true;
    startGame();
    // The open-all switch shows up in the player state as exactly one star on each level.
    for (const LevelBean& level : GameBean::levelBeanList) ASSERT_EQ(level.levelStar, 1) << level.levelId;
    // The link is tried in both directions: 7 set on the tutorial is read through GameBean, then
    // 12 set through GameBean arrives at the tutorial.
    GuideManange::guideIndex = 7;
    EXPECT_EQ(GameBean::links.getGuideIndex(), 7);
    GameBean::links.setGuideIndex(12);
    EXPECT_EQ(GuideManange::guideIndex, 12);
}

// A save that cannot be read: every read fails as a disk would.
class UnreadableStore final : public eng::KeyValueStore {
    // Marked noreturn so that the overrides with a result can end in this call without a return
    // statement.
    [[noreturn]] static void fail() { throw eng::StoreError("save.db: disk I/O error"); }

protected:
    std::optional<int> readInt(std::string_view) const override { fail(); }
    std::optional<float> readFloat(std::string_view) const override { fail(); }
    std::optional<std::string> readString(std::string_view) const override { fail(); }
    bool containsKey(std::string_view) const override { fail(); }
    void openTransaction() override { fail(); }
    void write(std::string_view, const Value&) override { fail(); }
    void erase(std::string_view) override { fail(); }
    void eraseAll() override { fail(); }
    void commitTransaction() override { fail(); }
    // The one override that does not fail: it is noexcept, so a throw here would end the program.
    void rollbackTransaction() noexcept override {}
};

TEST_F(FrameworkInitTest, AStartThatCannotReadTheSaveSaysWhyAndDecidesNothing) {
    UnreadableStore unreadable;
    engine_.setStore(&unreadable);
    // The store's exception must not escape: the failure comes back as false, with the reason left
    // in startError.
    EXPECT_FALSE(openStartScene(engine_));
    EXPECT_NE(FrameworkInit::startError.find("save.db: disk I/O error"), std::string::npos) << FrameworkInit::startError;
    EXPECT_FALSE(GameBean::exists());
    EXPECT_EQ(GuideManange::instance, nullptr) << "the keeper does not read the broken save";
    frames(2);
    EXPECT_EQ(activeScene(), "StartHUD");
    // Shut down while the failing store is still attached, so an attempt to save would hit it.
    engine_.shutdown(); // nothing is stored on the way out
    // The fixture's store goes back because the unreadable one is a local and ends with this test,
    // before the engine does.
    engine_.setStore(&store_);
}

// The shipped tables in a folder of their own, with the language table replaced or gone.
TEST_F(FrameworkInitTest, AStartWithoutAUsableLanguageTableSaysWhichFileAndWhy) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::optional<std::string> table; // nullopt: the file is missing
        const char* complaint;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "not found"},
        {"a text missing", "key\tc\te\tz\tf\tg\ts\tt\tp\nkey_play\t1\t2\t3\t4\t5\t6\t7\n",
         "LanguageData.txt:2: expected 9 tab-separated columns"},
    };
    // The asset root is shared by the whole program, so it is put back at the end of each round,
    // before that round's temporary folder disappears.
    const eng::AssetRoot savedRoot = eng::AssetRoot::global();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::test::TempFolder assets;
        // Copying the whole folder leaves the language table as the one difference from the
        // shipped data, so another missing table cannot cause the failure.
        fs::copy(fs::path(MJ_SOURCE_ASSETS) / "Datas", assets / "Datas", fs::copy_options::recursive);
        const fs::path table = assets / "Datas/LanguageData.txt";
        fs::remove(table);
        if (c.table) eng::test::writeBytes(table, *c.table);
        eng::AssetRoot::global() = eng::AssetRoot(assets.path());
        // Drops what the language class holds in its statics after the root has changed, so that a
        // table loaded earlier cannot hide the broken one.
        LanguageMananger::resetStatics();
        resetShell();

        EXPECT_FALSE(openStartScene(engine_));
        // The message has to carry the full path and the complaint, and fit on one line.
        EXPECT_NE(FrameworkInit::startError.find(table.string()), std::string::npos) << FrameworkInit::startError;
        EXPECT_NE(FrameworkInit::startError.find(c.complaint), std::string::npos) << FrameworkInit::startError;
        EXPECT_EQ(FrameworkInit::startError.find('\n'), std::string::npos) << FrameworkInit::startError;
        eng::AssetRoot::global() = savedRoot;
    }
}

// ---- analytics ----

class FrameworkInitAnalytics : public FrameworkInitTest {
protected:
    // The recorder is in place before startGame(), so calls from the first frame are caught. The
    // bridge owns it; sdk is a plain pointer for looking into it and must not be deleted.
    FrameworkInitAnalytics() {
        auto backend = std::make_unique<test::RecordingBackend>();
        sdk = backend.get();
        eng::NativeBridge::of(engine_).setBackend(std::move(backend));
    }
    // Picks one method's calls in the order they were made, so other SDK traffic does not upset
    // the comparisons.
    std::vector<test::SdkCall> callsOf(const std::string& method) const {
        std::vector<test::SdkCall> found;
        for (const test::SdkCall& call : sdk->calls) {
            if (call.method == method) found.push_back(call);
        }
        return found;
    }
    // One tracking call carries both names, the Adjust one first and the Firebase one second.
    static test::SdkCall pair(std::string_view adjust, std::string_view firebase) {
        return test::vornCall("AdjustTrackEvent", {std::string(adjust), std::string(firebase)});
    }
    test::RecordingBackend* sdk = nullptr;
};

TEST_F(FrameworkInitAnalytics, TheFirstFrameSendsTheLaunchPairsAndTheEndTheGold) {
    startGame();
    // The whole list is compared, so a third tracking call or a swapped order would fail as well.
    EXPECT_EQ(callsOf("AdjustTrackEvent"),
              (std::vector<test::SdkCall>{pair(ADPlatform::Adjust_Launch_Event, ADPlatform::FireBase_Launch_Event),
                                          pair(ADPlatform::Adjust_Launch_User, ADPlatform::FireBase_Launch_User)}));
    // Changed after the start, so the "1234" sent at shutdown must be the gold at the end; it
    // travels as text.
    GameBean::playerGolds = 1234;
    engine_.shutdown();
    EXPECT_EQ(callsOf("FirebaseTrackResEvent"),
              std::vector<test::SdkCall>{test::vornCall(
                  "FirebaseTrackResEvent", {std::string(ADPlatform::FireBase_GetGoldALL), std::string("1234")})});
}

TEST_F(FrameworkInitAnalytics, TheThirdDayInARowSendsTheLoginPairs) {
    // The stored count of 1 is dated yesterday by the test's clock, which makes today's start the
    // one that sends the login pairs.
    store_.setInt("login3DayCount", 1);
    store_.setString("login3Day", clock_.now().addDays(-1).toTickText());
    startGame();
    const std::vector<test::SdkCall> calls = callsOf("AdjustTrackEvent");
    // Guards the two index accesses below. The login pairs must be the first two tracking calls;
    // what follows them is left open.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], pair(ADPlatform::Adjust_Login3days_Event, ADPlatform::FireBase_Login3days_Event));
    EXPECT_EQ(calls[1], pair(ADPlatform::Adjust_Login3days_User, ADPlatform::FireBase_Login3days_User));
}

TEST_F(FrameworkInitAnalytics, WithoutTheSdkNothingIsSent) {
    // The gold is normally sent at shutdown, so the run goes through to the end before the call
    // list is checked.
    FrameworkInit::isUseSdk = false;
    startGame();
    engine_.shutdown();
    EXPECT_TRUE(sdk->calls.empty());
}

// ---- the back key ----

TEST_F(FrameworkInitTest, BackClosesTheTopWindowThenTheNextThenAsksToQuitInTheLobby) {
    startGame();
    ASSERT_EQ(activeScene(), "Level");
    openWindow("Shop");
    // The stack is last in, first out: Setting is opened last and closes first, one window for
    // each press.
    openWindow("Setting");
    pressBack();
    EXPECT_EQ(closed, std::vector<std::string>{"Setting"});
    EXPECT_FALSE(quitShown());
    pressBack(eng::Key::Backspace);
    EXPECT_EQ(closed, (std::vector<std::string>{"Setting", "Shop"}));
    EXPECT_FALSE(quitShown());
    pressBack();
    EXPECT_TRUE(quitShown());
    // The question has its own entry on closeList, so the next press cancels it by the same path
    // that closes a window.
    ASSERT_EQ(FrameworkInit::closeList.size(), 1u) << "the quit question is on the stack itself";
    pressBack();
    EXPECT_FALSE(quitShown()) << "back again cancels the question";
    EXPECT_FALSE(engine_.quitRequested());
}

TEST_F(FrameworkInitTest, AWindowClosedByItsOwnButtonIsDiscardedOnTheNextPress) {
    startGame();
    eng::Object* shop = openWindow("Shop");
    // Hiding the object leaves its entry on closeList. The next press must drop that entry without
    // running its close and then, in the same press, find the stack empty and ask to quit.
    shop->setActive(false); // its own close button
    pressBack();
    EXPECT_TRUE(closed.empty()) << "its close is not run twice";
    EXPECT_TRUE(quitShown());
}

TEST_F(FrameworkInitTest, AWindowGoneWithItsSceneIsDiscardedAndTheOneBelowCloses) {
    startGame();
    openWindow("Shop");
    eng::Object* sign = openWindow("Sign");
    // The entry for Sign outlives its object. A single press has to notice that, drop it and go on
    // to close Shop.
    engine_.destroy(sign);
    frames(1);
    pressBack();
    EXPECT_EQ(closed, std::vector<std::string>{"Shop"});
    EXPECT_FALSE(quitShown());
}

TEST_F(FrameworkInitTest, NothingHappensWithoutABackKey) {
    startGame();
    openWindow("Shop");
    engine_.input().queueKey(eng::Key::Space);
    frames(3);
    EXPECT_TRUE(closed.empty());
}

TEST_F(FrameworkInitTest, BackIsIgnoredDuringLoadingTheRewardPopUpAndTheTutorial) {
    enum class Busy { Loading, RewardPopUp, Tutorial };
    for (Busy busy : {Busy::Loading, Busy::RewardPopUp, Busy::Tutorial}) {
        SCOPED_TRACE(static_cast<int>(busy));
        startGame();
        openWindow("Shop");
        switch (busy) {
        case Busy::Loading:
            LoadScene::loadSceneLoadingHUD("Level 4");
            frames(1);
            // Makes sure the loading screen really is up before the key is tried; otherwise the
            // case would test nothing.
            ASSERT_NE(LoadingHUDControl::instance, nullptr);
            break;
        case Busy::RewardPopUp: TipsControl::instance->p_getRes->setActive(true); break;
        case Busy::Tutorial: GuideManange::isDoGuide = true; break;
        }
        pressBack();
        pressBack(eng::Key::Backspace);
        EXPECT_TRUE(closed.empty());
        EXPECT_FALSE(quitShown());
        // Shop's entry is still there: a press during these states is ignored, not kept for later
        // or used to tidy the stack.
        EXPECT_EQ(FrameworkInit::closeList.size(), 1u);

        // Each round starts the game anew, so the engine is shut down first and the shell, the
        // player state and the record of closed windows are cleared after it.
        engine_.shutdown();
        resetShell();
        GameBean::resetStatics();
        closed.clear();
    }
}

TEST_F(FrameworkInitTest, BackInALevelWithNoWindowDoesNothing) {
    // A level is not the lobby, so with an empty stack the press does not bring up the quit
    // question.
    startGame("Level 3");
    pressBack();
    EXPECT_FALSE(quitShown());
    EXPECT_EQ(activeScene(), "Level 3");
    EXPECT_TRUE(FrameworkInit::closeList.empty());
}

TEST_F(FrameworkInitTest, APanelSceneOnTopLeavesTheLobbyItsNameSoBackStillAsksToQuit) {
    // The panel scene puts its own entry on closeList while being built, and that entry's close
    // unloads the scene again. This is the whole path a back press takes through a panel that is a
    // scene of its own.
    engine_.scenes().registerBuilder("Setting", [this](eng::Scene& scene, int) {
        eng::Object* panel = scene.createObject("p_setting");
        FrameworkInit::closeList.emplace_back(panel, [this] {
            closed.push_back("Setting");
            LoadScene::unLoadSceneAsync("Setting");
        });
    });
    startGame();
    LoadScene::loadSceneAdd("Setting");
    frames(1);
    ASSERT_NE(engine_.scenes().find("Setting"), nullptr);
    // Adding a scene on top leaves sceneName at the lobby's "Level", which the final press relies
    // on to ask about quitting.
    EXPECT_EQ(LoadScene::sceneName, "Level");
    pressBack();
    EXPECT_EQ(closed, std::vector<std::string>{"Setting"});
    // The unloading is asynchronous, so a frame passes before the scene is looked for.
    frames(1);
    EXPECT_EQ(engine_.scenes().find("Setting"), nullptr);
    pressBack();
    EXPECT_TRUE(quitShown());
}

TEST_F(FrameworkInitTest, WithoutThePopUpServiceBackStillClosesWindows) {
    // A scene built empty has no pop-up service in it, so TipsControl::instance stays null and the
    // back key has to work without it.
    engine_.scenes().registerBuilder("Bare", [](eng::Scene&, int) {});
    startGame("Bare");
    ASSERT_EQ(TipsControl::instance, nullptr);
    openWindow("Shop");
    pressBack();
    EXPECT_EQ(closed, std::vector<std::string>{"Shop"});
}

// ---- leaving ----

TEST_F(FrameworkInitTest, LosingFocusStoresTheTimeOfLeaving) {
    startGame();
    // Time moves on after the start, so the stored text must be the moment of leaving and not that
    // of starting.
    clock_.advanceSeconds(90);
    engine_.sendAppFocus(false);
    EXPECT_EQ(store_.text("logOutTime"), clock_.now().toTickText());
    const std::string left = store_.text("logOutTime");
    // With another 30 seconds gone, a second save on return would give a different text and be
    // noticed.
    clock_.advanceSeconds(30);
    engine_.sendAppFocus(true);
    EXPECT_EQ(store_.text("logOutTime"), left) << "coming back stores nothing";
}

TEST_F(FrameworkInitTest, QuittingEndsTheLoopAndStoresTheTimeOfLeaving) {
    startGame();
    TipsControl::instance->showQuit();
    TipsControl::instance->click_yesQuit();
    EXPECT_TRUE(engine_.quitRequested());
    // Confirming merely requests the quit. The stored time matches the clock 600 seconds later, so
    // it is written at shutdown and not at the button press.
    clock_.advanceSeconds(600);
    engine_.shutdown(); // the app's end
    EXPECT_EQ(store_.text("logOutTime"), clock_.now().toTickText());
    EXPECT_EQ(FrameworkInit::instance, nullptr);
}

} // namespace
} // namespace game

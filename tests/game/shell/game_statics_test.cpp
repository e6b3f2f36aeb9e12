#include "game/shell/game_statics.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/level_ui/game_hud_control.h"
#include "game/screens/tips_control.h"
#include "game/shell/framework_init.h"

namespace game {
namespace {

// The tests of this suite run in order: the first leaves statics of several classes set,
// the second must find them at their start values. The pop-up service lives for the
// whole suite, so its instance is not cleared by its own destruction in between.
class GameStaticsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine_ = std::make_unique<eng::Engine>();
        engine_->log().setConsole(nullptr);
    }
    static void TearDownTestSuite() { engine_.reset(); }

    static inline std::unique_ptr<eng::Engine> engine_;
};

TEST_F(GameStaticsTest, AFirstTestLeavesStaticsOfSeveralClassesSet) {
    TipsControl* tips = engine_->createObject("Tips")->addComponent<TipsControl>();
    GameHUDControl::isGamePause = true;
    FrameworkInit::closeList.emplace_back(nullptr, [] {});

    EXPECT_EQ(TipsControl::instance, tips);
    EXPECT_TRUE(GameHUDControl::isGamePause);
    EXPECT_EQ(FrameworkInit::closeList.size(), 1u);
}

TEST_F(GameStaticsTest, TheNextTestFindsThemAtTheirStartValues) {
    EXPECT_EQ(TipsControl::instance, nullptr);
    EXPECT_FALSE(GameHUDControl::isGamePause);
    EXPECT_TRUE(FrameworkInit::closeList.empty());
}

TEST(GameStatics, ResetPutsEachClassBackMidTest) {
    GameHUDControl::isGamePause = true;
    GameHUDControl::chapterIndex = 4;
    FrameworkInit::isDebug = !FrameworkInit::isDebug;
    FrameworkInit::closeList.emplace_back(nullptr, [] {});

    resetGameStatics();

    EXPECT_FALSE(GameHUDControl::isGamePause);
    EXPECT_EQ(GameHUDControl::chapterIndex, 0);
    EXPECT_EQ(FrameworkInit::isDebug, kDesktopBuild.isDebug);
    EXPECT_TRUE(FrameworkInit::closeList.empty());
}

} // namespace
} // namespace game

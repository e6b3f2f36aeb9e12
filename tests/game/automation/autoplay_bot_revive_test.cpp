// The bot's answer to the revive offer: by default it declines and the level ends; told to
// revive it watches the video once, the chains go back and the level goes on.
#include "game/automation/autoplay_bot.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/headless_runner.h"
#include "game/automation/level_report.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/turret/control_of_pl.h"
#include "tests/game/automation/bot_level_fixture.h"
#include "tests/game/platform/sdk_test_support.h"

namespace game {
namespace {

struct ReviveCase {
    const char* name;
    AutoplayBot::ReviveChoice choice;
    bool videoReady;
    int revives;      // revives granted
    bool levelGoesOn; // revived: play resumes
};

class BotReviveTest : public testing::TestWithParam<ReviveCase> {
protected:
    void TearDown() override {
        sdk_.reset();
    }
    eng::Engine engine;
    std::optional<test::SdkSetup> sdk_;
};

TEST_P(BotReviveTest, AnswersTheReviveOfferAsTold) {
    const ReviveCase& c = GetParam();
    test::loadStraightLevel(engine, test::shortTwoColourLevel());
    sdk_.emplace(engine);
    sdk_->sdk->videoReady = c.videoReady;
    sdk_->sdk->finishesPerVideo = 1; // the video is watched to its end
    ControlOfPl* turret = levelTurret(engine);
    GameHUDControl* hud = GameHUDControl::instance;
    ASSERT_NE(turret, nullptr);
    ASSERT_NE(hud, nullptr);
    eng::HeadlessRunner runner(engine);
    runner.runFrames(30);

    hud->showReborn(); // the chain has reached the hole
    ASSERT_TRUE(hud->p_moveBack->activeSelf());
    AutoplayBot bot(engine, c.choice);
    for (int frame = 0; frame < 120; ++frame) {
        bot.beforeFrame();
        runner.runFrames(1);
    }
    EXPECT_FALSE(hud->p_moveBack->activeSelf()) << "the offer is answered";
    EXPECT_EQ(hud->endBackNum, c.revives);
    EXPECT_EQ(bot.revivesAsked(), c.revives);
    int videos = 0;
    for (const test::SdkCall& call : sdk_->sdk->calls) videos += call.method == "ShowVideo";
    EXPECT_EQ(videos, c.revives);
    if (!c.levelGoesOn) return; // declined: the lose follows once the chain is in the hole
    for (int frame = 0; frame < 600; ++frame) runner.runFrames(1);
    EXPECT_FALSE(hud->p_lose->activeSelf());
    EXPECT_FALSE(GameHUDControl::isGamePause) << "the chains went back and play resumed";
}

// Before the HUD has started its panels have not been put away yet: that is no offer.
TEST_P(BotReviveTest, SeesNoOfferBeforeTheLevelsFirstFrame) {
    const ReviveCase& c = GetParam();
    test::loadStraightLevel(engine);
    sdk_.emplace(engine);
    AutoplayBot bot(engine, c.choice);
    bot.beforeFrame();
    eng::HeadlessRunner(engine).runFrames(1);
    EXPECT_EQ(bot.revivesAsked(), 0);
    EXPECT_EQ(GameHUDControl::instance->endBackNum, 0);
    ControlOfPl* turret = levelTurret(engine);
    ASSERT_NE(turret, nullptr);
    EXPECT_NE(turret->Player_off, 1) << "not locked as after a declined offer";
    for (const test::SdkCall& call : sdk_->sdk->calls) EXPECT_NE(call.method, "ShowVideo");
}

INSTANTIATE_TEST_SUITE_P(Cases, BotReviveTest,
                         testing::Values(ReviveCase{"DeclineByDefault", AutoplayBot::ReviveChoice::decline, true, 0, false},
                                         ReviveCase{"ReviveByVideo", AutoplayBot::ReviveChoice::revive, true, 1, true},
                                         ReviveCase{"ReviveWithoutAVideoDeclines", AutoplayBot::ReviveChoice::revive, false,
                                                    0, false}),
                         [](const testing::TestParamInfo<ReviveCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace game

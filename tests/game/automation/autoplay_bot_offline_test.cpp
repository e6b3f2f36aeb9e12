// A level opened after a long time away starts under the welcome-back offer: the report
// lists it among the windows, and the bot takes the gold so play can begin.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/headless_runner.h"
#include "game/automation/autoplay_bot.h"
#include "game/automation/screens_report.h"
#include "game/data/game_bean.h"
#include "game/screens/tips_control.h"
#include "tests/game/automation/bot_level_fixture.h"

namespace game {
namespace {

using namespace std::chrono_literals;

bool listsWindow(eng::Engine& engine, const char* name) {
    nlohmann::ordered_json report;
    addScreensReport(engine, report);
    const auto& windows = report["windows"];
    return std::find(windows.begin(), windows.end(), name) != windows.end();
}

TEST(BotOfflineTest, TheWelcomeBackOfferIsReportedAndTheBotTakesItsGold) {
    eng::Engine engine;
    test::loadStraightLevel(engine);
    eng::HeadlessRunner runner(engine);
    runner.runFrames(2);
    TipsControl* tips = TipsControl::instance;
    ASSERT_NE(tips, nullptr);
    const int goldBefore = GameBean::playerGolds;
    tips->showOffline(180, 10h);
    EXPECT_TRUE(listsWindow(engine, "p_offlineEarnings")) << "the offer covers the level";

    AutoplayBot bot(engine, AutoplayBot::ReviveChoice::decline);
    for (int frame = 0; frame < 10; ++frame) {
        bot.beforeFrame();
        runner.runFrames(1);
    }
    EXPECT_FALSE(tips->isOfflineShown());
    EXPECT_FALSE(listsWindow(engine, "p_offlineEarnings"));
    EXPECT_EQ(GameBean::playerGolds, goldBefore + 180 * tips->minutesEarnings);
}

} // namespace
} // namespace game

// The bot's props: once a line's head is close to the hole it fires an in-level prop the
// player holds (time back first, then the colour removal, then a bomb), and none otherwise
// (nor where the level hides the buttons).
#include "game/automation/autoplay_bot.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/headless_runner.h"
#include "game/automation/level_report.h"
#include "game/chain/ball_control.h"
#include "game/chain/curve_creator.h"
#include "game/chain/main_start.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/turret/control_of_pl.h"
#include "tests/game/automation/bot_level_fixture.h"

namespace game {
namespace {

struct BotPropCase {
    const char* name;
    std::array<int, 3> held; // time back, bomb, colour removal
    float headAlong;         // the head ball's share of its track
    int fired;               // button index fired, -1 none
    bool buttonsShown = true;
};

class BotPropTest : public testing::TestWithParam<BotPropCase> {
protected:
    eng::Engine engine;
};

TEST_P(BotPropTest, FiresAHeldPropWhenALineIsCloseToTheHole) {
    const BotPropCase& c = GetParam();
    test::loadStraightLevel(engine, test::shortTwoColourLevel());
    ControlOfPl* turret = levelTurret(engine);
    ASSERT_NE(turret, nullptr);
    MainStart& line = *turret->SetOfLines.front();
    eng::HeadlessRunner runner(engine);
    auto ready = [&] { return turret->EndOfStartSpeed > 0 && turret->CanThrow == eng::Vec3{}; };
    for (int frame = 0; frame < 1200 && !ready(); ++frame) runner.runFrames(1);
    ASSERT_TRUE(ready()) << "the start rush ends";
    ASSERT_FALSE(line.GeneratedBalls.empty());

    for (int b = 0; b < 3; ++b) GameBean::playerProp[size_t(3 + b)] = c.held[size_t(b)];
    BallControl& head = *line.GeneratedBalls.front();
    const float samples = float(line.track()->SetOfPoints.size() - 1);
    head.c = int(c.headAlong * samples);
    head.t = 0.f;

    if (!c.buttonsShown) GameHUDControl::instance->view_skills->setActive(false);
    AutoplayBot bot(engine);
    bot.beforeFrame();
    EXPECT_EQ(bot.props(), c.fired >= 0 ? 1 : 0);
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE("button " + std::to_string(b));
        EXPECT_EQ(GameBean::playerProp[size_t(3 + b)], c.held[size_t(b)] - (b == c.fired ? 1 : 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BotPropTest,
                         testing::Values(BotPropCase{"TimeBackFirst", {1, 1, 1}, 0.9f, 0},
                                         BotPropCase{"ThenColourRemoval", {0, 1, 1}, 0.9f, 2},
                                         BotPropCase{"ThenBomb", {0, 1, 0}, 0.9f, 1},
                                         BotPropCase{"NoneHeld", {0, 0, 0}, 0.9f, -1},
                                         BotPropCase{"LineFarFromTheHole", {1, 1, 1}, 0.3f, -1},
                                         BotPropCase{"ButtonsHidden", {1, 1, 1}, 0.9f, -1, false}),
                         [](const testing::TestParamInfo<BotPropCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace game

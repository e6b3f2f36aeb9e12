// The rating prompt after a win: asked on the fifth level's first win and when the count
// of first wins left reaches nothing, never on a level won before.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/screens/tips_control.h"
#include "game/shell/framework_init.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"
#include "tests/game/level_ui/level_hud_fixture.h"

namespace game {
namespace {

struct RatePromptCase {
    const char* name;
    int levelID;     // index of the level won
    int storedStars; // its stars before this win
    int countBefore; // rate_playLevelCount before the win
    int countAfter;
    bool asked;
};

class HudRatePromptTest : public test::LevelHudFixture, public testing::WithParamInterface<RatePromptCase> {
protected:
    void SetUp() override {
        start();
        FrameworkInit::isShowRate = true;
        makeTurret();
        makeBareHud();
        hud->p_win = engine_.createObject("Win Panel");
        tips = engine_.createObject("Tips")->addComponent<TipsControl>();
        tips->p_rate = engine_.createObject("p_rate", &tips->object());
        tips->p_rate->setActive(false);
    }
    TipsControl* tips = nullptr;
};

TEST_P(HudRatePromptTest, AWinAsksForARatingOnlyWhenTheCountersSay) {
    const RatePromptCase& c = GetParam();
    GameBean::currentLevelID = c.levelID;
    hud->_currentLevelID = c.levelID;
    GameBean::levelBeanList[size_t(c.levelID)].levelStar = c.storedStars;
    GameBean::rate_playLevelCount = c.countBefore;
    hud->currLevelStar = 2;
    hud->showWin();
    EXPECT_EQ(GameBean::rate_playLevelCount, c.countAfter);
    EXPECT_EQ(tips->p_rate->activeSelf(), c.asked);
}

INSTANTIATE_TEST_SUITE_P(Wins, HudRatePromptTest,
                         testing::Values(RatePromptCase{"FifthLevelFirstWin", 4, 0, -1, -2, true},
                                         RatePromptCase{"CountReachesNothing", 7, 0, 1, 0, true},
                                         RatePromptCase{"CountStillRunning", 7, 0, 3, 2, false},
                                         RatePromptCase{"LevelWonBefore", 4, 2, 1, 1, false},
                                         RatePromptCase{"SecondLevelFirstWin", 1, 0, -1, -2, false}),
                         [](const testing::TestParamInfo<RatePromptCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace game

// The revive offer on the HUD's layout: one revive button (the video when there is one,
// else gold at a price that rises by step), the decline button after a while, the gold
// revive charging and storing its price or, short of gold, a notice with the offer kept;
// and the debug build's button that wins at once.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/headless_runner.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/level_ui/game_hud_control.h"
#include "game/platform/ad_platform.h"
#include "game/scenes/level_hud.h"
#include "game/shell/framework_init.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"
#include "tests/game/level_ui/level_hud_fixture.h"
#include "tests/game/platform/sdk_test_support.h"

namespace game {
namespace {

// The built HUD of a first level with an ad platform whose video can be switched on and off. Tests
// set the conditions first and then call showReborn, because the choice of button and the price
// are made when the offer opens.
class HudReviveTest : public test::LevelHudFixture {
protected:
    void SetUp() override {
        start();
        makeTurret();
        turret->_levelData = GameData::instance().levelData.front();
        makeBuiltHud();
        frames(1);
        // Starts the tests with no open windows left over from building the HUD.
        FrameworkInit::closeList.clear();
    }
    // Reads the gold from the save, not from memory. The -1 means that no whole number was stored,
    // which no amount expected here can be mistaken for.
    int storedGold() const {
        auto it = store_.values.find("playerGolds");
        return it != store_.values.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : -1;
    }

    // As a member it is built before SetUp runs, so the platform is in place by the time the HUD
    // is made.
    test::SdkSetup sdk_{engine_};
};

TEST_F(HudReviveTest, TheOfferShowsTheVideoWhenThereIsOneElseTheGoldAndDeclineAfterAWhile) {
    // Both rounds use one HUD. The second offer opens because declining the first does not use up
    // the level's revive.
    for (const bool video : {true, false}) {
        SCOPED_TRACE(video ? "a video" : "no video");
        sdk_.sdk->videoReady = video;
        hud->showReborn();
        EXPECT_TRUE(hud->p_moveBack->activeSelf());
        EXPECT_EQ(hud->b_freeRevive->activeSelf(), video);
        EXPECT_EQ(hud->b_goldRevive->activeSelf(), !video);
        EXPECT_FALSE(hud->b_closeRevive->activeSelf());
        // 130 frames, a little over two seconds at 60 a second, to leave room for the delay of the
        // decline button.
        frames(2 * 60 + 10);
        EXPECT_TRUE(hud->b_closeRevive->activeSelf()) << "the decline button follows the panel";
        EXPECT_TRUE(GameHUDControl::isGamePause);
        hud->click_cancelMoveBack();
    }
}

struct GoldCase {
    int goldReviveNum;
    int golds;
    // The price of the step, 100 for step 0 and 100 more for each step after it, up to 300 at step
    // 2.
    int price;
    bool revived;
};
std::ostream& operator<<(std::ostream& out, const GoldCase& c) {
    return out << "step " << c.goldReviveNum << " with " << c.golds << " gold";
}

class HudGoldReviveTest : public HudReviveTest, public testing::WithParamInterface<GoldCase> {};

TEST_P(HudGoldReviveTest, TheGoldReviveChargesItsStepsPriceOrKeepsTheOfferWithANotice) {
    const GoldCase& c = GetParam();
    test::NoticeBoard notices{engine_};
    sdk_.sdk->videoReady = false;
    GameBean::playerGolds = c.golds;
    // The step must be set before the offer opens, since showReborn works out the price and writes
    // it on the button.
    hud->goldReviveNum = c.goldReviveNum;
    hud->showReborn();
    EXPECT_EQ(hud->curRevivePrice, c.price);
    EXPECT_EQ(hud->t_revivePrice->text, std::to_string(c.price));
    // Drops the calls made while the offer opened, so the list compared below holds what the click
    // sent.
    sdk_.sdk->calls.clear();

    hud->click_revive(false);
    EXPECT_EQ(hud->endBackNum, c.revived ? 1 : 0);
    EXPECT_EQ(hud->p_moveBack->activeSelf(), !c.revived);
    // 150 gold at step 0 leaves 50. With 250 at step 2 the price of 300 is out of reach, so the
    // 250 stay whole.
    const int left = c.revived ? c.golds - c.price : c.golds;
    EXPECT_EQ(GameBean::playerGolds, left);
    EXPECT_EQ(notices.shown().size(), c.revived ? 0u : 1u);
    const std::vector<test::SdkCall> sent =
        c.revived ? std::vector<test::SdkCall>{test::vornCall("FirebaseTrackResEvent", {std::string("CostGoldRevive"), std::to_string(c.price)})}
                  : std::vector<test::SdkCall>{};
    // The whole list is compared, so a refused revive must send nothing and a paid one must report
    // its price exactly once.
    EXPECT_EQ(sdk_.sdk->calls, sent);
    if (c.revived) {
        EXPECT_EQ(storedGold(), left) << "the price paid is stored";
    }
}

// Exactly 300 gold at step 2 is enough and leaves 0, while 99 at step 0 is one short and gets the
// notice.
INSTANTIATE_TEST_SUITE_P(Steps, HudGoldReviveTest,
                         testing::Values(GoldCase{0, 150, 100, true}, GoldCase{1, 500, 200, true},
                                         GoldCase{2, 300, 300, true}, GoldCase{0, 99, 100, false},
                                         GoldCase{2, 250, 300, false}));

TEST_F(HudReviveTest, ASecondEndInOneLevelOffersNoRevive) {
    // The value a paid revive leaves behind, as the gold test above shows.
    hud->endBackNum = 1;
    hud->showReborn();
    EXPECT_FALSE(hud->p_moveBack->activeSelf());
    EXPECT_FALSE(GameHUDControl::isGamePause) << "the level goes on to its end";
}

struct DebugWinCase {
    int mode;
    int stars;
};

class HudDebugWinTest : public HudReviveTest, public testing::WithParamInterface<DebugWinCase> {};

// The mode decides both the full star count, 3 for a chapter level or 5 for an endless run, and
// which panel opens.
TEST_P(HudDebugWinTest, TheDebugButtonWinsAtOnceWithEveryStar) {
    GameBean::selectGameMode = GetParam().mode;
    hud->debug_toWin();
    EXPECT_EQ(hud->currLevelStar, GetParam().stars);
    EXPECT_TRUE((GetParam().mode == 1 ? hud->p_winEndless : hud->p_win)->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Modes, HudDebugWinTest, testing::Values(DebugWinCase{0, 3}, DebugWinCase{1, 5}));

TEST_F(HudReviveTest, TheDebugButtonShowsOnlyInADebugBuild) {
    for (const bool debug : {true, false}) {
        // The flag is set before the new HUD is built and run for a frame, as the button's
        // visibility is settled then. Each round therefore needs a HUD of its own.
        FrameworkInit::isDebug = debug;
        GameHUDControl* level = engine_.createObject("Another HUD")->addComponent<GameHUDControl>();
        buildLevelHud(*level);
        frames(1);
        // The button exists in either build and is just hidden outside a debug one.
        ASSERT_TRUE(level->b_toWin);
        EXPECT_EQ(level->b_toWin->activeSelf(), debug);
    }
}

} // namespace
} // namespace game

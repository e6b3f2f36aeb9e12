// The HUD's props: pre-level props spent once as the level starts and stored, the prop
// buttons spending a prop and applying it when the effect ends, and the purchase panel
// charging gold once and granting the props once, both stored in one save.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/level_ui/game_hud_control.h"
#include "game/level_ui/guide_manange.h"
#include "game/screens/tips_control.h"
#include "game/shell/framework_init.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"
#include "tests/game/level_ui/level_hud_fixture.h"
#include "tests/common/case_name.h"

namespace game {
namespace {

using ::test::CaseName;

class HudPropsTest : public test::LevelHudFixture {
protected:
    void SetUp() override {
        start();
        // A finished tutorial is needed here, since the prop buttons ignore presses during an
        // early tutorial step.
        GuideManange::guideIndex = GuideManange::kGuideDone;
        makeTurret();
        props->InStart = false;
        makeBareHud();
        // The bare HUD gets just the objects these tests look at. The panel starts hidden, so
        // finding it active later proves that a press opened it.
        hud->p_buyProp = engine_.createObject("Buy Prop Panel");
        hud->p_buyProp->setActive(false);
        hud->t_buyPropPrice = engine_.createObject("Price")->addComponent<eng::Text>("", 30.f, eng::kWhite);
        // Slot b of these arrays belongs to playerProp[b + 3]: the first three props are the
        // pre-level ones, and the buttons spend those from index 3 on.
        for (size_t b = 0; b < hud->t_propNum.size(); ++b) {
            hud->t_propNum[b] = engine_.createObject("Count")->addComponent<eng::Text>("", 30.f, eng::kWhite);
            hud->i_addProp[b] = engine_.createObject("Add");
        }
        turret->Player_off = 0;
    }
    // Notices the pop-up service shows now.
    int notices() const {
        int n = 0;
        // Without a pop-up service the count is zero, so a test that expects notices has to create
        // the service first.
        if (TipsControl* tips = TipsControl::instance) {
            for (const eng::Object* child : tips->object().children()) n += child->name == "i_tips" && child->activeSelf();
        }
        return n;
    }
    // Reads the store directly rather than the player state, so a value changed only in memory is
    // not mistaken for a saved one. It gives -1 when the key is absent or holds something other
    // than an int.
    int storedInt(const std::string& key) const {
        auto it = store_.values.find(key);
        return it != store_.values.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : -1;
    }
};

// ---- pre-level props ----

struct PreLevelCase {
    const char* name;
    std::array<bool, 3> taken;
    std::array<int, 3> before;
    std::array<int, 3> after;
};

class PreLevelPropsTest : public HudPropsTest, public testing::WithParamInterface<PreLevelCase> {};

// Sets the owned counts and the selection before the HUD's first frame, because the selection is
// spent as the HUD starts. The further frames would reveal a second spending.
TEST_P(PreLevelPropsTest, TakenPropsAreSpentOnceWhenTheLevelStartsAndStored) {
    const PreLevelCase& c = GetParam();
    for (size_t i = 0; i < 3; ++i) GameBean::playerProp[i] = c.before[i];
    GameHUDControl::prop_select = c.taken;
    // Forgets the commits made while setting up, so that only those of the level start are
    // counted.
    store_.clearCommits();
    frames(3); // the HUD starts once, then plays on
    size_t propCommits = 0;
    // Counting one key is enough because the props are stored together: playerProp0 is expected in
    // the commit even when only prop 1 was taken.
    for (const auto& commit : store_.commits) propCommits += commit.count("playerProp0");
    const bool anyTaken = c.taken[0] || c.taken[1] || c.taken[2];
    EXPECT_EQ(propCommits, anyTaken ? 1u : 0u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("prop " + std::to_string(i));
        EXPECT_EQ(GameBean::playerProp[i], c.after[i]);
        // With nothing taken no commit is expected, so there is no stored value to compare.
        if (anyTaken) {
            EXPECT_EQ(storedInt("playerProp" + std::to_string(i)), c.after[i]);
        }
    }
}

// A prop taken while none is owned stays at 0 instead of dropping to -1, as the tutorial case
// shows, but that level start still makes its one commit.
INSTANTIATE_TEST_SUITE_P(Cases, PreLevelPropsTest,
                         testing::Values(PreLevelCase{"AllThreeWithOneEach", {true, true, true}, {1, 1, 1}, {0, 0, 0}},
                                         PreLevelCase{"OneOfThree", {false, true, false}, {2, 2, 2}, {2, 1, 2}},
                                         PreLevelCase{"TakenInTheTutorialWithNone", {true, false, false}, {0, 3, 0}, {0, 3, 0}},
                                         PreLevelCase{"NoneTaken", {false, false, false}, {4, 4, 4}, {4, 4, 4}}),
                         CaseName());

// ---- prop buttons ----

TEST_F(HudPropsTest, AButtonSpendsOnePropStoresItAndTheEffectActs) {
    // Prop 3 belongs to the first button, so its count appears in t_propNum[0]: 2 before the
    // press, 1 after it in memory, in the store and on the label.
    GameBean::playerProp[3] = 2;
    store_.clearCommits();
    hud->click_timeBack();
    EXPECT_EQ(GameBean::playerProp[3], 1);
    EXPECT_EQ(storedInt("playerProp3"), 1);
    EXPECT_EQ(hud->t_propNum[0]->text, "1");
    // Without an effect animation the prop acts at once and the level goes on.
    EXPECT_TRUE(props->Back_move);
    EXPECT_FALSE(hud->isPlayAnimation);
    EXPECT_FALSE(GameHUDControl::isGamePause);
}

struct DeadButtonCase {
    const char* name;
    int guideIndex;
    int playerOff;
    bool playing;
};

class DeadButtonTest : public HudPropsTest, public testing::WithParamInterface<DeadButtonCase> {};

// Each case breaks one condition and leaves the others as a working button needs them, so a
// failure points at a single check.
TEST_P(DeadButtonTest, TheButtonDoesNothing) {
    const DeadButtonCase& c = GetParam();
    GuideManange::guideIndex = c.guideIndex;
    turret->Player_off = c.playerOff;
    hud->isPlayAnimation = c.playing;
    // One bomb is owned, so the press cannot be ignored merely for lack of a prop, and an unwanted
    // spend would show as 0.
    GameBean::playerProp[4] = 1;
    hud->click_Bomb();
    EXPECT_EQ(GameBean::playerProp[4], 1);
    EXPECT_FALSE(props->Bomb_ball);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeadButtonTest,
                         testing::Values(DeadButtonCase{"EarlyTutorialStep", 7, 0, false},
                                         DeadButtonCase{"LevelEnding", GuideManange::kGuideDone, -1, false},
                                         DeadButtonCase{"EffectPlaying", GuideManange::kGuideDone, 0, true}),
                         CaseName());

// ---- purchase with gold ----

TEST_F(HudPropsTest, ARunOutButtonOpensThePurchasePanelAndPausesTheLevel) {
    // Owning none turns the press into an offer to buy. Prop 5 is remembered in tempPropID and
    // priced from entry 2 of the pack prices, that is 5 - 3.
    GameBean::playerProp[5] = 0;
    hud->click_DestroySameColorBall();
    EXPECT_TRUE(hud->p_buyProp->activeSelf());
    EXPECT_EQ(hud->tempPropID, 5);
    EXPECT_EQ(hud->t_buyPropPrice->text, std::to_string(GameHUDControl::kPropPackGold[2]));
    EXPECT_TRUE(GameHUDControl::isGamePause);
    hud->click_closeBuyProp();
    EXPECT_FALSE(hud->p_buyProp->activeSelf());
    EXPECT_FALSE(GameHUDControl::isGamePause);
}

TEST_F(HudPropsTest, TheBackKeyClosesThePurchasePanelAndResumesTheLevel) {
    // The list of closable windows is static, so it is emptied first; its last entry is then the
    // one the button press added.
    FrameworkInit::closeList.clear();
    GameBean::playerProp[4] = 0;
    hud->click_Bomb();
    ASSERT_FALSE(FrameworkInit::closeList.empty());
    EXPECT_EQ(FrameworkInit::closeList.back().obj.get(), hud->p_buyProp.get());
    // Runs the entry's close action directly, in place of a real key press, and expects the same
    // result as the panel's own close button: hidden and no longer paused.
    FrameworkInit::closeList.back().closeWindow();
    EXPECT_FALSE(hud->p_buyProp->activeSelf());
    EXPECT_FALSE(GameHUDControl::isGamePause);
}

struct PurchaseCase {
    const char* name;
    int gold;
    int goldAfter;
    int propsAfter;
};

class PurchaseTest : public HudPropsTest, public testing::WithParamInterface<PurchaseCase> {};

// Covers both a refused and a completed purchase. Equal gold before and after marks the refused
// one, which ends early because it must leave the store untouched and the panel open.
TEST_P(PurchaseTest, BuyingChargesOnceGrantsOnceAndStoresBothTogether) {
    const PurchaseCase& c = GetParam();
    TipsControl::create(engine_);
    ASSERT_NE(TipsControl::instance, nullptr);
    GameBean::playerGolds = c.gold;
    // With none owned, the press below opens the panel and selects prop 3 for buyProp.
    GameBean::playerProp[3] = 0;
    hud->click_timeBack();
    ASSERT_TRUE(hud->p_buyProp->activeSelf());
    // Cleared after the panel opens, so the single commit expected later can only come from the
    // purchase.
    store_.clearCommits();
    hud->buyProp();
    hud->buyProp(); // a second press while the panel closes buys nothing more
    EXPECT_EQ(GameBean::playerGolds, c.goldAfter);
    EXPECT_EQ(GameBean::playerProp[3], c.propsAfter);
    EXPECT_EQ(notices(), c.gold == c.goldAfter ? 2 : 0) << "each press short of gold says so";
    if (c.gold == c.goldAfter) {
        EXPECT_TRUE(store_.commits.empty()) << "nothing is taken";
        EXPECT_TRUE(hud->p_buyProp->activeSelf()) << "the panel stays open";
        return;
    }
    ASSERT_EQ(store_.commits.size(), 1u);
    // Both keys must be in the same commit; stored apart, a stop between the two could take the
    // gold without giving the props.
    EXPECT_TRUE(store_.commits[0].count("playerGolds"));
    EXPECT_TRUE(store_.commits[0].count("playerProp3"));
    EXPECT_EQ(storedInt("playerGolds"), c.goldAfter);
    EXPECT_EQ(storedInt("playerProp3"), c.propsAfter);
    EXPECT_EQ(hud->t_propNum[0]->text, std::to_string(c.propsAfter));
    EXPECT_FALSE(hud->p_buyProp->activeSelf());
    EXPECT_TRUE(GameHUDControl::isGamePause) << "the level resumes a moment later";
    // Turns the closing delay into frames at 60 a second and adds five to spare, so that rounding
    // down cannot end the wait too early.
    frames(int(GameHUDControl::kBuyPropCloseSeconds * 60.0) + 5);
    EXPECT_FALSE(GameHUDControl::isGamePause);
}

// The cases sit around the price: one gold short buys nothing, the exact price leaves 0, and 1000
// leaves the difference.
INSTANTIATE_TEST_SUITE_P(Cases, PurchaseTest,
                         testing::Values(PurchaseCase{"ShortOfGold", GameHUDControl::kPropPackGold[0] - 1,
                                                      GameHUDControl::kPropPackGold[0] - 1, 0},
                                         PurchaseCase{"ExactPrice", GameHUDControl::kPropPackGold[0], 0,
                                                      GameHUDControl::kPropPackCount},
                                         PurchaseCase{"Plenty", 1000, 1000 - GameHUDControl::kPropPackGold[0],
                                                      GameHUDControl::kPropPackCount}),
                         CaseName());

} // namespace
} // namespace game

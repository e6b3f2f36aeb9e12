// The level information panel: its level and stars, the prop slots (taken into the level
// and spent once by it, cleared by every opening, bought when short), the random-prop
// video, a level beyond the table, and the back key closing information, then the
// selection, then asking to quit.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/data/game_data.h"
#include "game/level_ui/game_hud_control.h"
#include "game/platform/platform_names.h"
#include "game/screens/buy_prop_panel.h"
#include "game/screens/select_prop_control.h"
#include "tests/game/screens/select_screens_fixture.h"

namespace game {
namespace {

// Starts each test in the lobby and opens the panel over it. Choices live in the static
// GameHUDControl::prop_select and stocks in GameBean, so tests check both these and the slot's own
// marks.
class LevelInforTest : public test::SelectScreensFixture {
protected:
    void SetUp() override { startInLobby(); }

    eng::Object* slot(LevelInforControl& infor, int propID) { return &infor.props[size_t(propID)]->object(); }
    // An empty reference counts as closed, so this may be asked before there is a panel.
    bool isOpen(const eng::Ref<BuyPropPanel>& panel) { return panel && panel->object().activeInHierarchy(); }
};

TEST_F(LevelInforTest, ShowsTheLevelsNumberAndStarsWon) {
    // Index 6 is shown to the player, and sent to tracking, as level 7.
    GameBean::levelBeanList[6].levelStar = 2;
    LevelInforControl* infor = openInformation(6);
    ASSERT_NE(infor, nullptr);
    EXPECT_EQ(infor->t_levelInfor->text, "Level 7");
    int lit = 0;
    for (const auto& star : infor->starsList) lit += star->activeSelf() ? 1 : 0;
    EXPECT_EQ(lit, 2);
    EXPECT_FALSE(infor->i_maskEvent->activeSelf());
    EXPECT_TRUE(sent("FirebaseTrackLevelEvent", "ChooseGamelevel_N", "7"));
    // Pointers to the references are listed so that the loop reads the panel's own members and
    // makes no copies.
    for (const eng::Ref<eng::Object>* anchor : {&infor->guide_view_prop, &infor->guide_prop_1, &infor->guide_prop_2,
                                                &infor->guide_prop_3, &infor->guide_start}) {
        EXPECT_NE(anchor->get(), nullptr) << "the tutorial's anchors are there";
    }
}

TEST_F(LevelInforTest, ALevelBeyondTheTableShowsTheLastLevel) {
    const int count = static_cast<int>(GameData::instance().levelData.size());
    LevelInforControl* infor = openInformation(count + 500);
    ASSERT_NE(infor, nullptr);
    // An index past the end is pulled back to the last valid one, count - 1, which the panel then
    // writes as number count. The play button must use the corrected index as well, or it would
    // ask for a level that does not exist.
    EXPECT_EQ(GameBean::currentLevelID, count - 1);
    EXPECT_EQ(infor->t_levelInfor->text, "Level " + std::to_string(count));
    press(engine_.find("b_play"));
    frames(1);
    EXPECT_EQ(LoadScene::sceneName, "Level " + std::to_string(count));
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(LevelInforTest, ASlotTakesItsPropIntoTheLevelAndOpeningAgainClearsTheChoice) {
    GameBean::playerProp[0] = 2;
    GameBean::playerProp[2] = 1;
    LevelInforControl* infor = openInformation(0);
    EXPECT_EQ(infor->props[0]->t_num->text, "2");
    EXPECT_FALSE(infor->props[0]->i_add->activeSelf());
    EXPECT_TRUE(infor->props[1]->i_add->activeSelf()) << "none owned: the pack's mark and price";
    press(slot(*infor, 0));
    press(slot(*infor, 2));
    // The inner parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(GameHUDControl::prop_select, (std::array<bool, 3>{true, false, true}));
    EXPECT_TRUE(infor->props[0]->i_select->activeSelf());
    // A second press on the same slot takes the choice back and leaves the other slot's choice
    // alone.
    press(slot(*infor, 2));
    EXPECT_EQ(GameHUDControl::prop_select, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(GameBean::playerProp[0], 2) << "taking a prop does not spend it";

    infor->click_closeLevelInfor();
    // Closing takes some frames. The scene must be gone before the panel is opened again, so that
    // the cleared choice comes from a new opening.
    frames(30);
    ASSERT_FALSE(loaded("LevelInfor"));
    infor = openInformation(0);
    EXPECT_EQ(GameHUDControl::prop_select, (std::array<bool, 3>{false, false, false}));
    EXPECT_FALSE(infor->props[0]->i_select->activeSelf());
}

TEST_F(LevelInforTest, PlayStartsTheLevelThroughTheLoadingScreenOnce) {
    LevelInforControl* infor = openInformation(4);
    // Set to another mode on purpose, so that the 0 found later proves the play button resets it.
    GameBean::selectGameMode = 1;
    press(engine_.find("b_play"));
    // Pressed again before any frame has run, so the guard must already be set within the first
    // press. Otherwise the level would be entered, and tracked, twice.
    press(engine_.find("b_play"));
    EXPECT_TRUE(infor->isClickPlay);
    EXPECT_TRUE(infor->i_maskEvent->activeSelf()) << "the mask takes every later touch";
    frames(1);
    EXPECT_EQ(LoadScene::sceneName, "Level 5");
    EXPECT_EQ(GameBean::selectGameMode, 0);
    int entered = 0;
    // Matches the method and the event name only and leaves the level out, so a second entry under
    // another number would be counted too.
    for (const test::SdkCall& call : sdk->calls) entered += call.method == "FirebaseTrackLevelEvent" && call.args[0] == eng::NativeArg(std::string("EnterGamelevel_N"));
    EXPECT_EQ(entered, 1);
}

TEST_F(LevelInforTest, ASlotWithNoneLeftBuysAPackAndEndsSelectedWithThePanelOpen) {
    GameBean::playerProp[1] = 0;
    // Enough gold for one pack; the price is then taken from BuyPropPanel::price, so the test does
    // not depend on its exact value.
    GameBean::playerGolds = 500;
    LevelInforControl* infor = openInformation(0);
    press(slot(*infor, 1));
    frames(20);
    ASSERT_TRUE(isOpen(infor->buyPropPanel));
    EXPECT_EQ(FrameworkInit::closeList.back().obj.get(), &infor->buyPropPanel->object()) << "the back key closes it first";
    EXPECT_EQ(infor->buyPropPanel->t_propPrice->text, std::to_string(BuyPropPanel::price(1)));
    // Pressing an empty slot only opens the offer. The slot becomes selected through the purchase
    // further down.
    EXPECT_FALSE(GameHUDControl::prop_select[1]);

    press(engine_.find("b_buyProp"));
    // A pack holds three, added to a stock of none.
    EXPECT_EQ(GameBean::playerProp[1], 3);
    EXPECT_EQ(GameBean::playerGolds, 500 - BuyPropPanel::price(1));
    EXPECT_EQ(infor->props[1]->t_num->text, "3");
    EXPECT_TRUE(GameHUDControl::prop_select[1]);
    EXPECT_TRUE(infor->props[1]->i_select->activeSelf());
    EXPECT_FALSE(infor->props[1]->i_add->activeSelf());
    frames(20);
    EXPECT_TRUE(isOpen(infor->buyPropPanel)) << "outside a level the panel stays open";
    // Tracking numbers the props from one, so prop 1 is sent as item 2, with the gold spent as the
    // value.
    EXPECT_TRUE(sent("FirebaseTrackResEvent", "CostGoldItem_2", std::to_string(BuyPropPanel::price(1))));
}

TEST_F(LevelInforTest, GoldShortBuysNothingAndKeepsThePanelOpen) {
    GameBean::playerProp[0] = 0;
    // One coin short, the closest amount that must still be refused.
    GameBean::playerGolds = BuyPropPanel::price(0) - 1;
    LevelInforControl* infor = openInformation(0);
    press(slot(*infor, 0));
    frames(20);
    press(engine_.find("b_buyProp"));
    frames(20);
    EXPECT_EQ(GameBean::playerProp[0], 0);
    EXPECT_EQ(GameBean::playerGolds, BuyPropPanel::price(0) - 1);
    EXPECT_FALSE(GameHUDControl::prop_select[0]);
    EXPECT_TRUE(isOpen(infor->buyPropPanel));
}

TEST_F(LevelInforTest, TheRandomPropVideoShowsOnlyWithAVideoAndPaysOneProp) {
    sdk->videoReady = false;
    LevelInforControl* infor = openInformation(0);
    EXPECT_FALSE(infor->b_randomPropBack->activeSelf());
    infor->click_closeLevelInfor();
    frames(30);

    // The panel is closed and opened again after the video becomes ready, so the button's state is
    // read from a fresh opening.
    sdk->videoReady = true;
    infor = openInformation(0);
    ASSERT_TRUE(infor->b_randomPropBack->activeSelf());
    const std::array<int, 6> before = GameBean::playerProp;
    press(infor->b_randomPropBack.get());
    // Plays the platform's part: a finished-video message addressed to the receiving object by
    // name. It goes through the bridge's queue, and the two frames after it give it time to arrive
    // and pay.
    eng::NativeBridge::of(engine_).post({std::string(kVornPlatformObjectName), "onFinishWatchVideo", std::string("gift")});
    frames(2);
    int gained = 0;
    for (size_t i = 0; i < before.size(); ++i) gained += GameBean::playerProp[i] - before[i];
    EXPECT_EQ(gained, 1);
    EXPECT_TRUE(infor->b_randomPropBack->activeSelf());
}

TEST_F(LevelInforTest, BackClosesTheInformationThenTheSelectionThenAsksToQuit) {
    // The wins are recorded before the selection opens, so its items are built from that progress.
    winLevels(3);
    LevelSelectControl* select = openSelection(0);
    // The information is opened by pressing an item, so the selection stays loaded underneath and
    // there are two layers for the back key to peel off.
    press(&select->item(3)->object());
    frames(2);
    ASSERT_TRUE(loaded("LevelInfor"));

    pressBack();
    // Each close is given half a second to finish before the next press, so that one press is
    // matched to one layer.
    frames(30);
    EXPECT_FALSE(loaded("LevelInfor"));
    EXPECT_TRUE(loaded("LevelSelect"));
    EXPECT_FALSE(quitShown());

    pressBack();
    frames(30);
    EXPECT_FALSE(loaded("LevelSelect"));
    EXPECT_FALSE(quitShown());

    // With both layers gone nothing is left to close, so the same key now brings up the quit
    // question. The lobby remains the active scene behind it.
    pressBack();
    EXPECT_TRUE(quitShown());
    EXPECT_EQ(activeScene(), "Level");
}

} // namespace
} // namespace game

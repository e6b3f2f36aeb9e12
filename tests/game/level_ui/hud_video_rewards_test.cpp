// The HUD's talk with the native SDK: its video rewards, the revive and the win's double
// reward, through an SDK that answers each video with no, one or two "watched" messages
// (each reward is paid once at most, only after a watched video, with the buttons'
// analytics), and the events a level's end sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string_view>
#include <variant>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/level_ui/game_hud_control.h"
#include "game/platform/ad_platform.h"
#include "tests/game/level_ui/level_hud_fixture.h"
#include "tests/game/platform/sdk_test_support.h"

namespace game {
namespace {

using test::SdkCall;
using test::vornCall;

// Presses the HUD's reward buttons against a test SDK that records each call and holds its
// "watched" messages back until deliver() is called. A test therefore sets the number of answers,
// clicks, checks that the calls went out while nothing is paid yet, then delivers and checks the
// payment. The call constants here are the expected records, compared whole and in order. The last
// test leaves videos aside and filters the same record for the events sent by showWin and
// showLose.
const SdkCall kVideoOffered = vornCall("HasVideo", {std::string("free")});
const SdkCall kVideoShown = vornCall("ShowVideo", {std::string("free"), true});
const SdkCall kRewardVideoEvent =
    vornCall("AdjustTrackEvent", {std::string(ADPlatform::Adjust_TotalRewardAds_Event), std::string("TotalRewardAds_Event")});
const SdkCall kDoubleClickEvent = vornCall("FirebaseTrackEvent", {std::string("ClickDoubleAD")});

class HudVideoRewardTest : public test::LevelHudFixture {
protected:
    // The bare HUD comes without panels, so the two objects whose visibility the tests read are
    // made by hand. The reward is fixed at 20 to make the expected gold independent of the level
    // table.
    void SetUp() override {
        start();
        makeBareHud();
        hud->levelData.reward = 20;
        hud->p_moveBack = engine_.createObject("p_moveBack");
        hud->b_doubleAds = engine_.createObject("b_doubleAds");
    }

    std::vector<SdkCall>& calls() { return sdk_.sdk->calls; }
    void answersPerVideo(int n) { sdk_.sdk->finishesPerVideo = n; }
    void deliver() { sdk_.bridge().deliver(); }

    test::SdkSetup sdk_{engine_};
};

// The parameter is the number of "watched" messages per video: 0 stands for a video that brings no
// reward, 2 for a repeated message that must not pay again.
class HudVideoAnswersTest : public HudVideoRewardTest, public testing::WithParamInterface<int> {};

TEST_P(HudVideoAnswersTest, AVideoReviveHappensOnceAndOnlyAfterTheVideo) {
    const int answers = GetParam();
    answersPerVideo(answers);
    hud->click_revive(true);
    // The reward-video event is already recorded before any answer is delivered, so it is expected
    // even when the answer count is 0.
    EXPECT_EQ(calls(), (std::vector<SdkCall>{kVideoOffered, kVideoShown, kRewardVideoEvent}));
    EXPECT_EQ(hud->endBackNum, 0) << "revived before the video was watched";
    deliver();
    const bool revived = answers > 0;
    EXPECT_EQ(hud->endBackNum, revived ? 1 : 0);
    // The panel closes only with the revive; without an answer it stays up.
    EXPECT_EQ(hud->p_moveBack->activeSelf(), !revived);
}

TEST_P(HudVideoAnswersTest, TheDoubleRewardIsPaidOnceAndOnlyAfterTheVideo) {
    const int answers = GetParam();
    answersPerVideo(answers);
    const int golds = GameBean::playerGolds;
    hud->click_doubleRewarde();
    // Unlike the revive, this button also sends its own click event, between showing the video and
    // the reward-video event.
    EXPECT_EQ(calls(), (std::vector<SdkCall>{kVideoOffered, kVideoShown, kDoubleClickEvent, kRewardVideoEvent}));
    EXPECT_EQ(GameBean::playerGolds, golds);
    deliver();
    const bool paid = answers > 0;
    // With two answers the gold still grows by 20, not 40, and the button is hidden once the
    // reward is paid.
    EXPECT_EQ(GameBean::playerGolds, golds + (paid ? 20 : 0));
    EXPECT_EQ(hud->b_doubleAds->activeSelf(), !paid);
}

INSTANTIATE_TEST_SUITE_P(WatchedMessages, HudVideoAnswersTest, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<int>& p) { return std::to_string(p.param) + "Answers"; });

// Both presses come before any answer is delivered, so the second one meets a reward that is still
// waiting. However many videos that starts, the gold may grow by 20 only.
TEST_F(HudVideoRewardTest, PressingTheDoubleButtonAgainDuringItsVideoStillPaysOnce) {
    answersPerVideo(1);
    const int golds = GameBean::playerGolds;
    hud->click_doubleRewarde();
    hud->click_doubleRewarde();
    deliver();
    EXPECT_EQ(GameBean::playerGolds, golds + 20);
}

TEST_F(HudVideoRewardTest, WithoutTheSdkBothRewardsComeAtOnce) {
    // With the flag off the rewards must come inside the click itself: deliver() is never called
    // here, and the SDK must record no call at all.
    FrameworkInit::isUseSdk = false;
    const int golds = GameBean::playerGolds;
    hud->click_revive(true);
    hud->click_doubleRewarde();
    EXPECT_EQ(hud->endBackNum, 1);
    EXPECT_EQ(GameBean::playerGolds, golds + 20);
    EXPECT_TRUE(calls().empty());
}

TEST_F(HudVideoRewardTest, WithoutAVideoNeitherRewardIsPaidAndTheNoAdsNoticeShows) {
    test::NoticeBoard notices{engine_};
    sdk_.sdk->videoReady = false;
    // An answer stays configured, so the missing reward is due to no video being shown and not to
    // a silent SDK.
    answersPerVideo(1);
    const int golds = GameBean::playerGolds;
    hud->click_revive(true);
    hud->click_doubleRewarde();
    deliver();
    EXPECT_EQ(hud->endBackNum, 0);
    EXPECT_EQ(GameBean::playerGolds, golds);
    // Each click asks once whether a video is there and stops: no video is shown, and neither the
    // click event nor the reward-video event is sent.
    EXPECT_EQ(calls(), (std::vector<SdkCall>{kVideoOffered, kVideoOffered}));
    EXPECT_EQ(notices.shown().size(), 2u);
}

// What a level's end tells the analytics: the level number and its stars on a win, the
// chapter milestones whenever the progress stands at one after a win, the loss.
TEST_F(HudVideoRewardTest, LevelEndsSendTheirLevelAndMilestoneEvents) {
    struct Case {
        const char* what;
        int starredBefore; // leading levels won before this one
        int levelIndex;    // the level played, 0-based
        int stars;
        std::vector<SdkCall> sent; // level and milestone events, in order
    };
    const auto level = [](std::string_view key, const char* number) {
        return vornCall("FirebaseTrackLevelEvent", {std::string(key), std::string(number)});
    };
    const auto pair = [](std::string_view token, std::string_view key) {
        return vornCall("AdjustTrackEvent", {std::string(token), std::string(key)});
    };
    const SdkCall level9Pair[] = {pair(ADPlatform::Adjust_Level9_Event, "Level9_Event"),
                                  pair(ADPlatform::Adjust_Level9_User, "Level9_User")};
    // Level indexes count from 0 while the events carry the number from 1, so index 4 is sent as
    // "5". In the second case eight levels are won and index 8 becomes the ninth, which adds the
    // Level9 pair. In the third, replaying index 2 leaves the progress at nine, so the pair is
    // sent again.
    const Case cases[] = {
        {"level 5 with two stars", 4, 4, 2,
         {level("PassGamelevel_N", "5"), level("GetTwostarlevel_N", "5")}},
        {"the win that makes nine", 8, 8, 3,
         {level("PassGamelevel_N", "9"), level("GetThreestarlevel_N", "9"), level9Pair[0], level9Pair[1]}},
        {"a replay while the progress is nine", 9, 2, 1,
         {level("PassGamelevel_N", "3"), level("GetOnestarlevel_N", "3"), level9Pair[0], level9Pair[1]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every level is written, not just the leading ones, so the stars a previous case's win
        // may have left cannot shift the progress.
        for (size_t i = 0; i < GameBean::levelBeanList.size(); ++i) {
            GameBean::levelBeanList[i].levelStar = static_cast<int>(i) < c.starredBefore ? 1 : 0;
        }
        hud->_currentLevelID = c.levelIndex;
        GameBean::currentLevelID = c.levelIndex;
        hud->currLevelStar = c.stars;
        calls().clear();
        hud->showWin();
        std::vector<SdkCall> sent;
        for (const SdkCall& call : calls()) {
            // Adjust calls carry the token first and the event name second. Only names that begin
            // with "Level" are kept, since rfind with position 0 tests for a prefix; other Adjust
            // events of the win are left out of the comparison.
            if (call.method == "FirebaseTrackLevelEvent" ||
                (call.method == "AdjustTrackEvent" && std::get<std::string>(call.args[1]).rfind("Level", 0) == 0)) {
                sent.push_back(call);
            }
        }
        EXPECT_EQ(sent, c.sent);
    }
    calls().clear();
    hud->_currentLevelID = 6;
    hud->showLose();
    // The loss is searched for among all the calls, so other events may surround it. Index 6 is
    // reported as level "7".
    EXPECT_TRUE(std::find(calls().begin(), calls().end(), level("FailsGamelevel_N", "7")) != calls().end());
}

} // namespace
} // namespace game

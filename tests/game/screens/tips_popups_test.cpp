// The pop-up service built from its shipped layout: the reward pop-up's count-up, the offline earnings paid once in one save, and the rating
// prompt asked only when the player's counters say so.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/render/render_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/data/language_mananger.h"
#include "game/screens/tips_control.h"
#include "game/shell/framework_init.h"
#include "tests/game/data/data_test_support.h"
#include "tests/game/platform/sdk_test_support.h"

namespace game {
namespace {

using namespace std::chrono_literals;

class TipsPopupsTest : public test::PlayerStateFixture {
protected:
    void SetUp() override {
        // The screen size is set and the player state started before the service is created, so
        // that it is built and started with both in place.
        eng::RenderRegistry::of(engine_).setScreenSize({750.f, 1334.f});
        start();
        tips = &TipsControl::create(engine_);
        frames(1); // started: every panel hidden, no time away on a first start
        ASSERT_EQ(TipsControl::instance, tips);
        // Subscribed only after the first frame, so HUD updates sent during start-up are not
        // counted.
        GameBean::updateHUD.subscribe(this, [this] { ++hudUpdates; });
    }
    void TearDown() override {
        // updateHUD and instance are static and outlive the fixture. A subscription left behind
        // would call a lambda whose this is gone, and instance would point at the service of a
        // finished test.
        GameBean::updateHUD.unsubscribeAll(this);
        TipsControl::instance = nullptr;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine_.runFrame(1.0 / 60.0);
    }
    // Adding 0.5 rounds to the nearest frame, so a product just short of a whole number does not
    // lose one: 0.3 s is 18 frames and 0.7 s is 42.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    // The item id is used directly as the index into the service's texts and lines.
    std::string amountOf(int id) const { return tips->t_getResValue[size_t(id)]->text; }
    bool lineShown(int id) const { return tips->obj_itemList[size_t(id)]->activeSelf(); }

    test::SdkSetup sdk_{engine_};
    TipsControl* tips = nullptr;
    int hudUpdates = 0;
};

TEST_F(TipsPopupsTest, TheCountUpReachesEachAmountInTurnAndTellsTheHudOnceAtItsEnd) {
    tips->showGetRes({{6, 250}, {3, 2}});
    EXPECT_TRUE(tips->isGetResShown());
    EXPECT_FALSE(lineShown(6)) << "the lines come out with the sequence";
    frames(2);
    EXPECT_TRUE(lineShown(6));
    EXPECT_FALSE(lineShown(3)) << "the second line waits for the first";
    EXPECT_FALSE(lineShown(0));
    seconds(0.3);
    EXPECT_TRUE(lineShown(3));
    // Together with the 2 and 18 frames before, this makes 62 frames, about 1.03 s since the list
    // was shown.
    seconds(0.7); // both count-ups have run their 0.8 s
    EXPECT_EQ(amountOf(6), "x 250");
    EXPECT_EQ(amountOf(3), "x 2");
    EXPECT_EQ(hudUpdates, 0) << "the list holds a second after the last count-up started";
    // Now 80 frames, about 1.33 s. The second count-up began within the first third of a second,
    // so its one-second hold has ended: the HUD is told and the fade is under way.
    seconds(0.3);
    EXPECT_EQ(hudUpdates, 1);
    EXPECT_LT(tips->cg->alpha, 1.f) << "fading";
    seconds(0.5);
    EXPECT_FALSE(tips->isGetResShown());
    EXPECT_EQ(hudUpdates, 1);
    EXPECT_EQ(amountOf(6), "x 250");
}

TEST_F(TipsPopupsTest, ANewListWhileOneShowsStartsOverWithOnlyItsLines) {
    tips->showGetRes({{6, 40}});
    // Half a second is too early for the first list to have told the HUD, so the single update
    // counted at the end belongs to the second list.
    seconds(0.5);
    tips->showGetRes({{2, 3}});
    // The pop-up fades out at its end, so a restart has to begin at full opacity.
    EXPECT_FLOAT_EQ(tips->cg->alpha, 1.f);
    seconds(1.5);
    EXPECT_FALSE(lineShown(6));
    EXPECT_TRUE(lineShown(2));
    EXPECT_EQ(amountOf(2), "x 3");
    seconds(1.0);
    EXPECT_FALSE(tips->isGetResShown());
    EXPECT_EQ(hudUpdates, 1) << "the first list's sequence was stopped";
}

// The two durations serve different ends: minutes sets the gold and stops at 180, while away sets
// the text and runs on to 48 hours.
struct AwayCase {
    const char* name;
    std::chrono::seconds away;
    int minutes; // as the player state passes them: capped at 180
    const char* hoursMinutes;
};

TEST_F(TipsPopupsTest, TheTimeAwayReadsInHoursAndMinutesAndAtMost48Hours) {
    const AwayCase cases[] = {
        {"31 minutes", 31min, 31, "00~31"},
        {"10 hours", 10h, 180, "10~00"},
        {"10 hours 5 minutes", 10h + 5min + 30s, 180, "10~05"},
        {"30 hours", 30h, 180, "30~00"},
        {"3 days", 72h, 180, "48~00"},
    };
    const std::string start = LanguageMananger::getText("key_offlineInfor") + " ";
    const std::string h = LanguageMananger::getText("key_hours");
    const std::string m = LanguageMananger::getText("key_minutes");
    for (const AwayCase& c : cases) {
        SCOPED_TRACE(c.name);
        tips->showOffline(c.minutes, c.away);
        std::string expected = c.hoursMinutes;
        // Cuts the pattern at fixed places and drops the "~": "10~05" gives "10" before the word
        // for hours and "05" before the word for minutes. Both parts must therefore have two
        // digits.
        expected = start + expected.substr(0, 2) + h + expected.substr(3) + m;
        EXPECT_EQ(tips->t_offLineTime->text, expected);
        // Two gold a minute: 31 minutes earn 62, and each case capped at 180 minutes earns 360,
        // however long the time shown.
        EXPECT_EQ(tips->t_offLineEarnings->text, std::to_string(c.minutes * 2));
        EXPECT_TRUE(tips->p_offlineEarnings->activeSelf());
    }
}

TEST_F(TipsPopupsTest, OfflineGoldIsPaidOnceAndStoredWithTheNewTimeOfLeavingInOneSave) {
    const int before = GameBean::playerGolds;
    // Moving the clock on makes the new time of leaving differ from the one at the start, so the
    // check of logOutTime below proves that it was written again.
    clock_.advanceSeconds(10 * 3600);
    tips->showOffline(180, 10h);
    ASSERT_EQ(tips->offlineEarnings, 360);
    // Earlier saves are forgotten, so the one commit expected below is the claim's own.
    store_.clearCommits();
    tips->click_getOfflineEarnings();
    // The second press must neither pay nor save again.
    tips->click_getOfflineEarnings();
    EXPECT_EQ(GameBean::playerGolds, before + 360);
    EXPECT_FALSE(tips->p_offlineEarnings->activeSelf());
    // Gold and time of leaving have to land in the same commit: stored apart, an interruption
    // between them could keep the gold and the old time, and the same absence could be paid twice.
    ASSERT_EQ(store_.commits.size(), 1u);
    EXPECT_TRUE(store_.commits[0].count("playerGolds"));
    EXPECT_TRUE(store_.commits[0].count("logOutTime"));
    EXPECT_EQ(store_.text("logOutTime"), clock_.now().toTickText());
    EXPECT_TRUE(tips->isGetResShown()) << "the gold is shown in the reward pop-up";
    seconds(0.5);
    EXPECT_TRUE(tips->obj_itemList[6]->activeSelf());
}

TEST_F(TipsPopupsTest, TheDoubleByVideoPaysTwiceTheGoldOnceWhenTheVideoIsWatched) {
    const int before = GameBean::playerGolds;
    tips->showOffline(180, 10h);
    store_.clearCommits();
    tips->click_getAdsOfflineEarnings();
    EXPECT_EQ(GameBean::playerGolds, before) << "nothing before the video is watched";
    EXPECT_TRUE(tips->p_offlineEarnings->activeSelf());
    // The answer comes twice to show that only the first one pays.
    sdk_.answerVorn("onFinishWatchVideo", "free");
    sdk_.answerVorn("onFinishWatchVideo", "free");
    tips->click_getOfflineEarnings(); // a late press of the plain claim
    // 720 is twice the 360 for 180 minutes. A second payment for the repeated answer would make it
    // 1440, and a plain claim on top would make it 1080.
    EXPECT_EQ(GameBean::playerGolds, before + 720);
    EXPECT_EQ(store_.commits.size(), 1u);
}

TEST_F(TipsPopupsTest, WithoutAVideoTheDoubleShowsTheNoAdsNoticeAndThePanelStays) {
    sdk_.sdk->videoReady = false;
    tips->showOffline(40, 40min);
    tips->click_getAdsOfflineEarnings();
    EXPECT_TRUE(tips->p_offlineEarnings->activeSelf());
    int notices = 0;
    // Each active notice adds one; the hidden template does not count, as it is inactive.
    for (eng::Object* child : tips->object().children()) notices += child->name == "i_tips" && child->activeSelf();
    EXPECT_EQ(notices, 1);
}

struct RateCase {
    const char* name;
    bool buildAllows;
    int isRateGame;
    bool shown;
};

TEST_F(TipsPopupsTest, TheRatingPromptShowsOnlyWhenTheBuildAllowsAndThePlayerHasNotRated) {
    const RateCase cases[] = {
        {"allowed, not rated", true, 0, true},
        {"allowed, rated", true, 1, false},
        {"left out of the build", false, 0, false},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrameworkInit::isShowRate = c.buildAllows;
        GameBean::isRateGame = c.isRateGame;
        // The cases share one service, and a prompt that was shown leaves its panel active and an
        // entry on the list. Both are reset so that each case is judged by its own call.
        FrameworkInit::closeList.clear();
        tips->p_rate->setActive(false);
        tips->showRate();
        EXPECT_EQ(tips->p_rate->activeSelf(), c.shown);
        EXPECT_EQ(FrameworkInit::closeList.size(), c.shown ? 1u : 0u);
    }
}

TEST_F(TipsPopupsTest, RatingStoresTheChoiceAndClosingAsksAgainAfterFiveToFourteenWins) {
    FrameworkInit::isShowRate = true;
    FrameworkInit::isGoogleVersion = true; // the store build with a rating page
    // Any count from 5 to 14 is accepted, so a single pass would say little about the bounds; 40
    // passes give a value outside them many chances to appear.
    for (int i = 0; i < 40; ++i) {
        tips->showRate();
        FrameworkInit::closeList.back().closeWindow();
        EXPECT_FALSE(tips->p_rate->activeSelf());
        EXPECT_GE(GameBean::rate_playLevelCount, 5);
        EXPECT_LE(GameBean::rate_playLevelCount, 14);
    }
    tips->showRate();
    // Cleared after the prompt is open, so that only what click_rate() saves is compared below.
    store_.clearCommits();
    tips->click_rate();
    EXPECT_FALSE(tips->p_rate->activeSelf());
    EXPECT_EQ(GameBean::isRateGame, 1);
    ASSERT_EQ(store_.commits.size(), 1u);
    // The exact set of keys is compared: the counter and the choice go into one commit, and
    // nothing else may be saved with them.
    EXPECT_EQ(store_.commits[0], test::keys({"rate_playLevelCount", "isRateGame"}));
    EXPECT_NE(std::find(sdk_.sdk->calls.begin(), sdk_.sdk->calls.end(), test::vornCall("ShowRate")), sdk_.sdk->calls.end());
    tips->showRate();
    EXPECT_FALSE(tips->p_rate->activeSelf()) << "a player who rated is not asked again";
}

} // namespace
} // namespace game

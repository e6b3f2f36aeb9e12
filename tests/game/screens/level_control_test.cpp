// The lobby: the counters on updateHUD, the treasure chest by keys or by video after its
// cool-down, the daily ad reward's cool-downs, the gift pack's flight, and the buttons to
// the other screens (panel scenes on top, or the "coming soon" notice).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <variant>
#include <string>
#include <vector>

#include "engine/anim/skeleton_player.h"
#include "engine/render/render_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/automation/screens_report.h"
#include "game/data/language_mananger.h"
#include "game/platform/ad_platform.h"
#include "game/screens/level_control.h"
#include "game/screens/tips_control.h"
#include "game/shell/framework_init.h"
#include "tests/game/data/data_test_support.h"
#include "tests/game/platform/sdk_test_support.h"

namespace game {
namespace {

using test::SdkCall;
using test::vornCall;

// The exact call a chest or reward video is expected to leave in the recorded list. The method and
// both arguments must match for shown() to count it.
const SdkCall kVideoShown = vornCall("ShowVideo", {std::string("free"), true});

// Drives the lobby through its public click methods and reads back its widgets, the player's
// static data, the stored values and the recorded SDK calls. Clock time and frames are separate
// here: advancing the clock alone runs no countdown, and running frames alone does not move the
// time that cool-downs are measured against.
class LobbyTest : public test::PlayerStateFixture {
protected:
    LobbyTest() { eng::RenderRegistry::of(engine_).setScreenSize({750.f, 1334.f}); }

    void SetUp() override {
        start();
        // Each video shown reports one completed viewing once deliver() runs. A test sets this to
        // 0 for a video that was closed early.
        sdk_.sdk->finishesPerVideo = 1;
    }

    // The lobby as the player arrives in it, with the pop-up service.
    void openLobby() {
        lobby = &LevelControl::create(engine_);
        TipsControl::create(engine_);
        frames(1);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine_.runFrame(1.0 / 60.0);
    }
    // Time passes for the player and for the lobby's countdowns alike.
    void pass(double seconds) {
        clock_.advanceSeconds(seconds);
        // The clock takes the whole jump, but at most three seconds of frames are run: pass(1.0)
        // runs 62 frames and pass(3600.0) runs 182, not 216000. The two extra frames carry a
        // one-second countdown step past its boundary.
        frames(static_cast<int>(std::min(seconds, 3.0) * 60.0) + 2);
    }
    void deliver() { sdk_.bridge().deliver(); }
    int shown(SdkCall call) const { return static_cast<int>(std::count(calls().begin(), calls().end(), call)); }
    const std::vector<SdkCall>& calls() const { return sdk_.sdk->calls; }
    // An empty reference counts as inactive, and an active object under a hidden parent does too.
    bool active(const eng::Ref<eng::Object>& o) const { return o && o->activeInHierarchy(); }
    std::string_view chestAnimation() const { return lobby->spine_boxButton->tracks().currentName(0); }
    // The text's parent is what is shown and hidden, so tests check this object and not the text
    // itself.
    eng::Object* countdown() const { return lobby->t_boxFreeCdTime->object().parent(); }
    std::vector<std::string> notices() const {
        std::vector<std::string> texts;
        for (eng::Object* o : TipsControl::instance->i_tips->parent()->children()) {
            // Siblings are filtered by name and by being active, so other children and hidden
            // notices are left out. The text sits on the notice's first child. The order is that
            // of the children, which lets a test take back() as the latest notice.
            if (o->name == "i_tips" && o->activeSelf()) texts.push_back(o->children().front()->getComponent<eng::Text>()->text);
        }
        return texts;
    }

    // Built from the base class's engine_, which is already constructed when the members of this
    // class are.
    test::SdkSetup sdk_{engine_};
    // Not owned: it points at the component of the lobby opened last. A test that destroys that
    // lobby must call openLobby() again before using it.
    LevelControl* lobby = nullptr;
};

// ---- the treasure chest ----

TEST_F(LobbyTest, SevenKeysOpenTheChestLeavingTwoAndTheEndEventPaysAPropAndTenGold) {
    GameBean::playerKeyNum = 7;
    openLobby();
    EXPECT_EQ(chestAnimation(), "kekai");
    EXPECT_FALSE(lobby->b_keyBox->getComponent<eng::Graphic>()->grey);
    const int gold = GameBean::playerGolds;
    const std::array<int, 6> props = GameBean::playerProp;

    // The argument chooses how the chest is paid for: false spends five keys, true asks for a
    // video. Seven keys less five leaves the two checked next.
    lobby->click_getBaoxiang(false);
    EXPECT_EQ(GameBean::playerKeyNum, 2);
    EXPECT_EQ(lobby->t_keyNum->text, "2/5");
    EXPECT_EQ(chestAnimation(), "jingzhi");
    EXPECT_TRUE(lobby->b_keyBox->getComponent<eng::Graphic>()->grey) << "mat_grey below five keys";
    EXPECT_TRUE(active(lobby->p_getBoxRes));
    EXPECT_EQ(lobby->spine_box->tracks().currentName(0), "baoxiangkai");
    EXPECT_EQ(GameBean::playerGolds, gold) << "nothing is paid before the chest's end event";

    // One second of frames is enough for the opening animation to end and the looping one to take
    // over. The payment comes with that end event.
    frames(60);
    EXPECT_EQ(lobby->spine_box->tracks().currentName(0), "baoxiangxunhuan");
    EXPECT_EQ(GameBean::playerGolds, gold + 10);
    std::array<int, 6> expected = props;
    // The prop is picked at random, so the test reads which one it was. Comparing the whole array
    // also proves that the other five counts did not move.
    expected[size_t(lobby->getBoxPropIndex)] += 1;
    EXPECT_EQ(GameBean::playerProp, expected);
    ASSERT_EQ(store_.values.count("playerGolds"), 1u);
    EXPECT_EQ(std::get<int>(store_.values.at("playerGolds")), gold + 10) << "the gold is stored";
    EXPECT_EQ(shown(vornCall("FirebaseTrackResEvent", {std::string("GetGoldChest"), std::string("10")})), 1);

    const auto risingGold = [this] {
        int shown = 0;
        // Counts the active children under the parent of obj_boxGold, that object included, so a
        // result of 0 also means obj_boxGold itself is hidden.
        for (eng::Object* o : lobby->obj_boxGold->parent()->children()) shown += o->activeSelf() ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(risingGold(), 1) << "a +10 rises over the gold counter";
    lobby->click_tapContuine();
    frames(90);
    EXPECT_FALSE(active(lobby->p_getBoxRes));
    EXPECT_EQ(GameBean::playerGolds, gold + 10) << "paid once";
    EXPECT_EQ(risingGold(), 0) << "the +10 has faded and gone";
}

TEST_F(LobbyTest, FourKeysDoNotOpenTheChest) {
    GameBean::playerKeyNum = 4;
    openLobby();
    EXPECT_EQ(chestAnimation(), "jingzhi");
    // One key short of the price: the click must neither take the four keys nor open the panel.
    lobby->click_getBaoxiang(false);
    EXPECT_EQ(GameBean::playerKeyNum, 4);
    EXPECT_FALSE(active(lobby->p_getBoxRes));
}

// The box reward covers the lobby though the back key does not close it: the report
// names it among the windows while it is up.
TEST_F(LobbyTest, TheBoxRewardPanelIsListedAsAWindowWhileItIsUp) {
    const auto windows = [this] {
        // A new report is built on each call, so the list shows the windows of that moment and
        // nothing carried over from an earlier call.
        nlohmann::ordered_json report;
        addScreensReport(engine_, report);
        return report["windows"];
    };
    GameBean::playerKeyNum = 5;
    openLobby();
    // With nothing open the key must still hold an empty array; a missing key would read as null
    // and not compare equal.
    EXPECT_EQ(windows(), nlohmann::ordered_json::array());
    lobby->click_getBaoxiang(false);
    frames(2);
    EXPECT_EQ(windows(), nlohmann::ordered_json::array({"p_getBoxRes"}));
    lobby->click_tapContuine();
    frames(90);
    EXPECT_EQ(windows(), nlohmann::ordered_json::array());
}

TEST_F(LobbyTest, ClosingThePanelBeforeTheChestHasOpenedStillPaysItOnce) {
    GameBean::playerKeyNum = 5;
    openLobby();
    const int gold = GameBean::playerGolds;
    lobby->click_getBaoxiang(false);
    // No frame has run since the chest was opened, so its end event cannot have come yet. Closing
    // the panel has to make the payment itself.
    lobby->click_tapContuine();
    EXPECT_EQ(GameBean::playerGolds, gold + 10) << "the keys are spent: what the chest holds arrives";
    lobby->click_getBaoxiang(false); // no keys left
    // Two seconds are enough for a late end event to arrive. A second payment from it would show
    // as gold + 20.
    frames(120);
    EXPECT_EQ(GameBean::playerGolds, gold + 10);
}

TEST_F(LobbyTest, TheFreeChestOpensByVideoOnlyAfterItsCoolDownAndThenCountsSixHoursAgain) {
    // The cool-down is kept as the moment it ends, not as a remaining length, so the lobby has to
    // work out 01:00:00 from the clock.
    GameBean::dt_FreeBoxCd = clock_.now().addHours(1);
    openLobby();
    EXPECT_FALSE(active(lobby->b_freeBox));
    EXPECT_TRUE(countdown()->activeSelf());
    EXPECT_EQ(lobby->t_boxFreeCdTime->text, "01:00:00");
    pass(1.0);
    EXPECT_EQ(lobby->t_boxFreeCdTime->text, "00:59:59");
    lobby->click_getBaoxiang(true);
    EXPECT_EQ(shown(kVideoShown), 0) << "no video during the cool-down";

    // With the second already passed this makes 3601 seconds, one past the end. Only about three
    // seconds of frames run, so the countdown must follow the clock and not its own count of
    // ticks.
    pass(3600.0);
    EXPECT_TRUE(active(lobby->b_freeBox));
    EXPECT_FALSE(countdown()->activeSelf());
    EXPECT_EQ(chestAnimation(), "kekai");

    const int gold = GameBean::playerGolds;
    lobby->click_getBaoxiang(true);
    EXPECT_EQ(shown(kVideoShown), 1);
    EXPECT_FALSE(active(lobby->p_getBoxRes)) << "opened only once the video was watched";
    // Showing the video and hearing that it was watched are two steps. The chest opens and the
    // cool-down restarts only on the second, when the waiting callbacks are handed over.
    deliver();
    EXPECT_TRUE(active(lobby->p_getBoxRes));
    // The clock stands still between the delivery and this line, so the new end time can be
    // compared exactly.
    EXPECT_EQ(GameBean::dt_FreeBoxCd, clock_.now().addHours(6));
    EXPECT_EQ(lobby->t_boxFreeCdTime->text, "06:00:00") << "the countdown starts over at once";
    EXPECT_FALSE(active(lobby->b_freeBox));
    EXPECT_TRUE(countdown()->activeSelf());
    EXPECT_EQ(store_.text("dt_FreeBoxCd"), GameBean::dt_FreeBoxCd.toTickText());
    frames(60);
    EXPECT_EQ(GameBean::playerGolds, gold + 10);
}

// One row of the table below: the keys owned, whether a video is ready, and whether the free
// button is then expected.
struct ReadyCase {
    int keys;
    bool video;
    bool freeButton;
};

TEST_F(LobbyTest, AnEndedCoolDownShowsTheFreeButtonUnlessFiveKeysCanOpenItAndNoVideoIsThere) {
    // The rows differ from each other in one or two inputs. Five keys without a video hide the
    // button; taking away one key or adding a video brings it back. The countdown is expected to
    // show exactly when the button does not.
    for (ReadyCase c : {ReadyCase{5, false, false}, ReadyCase{4, false, true}, ReadyCase{5, true, true}}) {
        SCOPED_TRACE(std::to_string(c.keys) + (c.video ? " keys, a video" : " keys, no video"));
        GameBean::playerKeyNum = c.keys;
        sdk_.sdk->videoReady = c.video;
        GameBean::dt_FreeBoxCd = clock_.now().addSeconds(-30);
        openLobby();
        EXPECT_EQ(lobby->t_boxFreeCdTime->text, "00:00:00");
        EXPECT_EQ(active(lobby->b_freeBox), c.freeButton);
        EXPECT_EQ(countdown()->activeSelf(), !c.freeButton);
        // The lobby and the notice service are both made again by openLobby(), so the old pair is
        // destroyed and a frame is run before the next row.
        engine_.destroy(&lobby->object());
        engine_.destroy(&TipsControl::instance->object());
        frames(1);
    }
}

TEST_F(LobbyTest, AChestVideoLeftUnwatchedDoesNotRestartTheCoolDownWhenKeysOpenTheChest) {
    sdk_.sdk->finishesPerVideo = 0; // closed early
    GameBean::dt_FreeBoxCd = clock_.now().addSeconds(-30);
    GameBean::playerKeyNum = 5;
    openLobby();
    // A copy taken before either click, to compare with after both.
    const eng::DateTime cooledDown = GameBean::dt_FreeBoxCd;
    lobby->click_getBaoxiang(true);
    deliver();
    // The video request came first and was never completed. If it were still pending here, opening
    // by keys would be taken for the free chest and move the cool-down to six hours from now.
    lobby->click_getBaoxiang(false);
    EXPECT_TRUE(active(lobby->p_getBoxRes));
    EXPECT_EQ(GameBean::dt_FreeBoxCd, cooledDown) << "the free chest is still there to be had";
}

TEST_F(LobbyTest, WithoutAVideoTheFreeChestShowsTheNoAdsNoticeAndStaysClosed) {
    GameBean::dt_FreeBoxCd = clock_.now().addSeconds(-30);
    openLobby();
    // The video goes away only after the lobby has opened, so the refusal must come from the click
    // and not from how the lobby was set up.
    sdk_.sdk->videoReady = false;
    lobby->click_getBaoxiang(true);
    EXPECT_FALSE(lobby->isVideoOpenBox);
    EXPECT_FALSE(active(lobby->p_getBoxRes));
    EXPECT_EQ(notices(), std::vector<std::string>{LanguageMananger::getText("key_noads")});
}

// ---- the daily ad reward ----

struct AdsCase {
    // The count before the claim; the claim itself makes it one more. So 10 becomes the eleventh
    // and waits five minutes, and 11 becomes the twelfth and waits ten.
    int watchedBefore;
    int coolDownMinutes;
};

TEST_F(LobbyTest, TheDailyAdRewardCoolsDownFiveMinutesThenTenFromTheTwelfth) {
    // The two middle rows sit on either side of the change, and the outer ones check that the wait
    // stays the same further from it.
    for (AdsCase c : {AdsCase{0, 5}, AdsCase{10, 5}, AdsCase{11, 10}, AdsCase{15, 10}}) {
        SCOPED_TRACE(c.watchedBefore);
        GameBean::adsWatchValues = c.watchedBefore;
        GameBean::adsCdTime = clock_.now().addSeconds(-1);
        openLobby();
        EXPECT_EQ(lobby->t_adsCd->text, LanguageMananger::getText("key_claim"));
        EXPECT_TRUE(active(lobby->i_pointAds));
        const int gold = GameBean::playerGolds;
        lobby->click_getAdsReward();
        deliver();
        EXPECT_EQ(GameBean::adsWatchValues, c.watchedBefore + 1);
        EXPECT_EQ(GameBean::adsCdTime, clock_.now().addMinutes(c.coolDownMinutes));
        EXPECT_EQ(GameBean::playerGolds, gold + 10);
        // This countdown is written as minutes and seconds, unlike the chest's, which has hours as
        // well.
        EXPECT_EQ(lobby->t_adsCd->text, c.coolDownMinutes == 5 ? "05:00" : "10:00");
        EXPECT_FALSE(active(lobby->i_pointAds));
        engine_.destroy(&lobby->object());
        engine_.destroy(&TipsControl::instance->object());
        frames(1);
    }
}

TEST_F(LobbyTest, TheDailyAdRewardDuringItsCoolDownDoesNothingAndIsClaimableOnceItEnds) {
    GameBean::adsCdTime = clock_.now().addSeconds(90);
    openLobby();
    EXPECT_EQ(lobby->t_adsCd->text, "01:30");
    lobby->click_getAdsReward();
    EXPECT_EQ(shown(kVideoShown), 0);
    pass(60.0);
    EXPECT_EQ(lobby->t_adsCd->text, "00:30");
    // 60 + 31 is 91 seconds, one past the end of the cool-down. The further second gives the
    // countdown another step in which to change to the claim text.
    pass(31.0);
    pass(1.0);
    EXPECT_EQ(lobby->t_adsCd->text, LanguageMananger::getText("key_claim"));
    EXPECT_TRUE(active(lobby->i_pointAds));
    lobby->click_getAdsReward();
    EXPECT_EQ(shown(kVideoShown), 1);
}

TEST_F(LobbyTest, AfterADailyAdRewardTheFreeChestCountdownStandsStill) {
    GameBean::dt_FreeBoxCd = clock_.now().addHours(2);
    GameBean::adsCdTime = clock_.now().addSeconds(-1);
    openLobby();
    pass(1.0);
    EXPECT_EQ(lobby->t_boxFreeCdTime->text, "01:59:59");
    lobby->click_getAdsReward();
    deliver();
    // Ten seconds pass on the clock with about three seconds of frames, enough for several steps.
    // A chest countdown still running would have left 01:59:59.
    pass(10.0);
    EXPECT_EQ(lobby->t_boxFreeCdTime->text, "01:59:59") << "its sequence was stopped with the reward";
    EXPECT_NE(lobby->t_adsCd->text, LanguageMananger::getText("key_claim")) << "the ad countdown runs again";
}

// ---- counters, text, other screens ----

TEST_F(LobbyTest, TheCountersFollowThePlayerOnUpdateHUD) {
    // Set before the lobby opens, so 120 is shown at once; only a later change is counted up over
    // time.
    GameBean::playerGolds = 120;
    GameBean::isSignToDay = 1;
    openLobby();
    EXPECT_EQ(lobby->t_playerGold->text, "120");
    EXPECT_FALSE(active(lobby->b_sign)) << "signed in today";
    EXPECT_EQ(lobby->t_endlessTicket->text,
              std::to_string(GameBean::endlessEnterTicket) + "/" + std::to_string(GameBean::endlessEnterTicketMax));

    GameBean::playerGolds = 480;
    GameBean::playerKeyNum = 6;
    GameBean::isSignToDay = 0;
    // Key text, chest animation and sign-in button are checked with no frame in between, so they
    // must change within this call. The gold text alone takes its time.
    GameBean::FuncUpdateHUD();
    EXPECT_EQ(lobby->t_keyNum->text, "6/5");
    EXPECT_EQ(chestAnimation(), "kekai");
    EXPECT_TRUE(active(lobby->b_sign)) << "a new day's sign-in is open";
    // Half a second in, the number must lie strictly between the old and new totals. After 70
    // frames in all it must have landed exactly on 480.
    frames(30);
    const int halfWay = std::stoi(lobby->t_playerGold->text);
    EXPECT_GT(halfWay, 120);
    EXPECT_LT(halfWay, 480);
    frames(40);
    EXPECT_EQ(lobby->t_playerGold->text, "480");
}

TEST_F(LobbyTest, AnotherLanguageWritesTheClaimTextAgain) {
    GameBean::adsCdTime = clock_.now().addSeconds(-5);
    openLobby();
    // A text the lobby would not write itself, so finding the claim text afterwards proves that
    // the event rewrote it.
    lobby->t_adsCd->text = "?";
    GameBean::updateText.raise();
    EXPECT_EQ(lobby->t_adsCd->text, LanguageMananger::getText("key_claim"));
}

TEST_F(LobbyTest, AChapterOpensTheLevelSelectionOnTopOfTheLobby) {
    // One bare object is enough of a scene here: the test asks only whether it gets loaded.
    engine_.scenes().registerBuilder("LevelSelect", [](eng::Scene& scene, int) { scene.createObject("p_select"); });
    LoadScene::sceneName = "Level";
    openLobby();
    lobby->openLevelInfor(3);
    // The caller counts chapters from one and the stored id from zero, so chapter 3 becomes 2.
    EXPECT_EQ(GameBean::currentChapterID, 2);
    frames(1);
    EXPECT_NE(engine_.scenes().find("LevelSelect"), nullptr);
    EXPECT_NE(LevelControl::instance, nullptr) << "the lobby stays underneath";
    // The name set before the click is unchanged: opening a scene on top does not go through the
    // loading screen's target.
    EXPECT_EQ(LoadScene::sceneName, "Level");
}

TEST_F(LobbyTest, ScreensTheGameDoesNotHaveYetSayTheyAreComingAndOnesItHasOpenOnTop) {
    engine_.scenes().registerBuilder("Setting", [](eng::Scene& scene, int) { scene.createObject("p_setting"); });
    openLobby();
    const std::string coming = LanguageMananger::getText("key_comingSoon");
    // An empty text would let the comparisons below pass on a blank notice.
    ASSERT_FALSE(coming.empty());
    for (const char* button : {"b_sign", "b_showShop", "b_openAwheel", "b_openEndless", "b_showYangcheng"}) {
        SCOPED_TRACE(button);
        engine_.find(button)->getComponent<eng::Button>()->click();
        EXPECT_EQ(notices().back(), coming);
    }
    // The notices from the five buttons may still be up, so the test compares the count before and
    // after instead of expecting none.
    const size_t before = notices().size();
    engine_.find("b_showSetting")->getComponent<eng::Button>()->click();
    frames(1);
    EXPECT_NE(engine_.scenes().find("Setting"), nullptr);
    EXPECT_EQ(notices().size(), before);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// ---- the gift pack ----

TEST_F(LobbyTest, TheGiftPackDriftsAcrossOpensItsOfferAndPaysAPropForAVideo) {
    openLobby();
    eng::Object* pack = lobby->b_adsFlyButton.get();
    ASSERT_TRUE(pack->activeSelf()) << "a video is there";
    EXPECT_NEAR(pack->position().x, lobby->leftPoint->position().x, 0.5f);
    frames(60 * 4);
    EXPECT_NEAR(pack->position().x, lobby->leftPoint->position().x, 0.5f) << "it waits at least five seconds";
    // Four seconds were still inside the wait. These eighteen make twenty-two, by which time the
    // pack has set off but not yet reached the right point.
    frames(60 * 18);
    const float middle = pack->position().x;
    EXPECT_GT(middle, lobby->leftPoint->position().x);
    EXPECT_LT(middle, lobby->rightPoint->position().x);

    lobby->click_showFlyPanel();
    EXPECT_TRUE(active(lobby->p_flyAds));
    // back() on an empty list is undefined, so the test stops here if the panel was not
    // registered.
    ASSERT_FALSE(FrameworkInit::closeList.empty());
    EXPECT_EQ(FrameworkInit::closeList.back().obj.get(), lobby->p_flyAds.get()) << "the back key closes it";
    frames(60);
    EXPECT_FLOAT_EQ(pack->position().x, middle) << "it holds still while its offer is open";

    const std::array<int, 6> props = GameBean::playerProp;
    lobby->click_getAdsFlyReward();
    deliver();
    EXPECT_FALSE(active(lobby->p_flyAds));
    // Which prop is paid is random, so the test adds up the change over all six counts and expects
    // one in total.
    int gained = 0;
    for (size_t i = 0; i < props.size(); ++i) gained += GameBean::playerProp[i] - props[i];
    EXPECT_EQ(gained, 1);
    // Checked without running a frame, so claiming the reward must itself put the pack back at its
    // start.
    EXPECT_NEAR(pack->position().x, lobby->leftPoint->position().x, 0.5f) << "a new flight from the left";
}

TEST_F(LobbyTest, WithoutAVideoTheGiftPackStaysHidden) {
    sdk_.sdk->videoReady = false;
    openLobby();
    EXPECT_FALSE(lobby->b_adsFlyButton->activeSelf());
    EXPECT_FALSE(lobby->b_video->activeSelf());
}

} // namespace
} // namespace game

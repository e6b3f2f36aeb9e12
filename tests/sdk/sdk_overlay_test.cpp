/*
 * Runs the SDK with its overlays on, above a game screen that is one large button, and checks who
 * gets the touches and the back key. Ads and the store sheet must take them all while shown,
 * notices must let touches through, and the game must get its input back afterwards. With overlays
 * a video runs for five seconds, or 300 frames, and a purchase waits for a button, so the
 * fixture's ten-frame delay does not set these times.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/text.h"
#include "game/automation/screens_report.h"
#include "sdk/desktop_sdk.h"
#include "sdk/sdk_demo_scene.h"
#include "sdk/sdk_overlay.h"
#include "tests/sdk/sdk_fixture.h"

namespace sdk {
namespace {

using test::Message;

// The SDK with overlays over a game screen that is one big button.
class OverlayTest : public test::SdkTest {
protected:
    // Counts touches that got through to the game, so a test can prove that an overlay blocked
    // them.
    int gameClicks = 0;

    OverlayTest() {
        eng::Canvas* game = eng::Canvas::create(engine, "Game Canvas", 10);
        eng::RectLayout* whole = eng::RectLayout::create(game->object(), "Whole");
        whole->stretch();
        whole->object().addComponent<eng::Image>();
        whole->object().addComponent<eng::Button>()->onClick.subscribe(this, [this] { ++gameClicks; });
        // Replaces no earlier SDK, as the base constructor installs none. A test that installs
        // again has to set overlays itself, because options() leaves it alone.
        DesktopSdkOptions o = options();
        o.overlays = true;
        install(o);
    }

    // Press and release go into separate frames, so each tap also moves a running video or notice
    // on by two frames.
    void tap(eng::Vec2 screen) {
        engine.input().queueTouchDown(0, screen);
        frames(1);
        engine.input().queueTouchUp(0, screen);
        frames(1);
    }
    eng::Vec2 centreOf(eng::Component* widget) {
        // A widget may have been shown since the last layout, so the layout is brought up to date
        // before its rectangle is read.
        eng::UiSystem::of(engine).refresh();
        return eng::RectLayout::of(widget->object())->screenRect().centre();
    }
    nlohmann::ordered_json reportedWindows() {
        nlohmann::ordered_json report;
        game::addScreensReport(engine, report);
        return report["windows"];
    }
    static constexpr eng::Vec2 kMiddle{375.f, 667.f};
};

TEST_F(OverlayTest, AVideoCoversTheGameCountsDownAndEarnsItsRewardOnce) {
    tap(kMiddle);
    ASSERT_EQ(gameClicks, 1);

    call("ShowVideo", {std::string("free"), true});
    SdkOverlay* overlay = sdk->overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->modalShown());
    EXPECT_EQ(overlay->video()->countdownText(), "5");
    // The middle and two points near opposite corners stand for the whole screen. The three taps
    // take six frames of the video's time.
    for (eng::Vec2 p : {kMiddle, eng::Vec2{20.f, 20.f}, eng::Vec2{730.f, 1310.f}}) {
        EXPECT_TRUE(eng::UiSystem::of(engine).isPointerOverUI(p));
        tap(p);
    }
    EXPECT_EQ(gameClicks, 1) << "no touch reaches the game under the video";
    EXPECT_EQ(reportedWindows(), nlohmann::ordered_json::array({"p_video"})) << "a tool reading the report sees the ad";

    frames(120); // two seconds in
    // Six frames of taps and these 120 make 2.1 seconds, leaving 2.9, which the countdown rounds
    // up to 3.
    EXPECT_EQ(overlay->video()->countdownText(), "3");
    EXPECT_TRUE(vorn->got.empty());
    // Now 326 frames have run, past the 300 of the video. The reward must be there once, and the
    // overlay must be gone.
    frames(200);
    EXPECT_EQ(vorn->got, (std::vector<Message>{{"onFinishWatchVideo", std::string("free")}}));
    EXPECT_FALSE(overlay->modalShown());
    EXPECT_FALSE(overlay->object().getComponent<eng::Canvas>()->enabled()) << "nothing left to draw";
    tap(kMiddle);
    EXPECT_EQ(gameClicks, 2) << "the game has its touches back";
    EXPECT_EQ(reportedWindows(), nlohmann::ordered_json::array());
}

TEST_F(OverlayTest, TheCloseButtonEndsAVideoEarlyWithoutReward) {
    call("ShowVideo", {std::string("gift"), true});
    tap(centreOf(sdk->overlay()->video()->closeButton()));
    // More than six seconds, longer than the whole video, so a reward left scheduled after the
    // early close would have arrived.
    frames(400);
    EXPECT_TRUE(vorn->got.empty());
    EXPECT_EQ(sdk->shown(), DesktopSdk::Shown::Nothing);
    EXPECT_FALSE(sdk->overlay()->modalShown());
    EXPECT_EQ(gameClicks, 0);
}

// What the game's per-frame code sees of the back key.
struct BackKeyProbe : eng::Component {
    int presses = 0;
    void update() override {
        // Counts a press only if the key is still visible when components update, so a count of
        // zero means the overlay took it first.
        if (engine().input().keyDown(eng::Key::Escape) || engine().input().keyDown(eng::Key::Backspace)) ++presses;
    }
};

TEST_F(OverlayTest, TheBackKeyClosesTheAdOrCancelsThePurchaseAndNeverReachesTheGame) {
    auto* probe = engine.createObject("Back Key Probe")->addComponent<BackKeyProbe>();
    call("ShowVideo", {std::string("free"), true});
    engine.input().queueKey(eng::Key::Escape);
    frames(400);
    EXPECT_TRUE(vorn->got.empty()) << "a video closed by the back key earns nothing";
    EXPECT_EQ(sdk->shown(), DesktopSdk::Shown::Nothing);

    call("PurchaseItem", {std::string("iap_golds_0")});
    // With the store sheet open the back key means cancel, so the answer has code 1. A closed
    // video, by contrast, sent nothing.
    engine.input().queueKey(eng::Key::Backspace);
    frames(2);
    EXPECT_EQ(vorn->got, (std::vector<Message>{{"onPurchaseItemComplete", std::string("1,iap_golds_0")}}));
    EXPECT_EQ(probe->presses, 0);

    engine.input().queueKey(eng::Key::Escape); // nothing shown: the game has its back key
    frames(1);
    EXPECT_EQ(probe->presses, 1);
}

TEST_F(OverlayTest, AbandonVideoClosesTheVideoHalfWayWithoutReward) {
    DesktopSdkOptions o = options(SdkFaults::parse("abandon-video"));
    o.overlays = true;
    install(o);
    call("ShowVideo", {std::string("free"), true});
    // Half of five seconds is 150 frames: at 120 the video is still shown, at 180 it is gone. The
    // 300 frames after that would bring a late reward to light.
    frames(120);
    EXPECT_EQ(sdk->shown(), DesktopSdk::Shown::Video);
    frames(60);
    EXPECT_EQ(sdk->shown(), DesktopSdk::Shown::Nothing);
    frames(300);
    EXPECT_TRUE(vorn->got.empty());
}

TEST_F(OverlayTest, TheStoreSheetsButtonsDecideTheStoresAnswer) {
    struct Case {
        bool buy;
        const char* answer;
    };
    for (const Case& c : {Case{true, "0,iap_golds_3"}, Case{false, "1,iap_golds_3"}}) {
        SCOPED_TRACE(c.answer);
        vorn->got.clear();
        call("PurchaseItem", {std::string("iap_golds_3")});
        // Ten times the fixture's answer delay. With the sheet on screen the purchase has no
        // timer, and only a button ends the wait.
        frames(100);
        EXPECT_TRUE(vorn->got.empty()) << "the sheet waits for the player";
        StoreSheet* sheet = sdk->overlay()->store();
        tap(centreOf(c.buy ? sheet->buyButton() : sheet->cancelButton()));
        frames(1);
        EXPECT_EQ(vorn->got, (std::vector<Message>{{"onPurchaseItemComplete", std::string(c.answer)}}));
        EXPECT_EQ(gameClicks, 0);
        EXPECT_FALSE(sdk->overlay()->modalShown());
    }
}

TEST_F(OverlayTest, NoticesLetTouchesThroughAndGoAway) {
    call("ShowRate");
    SdkOverlay* overlay = sdk->overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->noticeShown());
    EXPECT_NE(overlay->noticeText().find("Rate"), std::string::npos);
    EXPECT_TRUE(overlay->object().getComponent<eng::Canvas>()->enabled());
    tap(kMiddle);
    // The overlay's canvas is enabled for the notice, yet the tap reaches the game, so drawing and
    // blocking touches are separate matters.
    EXPECT_EQ(gameClicks, 1) << "a notice takes no touches";
    call("ContactUs"); // replaces it, with its own time
    EXPECT_NE(overlay->noticeText().find("Contact"), std::string::npos);
    // The second notice is still up after 140 frames and gone after 160, so it lasts roughly two
    // and a half seconds from its own call.
    frames(140);
    EXPECT_TRUE(overlay->noticeShown());
    frames(20);
    EXPECT_FALSE(overlay->noticeShown());
    EXPECT_FALSE(overlay->object().getComponent<eng::Canvas>()->enabled());
}

TEST_F(OverlayTest, TheOverlayStaysAcrossSceneLoads) {
    // The new scene builds its own receiver, and the answer must find that one by name. The test
    // looks it up again for the same reason and does not use vorn.
    engine.scenes().registerBuilder("Next", [](eng::Scene& scene, int) {
        scene.createObject("VornPlatform")->addComponent<test::Inbox>();
    });
    call("ShowVideo", {std::string("free"), true});
    engine.scenes().loadNow("Next");
    ASSERT_NE(sdk->overlay(), nullptr);
    EXPECT_TRUE(sdk->overlay()->modalShown());
    // Just over the 300 frames of the video, which shows that it kept running through the load and
    // paid out once.
    frames(310);
    auto* inbox = engine.find("VornPlatform")->getComponent<test::Inbox>();
    EXPECT_EQ(inbox->count("onFinishWatchVideo"), 1);
    EXPECT_FALSE(sdk->overlay()->modalShown());
}

TEST_F(OverlayTest, TheDemoSceneCallsTheSdkFromItsButtonsAndShowsTheJournal) {
    registerSdkDemoScene(engine.scenes());
    engine.scenes().loadNow("Desktop SDK 3"); // presses its third button, the purchase, as it starts
    frames(1);
    EXPECT_EQ(sdk->shown(), DesktopSdk::Shown::Store);
    // Ends the purchase that the scene began, which closes the sheet so the next tap can reach the
    // scene, and leaves the answer with code 1 that is looked for in the text below.
    sdk->cancel();
    frames(1);

    eng::Object* rate = engine.find("b_rate");
    ASSERT_NE(rate, nullptr);
    tap(centreOf(rate->getComponent<eng::Button>()));
    EXPECT_EQ(journalled("call", "ShowRate").size(), 1u);
    // Gives the scene one more frame to bring its journal text up to date before it is read.
    frames(1);
    const std::string& shown = engine.find("t_journal")->getComponent<eng::Text>()->text;
    EXPECT_NE(shown.find("ShowRate()"), std::string::npos) << shown;
    EXPECT_NE(shown.find("-> onPurchaseItemComplete(\"1,iap_golds_1\")"), std::string::npos) << shown;
}

} // namespace
} // namespace sdk

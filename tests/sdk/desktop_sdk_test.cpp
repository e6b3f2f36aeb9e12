/*
 * Drives the desktop SDK through the native bridge, as the game would, and checks the messages
 * that reach the two receivers, the lines left in the journal and the ad or sheet being shown. A
 * test makes a call and then runs frames, because answers arrive while the engine runs frames and
 * not inside the call. Installing again puts a new SDK on the same data folder and so plays a
 * restart: what is on disk stays, while the fault modes and the journal lines held in memory start
 * anew. The receivers outlive an install, so a test that reuses them clears their lists or counts
 * on from what is there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/desktop_sdk.h"
#include "tests/sdk/sdk_fixture.h"

namespace sdk {
namespace {

using test::Message;
using test::SdkTest;

// ---- rewarded videos ----

TEST_F(SdkTest, ARewardedVideoAnswersAfterItsDelayAsEachFaultModeSays) {
    // One row per fault mode: what HasVideo must answer, and how many rewards one rewarded video
    // must bring. Availability and reward are separate columns because an abandoned video is
    // available and shown, yet earns nothing.
    struct Case {
        const char* modes;
        bool hasVideo;
        int finished; // onFinishWatchVideo messages
    };
    const Case cases[] = {
        {"", true, 1},
        {"no-video", false, 0},
        {"abandon-video", true, 0},
        {"duplicate-video", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modes);
        // The receiver outlives the SDK of the row before, so its old messages would be counted
        // again without this.
        vorn->got.clear();
        install(SdkFaults::parse(c.modes));
        EXPECT_EQ(ask("HasVideo", {std::string("free")}), c.hasVideo);
        call("ShowVideo", {std::string("free"), true});
        // The fixture sets a delay of 10 frames: after 9 the receiver must still be empty, and the
        // tenth brings the answer. Changing that option breaks both of these counts.
        frames(9);
        EXPECT_TRUE(vorn->got.empty()) << "nothing before the delay";
        frames(1);
        EXPECT_EQ(vorn->count("onFinishWatchVideo"), c.finished);
        // The total equals the count of this one message, so a message of another name would show
        // up here even when the reward count is right.
        EXPECT_EQ(int(vorn->got.size()), c.finished) << "no other message";
        frames(30);
        EXPECT_EQ(int(vorn->got.size()), c.finished) << "and nothing later";
        EXPECT_EQ(sdk->shown(), DesktopSdk::Shown::Nothing);
    }
}

// Availability is kept by placement name, and HasVideo without arguments looks up a placement of
// its own. Turning "gift" off therefore leaves both "free" and the argumentless question at true.
TEST_F(SdkTest, VideoAvailabilityIsPerPlacementAndTheGoogleBuildAsksForItsOnePlacement) {
    install();
    sdk->setVideoAvailable("gift", false);
    EXPECT_FALSE(ask("HasVideo", {std::string("gift")}));
    EXPECT_TRUE(ask("HasVideo", {std::string("free")}));
    EXPECT_TRUE(ask("HasVideo")); // the Google build
    // This is the placement the argumentless HasVideo reads, so the same question that was true
    // above is now false. It stays off for the ShowVideo call further down, while "gift" is
    // switched back on.
    sdk->setVideoAvailable("", false);
    EXPECT_FALSE(ask("HasVideo"));
    sdk->setVideoAvailable("gift", true);
    EXPECT_TRUE(ask("HasVideo", {std::string("gift")}));

    // A video of a placement without fill shows nothing and earns nothing.
    call("ShowVideo");
    // Checked before a frame runs: the refusal is immediate, not a video that opens and then
    // closes.
    EXPECT_EQ(sdk->shown(), DesktopSdk::Shown::Nothing);
    frames(20);
    EXPECT_TRUE(vorn->got.empty());
    // Asking has no side effects: it is journalled with its answer, nothing more.
    const auto asked = journalled("call", "HasVideo");
    // Five questions were asked: gift, free, two without arguments, and gift again. ShowVideo has
    // its own method name and is not counted. The assertion also guards the two indexed reads
    // below.
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked[0]["result"], false);
    EXPECT_EQ(asked[1]["result"], true);
}

// A reward needs both a video that runs to its end and a true second argument. The first two parts
// each take away one of these, and the last shows that the argumentless call brings the reward
// again.
TEST_F(SdkTest, AVideoClosedBeforeItsEndEarnsNothingAndANonRewardedOneEarnsNothingAtItsEnd) {
    install();
    call("ShowVideo", {std::string("free"), true});
    // Three frames are well inside the ten-frame delay, so the video is still running when it is
    // closed. The 30 frames after it would reveal an answer that was still scheduled.
    frames(3);
    sdk->closeAd();
    frames(30);
    EXPECT_TRUE(vorn->got.empty());

    call("ShowVideo", {std::string("free"), false});
    frames(30);
    EXPECT_TRUE(vorn->got.empty());

    // The Google build's video (no arguments) is rewarded.
    call("ShowVideo");
    frames(10);
    // The message carries a text, even though the call named no placement. Message equality tells
    // a present string from no text at all.
    EXPECT_EQ(vorn->got, (std::vector<Message>{{"onFinishWatchVideo", std::string()}}));
}

// A second ad is dropped, not queued, and the game gets no message about it. The one trace is a
// journal line of direction "event" that bears the method's name.
TEST_F(SdkTest, OneAdAtATimeAndInterstitialsNeedNoAnswer) {
    install();
    call("ShowInterstitial", {std::string("GameWin"), false});
    EXPECT_EQ(sdk->shown(), DesktopSdk::Shown::Interstitial);
    call("ShowVideo", {std::string("free"), true}); // refused while the interstitial runs
    // Long enough for the interstitial to end and for a video queued behind it to play its ten
    // frames and pay out, so the empty list below rules out queuing.
    frames(40);
    EXPECT_EQ(sdk->shown(), DesktopSdk::Shown::Nothing);
    EXPECT_TRUE(vorn->got.empty());
    const auto refused = journalled("event", "ShowVideo");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0]["event"], "ignored");

    install(SdkFaults::parse("no-video"));
    call("ShowInterstitial");
    EXPECT_EQ(sdk->shown(), DesktopSdk::Shown::Nothing) << "no fill for interstitials either";
}

// ---- purchases ----

TEST_F(SdkTest, TheStoreAnswersEachPurchaseWithItsResultAndTheProductId) {
    // The answer is a result code, a comma and the product id. The rows cover 0 for bought, 1 for
    // cancelled, 2 for a failed purchase and 3 for a product that is not sold.
    struct Case {
        const char* modes;
        const char* sku;
        bool cancel;
        const char* answer;
    };
    const Case cases[] = {
        {"", "iap_golds_1", false, "0,iap_golds_1"},
        {"", "iap_ads", true, "1,iap_ads"},
        {"purchase-fail", "iap_libao_2", false, "2,iap_libao_2"},
        {"", "iap_golds_9", false, "3,iap_golds_9"}, // not sold: answered without a sheet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sku);
        vorn->got.clear();
        install(SdkFaults::parse(c.modes));
        call("PurchaseItem", {std::string(c.sku)});
        // The cancel comes before a frame has run, so the purchase is still waiting for its
        // answer. Ten frames later it would already have been answered.
        if (c.cancel) sdk->cancel();
        frames(10);
        EXPECT_EQ(vorn->got, (std::vector<Message>{{"onPurchaseItemComplete", std::string(c.answer)}}));
        // Taken at once by the receiver: nothing is left to hand out again.
        EXPECT_TRUE(sdk->pendingPurchases().items().empty());
        // A purchase that was taken has left the pending list, so checkPay finds nothing to send
        // and the count stays at the one message from before.
        call("checkPay");
        frames(3);
        EXPECT_EQ(vorn->got.size(), 1u);
    }
}

// A purchase stays on the pending list until a receiver takes it, and that list is on disk. The
// test buys with no receiver present, restarts, lets checkPay deliver, then restarts once more to
// see that the removal was saved too.
TEST_F(SdkTest, APurchaseNobodyTookSurvivesARestartAndCheckPayDeliversItOnce) {
    // From here vorn points at a destroyed object and must not be used until a new receiver is
    // made below.
    engine.destroy(&vorn->object()); // the game's receiver is not there when the store answers
    frames(1);
    install();
    call("PurchaseItem", {std::string("iap_golds_2")});
    frames(10);
    ASSERT_EQ(sdk->pendingPurchases().items().size(), 1u);
    // A copy, because the next install replaces the SDK that owns the list. The order id must come
    // back unchanged, which shows that the same purchase was read from disk and not a new one
    // made.
    const std::string order = sdk->pendingPurchases().items()[0].order;

    // The game starts again: a new SDK on the same data folder, the receiver back.
    vorn = engine.createObject("VornPlatform")->addComponent<test::Inbox>();
    install();
    ASSERT_EQ(sdk->pendingPurchases().items().size(), 1u);
    EXPECT_EQ(sdk->pendingPurchases().items()[0].order, order);
    call("checkPay");
    call("checkPay"); // asked twice before the answer: still one delivery
    frames(1);
    EXPECT_EQ(vorn->got, (std::vector<Message>{{"onPurchaseItemComplete", std::string("0,iap_golds_2")}}));
    // The list is emptied by the delivery itself: the inbox returns true for the message, which
    // counts as taking it.
    EXPECT_TRUE(sdk->pendingPurchases().items().empty());

    // A third SDK reads the file again. Had the purchase been removed in memory alone, it would be
    // back on the list and checkPay would deliver it a second time.
    install();
    call("checkPay");
    frames(2);
    EXPECT_EQ(vorn->got.size(), 1u) << "taken purchases are never delivered again";
}

// Lets a game be tested against a store that repeats itself. The purchase is answered normally,
// the first checkPay sends the same text again, and the second checkPay adds nothing, so the total
// stops at two.
TEST_F(SdkTest, PurchaseRedeliverDeliversAPurchaseOnceMoreAtTheNextCheckPay) {
    install(SdkFaults::parse("purchase-redeliver"));
    call("PurchaseItem", {std::string("iap_libao_1")});
    frames(10);
    ASSERT_EQ(vorn->count("onPurchaseItemComplete"), 1);
    call("checkPay");
    frames(1);
    EXPECT_EQ(vorn->got, (std::vector<Message>{{"onPurchaseItemComplete", std::string("0,iap_libao_1")},
                                              {"onPurchaseItemComplete", std::string("0,iap_libao_1")}}));
    call("checkPay");
    frames(2);
    EXPECT_EQ(vorn->count("onPurchaseItemComplete"), 2);
}

// ---- cloud ----

TEST_F(SdkTest, ACloudSaveLoadsBackTheSameText) {
    install();
    // Quotes, a line break, a tab and characters outside ASCII are the parts most easily lost when
    // text is stored inside JSON, so the loaded string must equal this one exactly.
    const std::string text = "{\"golds\":120,\"name\":\"Zoë 星\"}\nsecond line\t\"quoted\"";
    call("cloudSave", {text});
    // One frame is enough here: cloud answers do not wait for the ten-frame delay that videos and
    // purchases use.
    frames(1);
    EXPECT_EQ(cloud->got, (std::vector<Message>{{"OnSnapshotSaved", std::nullopt}}));
    install(); // and across a restart
    call("cloudLoad");
    frames(1);
    // The last message is compared because the earlier OnSnapshotSaved is still in the list, the
    // receiver having outlived the restart.
    EXPECT_EQ(cloud->got.back(), (Message{"OnSnapshotLoaded", text}));
    EXPECT_TRUE(vorn->got.empty());
}

// A failed load is reported to the game, but a failed save is silent. The game can therefore learn
// of an offline save only from the missing OnSnapshotSaved.
TEST_F(SdkTest, ACloudLoadWithoutASaveOrOfflineAnswersAnErrorAndAnOfflineSaveGetsNoAnswer) {
    install();
    call("cloudLoad");
    frames(1);
    EXPECT_EQ(cloud->got, (std::vector<Message>{{"OnSnapshotLoadedErr", std::nullopt}}));

    call("cloudSave", {std::string("kept")});
    frames(1);
    // Drops the answers to the first load and to the good save, so the comparison below sees the
    // offline calls alone.
    cloud->got.clear();
    install(SdkFaults::parse("cloud-offline"));
    call("cloudSave", {std::string("lost")});
    call("cloudLoad");
    frames(3);
    // Two calls were made and one message came: it belongs to the load, and the save got none.
    EXPECT_EQ(cloud->got, (std::vector<Message>{{"OnSnapshotLoadedErr", std::nullopt}}));
    install();
    call("cloudLoad");
    frames(1);
    EXPECT_EQ(cloud->got.back(), (Message{"OnSnapshotLoaded", std::string("kept")})) << "the offline save changed nothing";
}

// ---- analytics and the shape of calls ----

TEST_F(SdkTest, AnalyticsAreJournalledAndFailUnderAnalyticsThrow) {
    // The argument types matter as much as the values: the price is a float and the numbers "5"
    // and "30" are strings, as the methods' signatures want them.
    const std::vector<std::pair<std::string, eng::NativeArgs>> calls = {
        {"AdjustTrackEvent", {std::string("abc123"), std::string("Launch_Event")}},
        {"AdjustTrackPurchaseEvent", {4.99f, std::string("def456"), std::string("IAP_Event")}},
        {"FirebaseTrackEvent", {std::string("LaunchGame")}},
        {"FirebaseTrackLevelEvent", {std::string("EnterGamelevel_N"), std::string("5")}},
        {"FirebaseTrackResEvent", {std::string("GetGoldChest"), std::string("30")}},
    };
    install();
    for (const auto& [method, args] : calls) EXPECT_NO_THROW(call(method, args)) << method;
    for (const auto& [method, args] : calls) {
        const auto lines = journalled("call", method);
        ASSERT_EQ(lines.size(), 1u) << method;
        ASSERT_EQ(lines[0]["args"].size(), args.size());
        // Both sides go through the journal's own conversion, so this checks that the arguments
        // and their order were kept. The price is checked against a literal below, which does not
        // lean on that conversion.
        for (size_t i = 0; i < args.size(); ++i) EXPECT_EQ(lines[0]["args"][i], SdkJournal::argToJson(args[i]));
    }
    EXPECT_FLOAT_EQ(journalled("call", "AdjustTrackPurchaseEvent")[0]["args"][0].get<float>(), 4.99f);

    // The new SDK starts with an empty journal and the throwing mode on. The same five calls that
    // passed above must now fail.
    install(SdkFaults::parse("analytics-throw"));
    for (const auto& [method, args] : calls) {
        // Caught by hand and not with a throw macro, because the text of the error must name the
        // method as well. ADD_FAILURE does not leave the loop, so the remaining methods are still
        // tried.
        try {
            call(method, args);
            ADD_FAILURE() << method << " did not throw";
        } catch (const eng::NativeCallError& e) {
            EXPECT_NE(std::string(e.what()).find(method), std::string::npos) << e.what();
        }
    }
    // The other calls still work.
    EXPECT_NO_THROW(call("ContactUs"));
    EXPECT_TRUE(ask("HasVideo", {std::string("free")}));
}

TEST_F(SdkTest, ACallOfAnotherShapeIsAnErrorNamingIt) {
    install();
    struct Case {
        const char* className;
        const char* method;
        // Matched by exact type with no conversion: the integer 5 is refused where a Float is
        // wanted, although C++ would convert it.
        eng::NativeArgs args;
        // Picks the bridge entry. The return type is part of the shape, so HasVideo called as a
        // plain call fails, and so does ShowRate asked for a bool.
        bool query;
        const char* named; // in the error
    };
    const Case cases[] = {
        {"vorn.common.VornPlatform", "ShowVideo", {std::string("free")}, false, "ShowVideo takes () or (String, Boolean), not (String)"},
        {"vorn.common.VornPlatform", "AdjustTrackPurchaseEvent", {5, std::string("a"), std::string("b")}, false, "(Float, String, String), not (Integer, String, String)"},
        {"vorn.common.VornPlatform", "cloudSave", {}, false, "cloudSave takes (String)"},
        {"vorn.common.VornPlatform", "PurchaseItem", {true}, false, "not (Boolean)"},
        {"vorn.common.VornPlatform", "HasVideo", {}, false, "HasVideo returns a bool"},
        {"vorn.common.VornPlatform", "ShowRate", {}, true, "ShowRate returns nothing"},
        {"vorn.common.VornPlatform", "ShowBanner", {}, false, "no method vorn.common.VornPlatform.ShowBanner"},
        {"vorn.common.OtherPlatform", "ContactUs", {}, false, "no class for vorn.common.OtherPlatform.ContactUs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        try {
            if (c.query) bridge().callStaticBool(c.className, c.method, c.args);
            else bridge().callStatic(c.className, c.method, c.args);
            ADD_FAILURE() << "no error";
        } catch (const eng::NativeCallError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
    // Each refused call is journalled with its error.
    int refused = 0;
    // Eight rows were refused, so eight lines must have an "error" key, among them those for an
    // unknown method and an unknown class.
    for (const auto& line : sdk->journal().lines()) refused += line.contains("error") ? 1 : 0;
    EXPECT_EQ(refused, int(std::size(cases)));
}

// ---- rating, contact, injected answers ----

TEST_F(SdkTest, RatingAndContactAreJournalledNotices) {
    install();
    call("ShowRate");
    call("ContactUs");
    std::vector<std::string> notices;
    for (const auto& line : sdk->journal().lines()) {
        // The test above uses value() with a default because call lines need not have an "event"
        // key, and reading a missing key of a const object with brackets is undefined in this JSON
        // library.
        if (line.value("event", "") == "notice") notices.push_back(line["text"]);
    }
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[0].find("Rate"), std::string::npos);
    EXPECT_NE(notices[1].find("Contact"), std::string::npos);
    frames(5);
    EXPECT_TRUE(vorn->got.empty()) << "they need no answer";
}

// An injected answer is routed by its message name alone, with no call before it. It waits for the
// next frame like a real answer, and messages for one receiver keep the order in which they were
// injected.
TEST_F(SdkTest, AnInjectedAnswerGoesToTheReceiverOfItsMessage) {
    install();
    sdk->inject("onFinishOffer", std::string("250"));
    sdk->inject("OnSnapshotLoadedErr", std::nullopt);
    sdk->inject("onFinishWatchVideo", std::nullopt);
    EXPECT_TRUE(vorn->got.empty()) << "delivered with the next frame";
    frames(1);
    EXPECT_EQ(vorn->got, (std::vector<Message>{{"onFinishOffer", std::string("250")}, {"onFinishWatchVideo", std::nullopt}}));
    EXPECT_EQ(cloud->got, (std::vector<Message>{{"OnSnapshotLoadedErr", std::nullopt}}));
    try {
        // An unknown name fails here, at the injection, not later when the frame would deliver it.
        sdk->inject("onFinishWatchAd", std::nullopt);
        ADD_FAILURE() << "no error";
    } catch (const eng::NativeCallError& e) {
        EXPECT_NE(std::string(e.what()).find("onFinishWatchAd"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("onPurchaseItemComplete"), std::string::npos) << "it lists the messages";
    }
    EXPECT_EQ(journalled("answer", "onFinishOffer")[0]["injected"], true);
}

// The receivers are found by object name. The usual two still exist in this test, so their empty
// lists prove that the settings replace the default names and do not add to them.
TEST_F(SdkTest, ReceiverNamesAreSettings) {
    DesktopSdkOptions o = options();
    o.vornObject = "Bridge Keeper";
    o.cloudObject = "Cloud Keeper";
    auto* keeper = engine.createObject("Bridge Keeper")->addComponent<test::Inbox>();
    auto* cloudKeeper = engine.createObject("Cloud Keeper")->addComponent<test::Inbox>();
    install(o);
    call("ShowVideo");
    call("cloudLoad");
    // Ten frames cover the slower of the two answers, the video's.
    frames(10);
    EXPECT_EQ(keeper->count("onFinishWatchVideo"), 1);
    EXPECT_EQ(cloudKeeper->count("OnSnapshotLoadedErr"), 1);
    EXPECT_TRUE(vorn->got.empty());
    EXPECT_TRUE(cloud->got.empty());
}

} // namespace
} // namespace sdk

// The bridge to the native SDK: what reaches the SDK in each store build and when nothing
// does, the no-ads rule, which failures are swallowed, and how the SDK's answers are read.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/data/game_bean.h"
#include "game/platform/ad_platform.h"
#include "game/platform/vorn_platform.h"
#include "tests/game/platform/sdk_test_support.h"

namespace game {
namespace {

using test::BridgeTest;
using test::SdkCall;
using test::vornCall;

// Every operation that talks to the SDK, with a name for failure messages.
struct Operation {
    // Also the key by which tests look an operation up, and the method name they tell the SDK to
    // fail. It therefore has to match the SDK's spelling wherever a test uses it that way.
    const char* name;
    // The arguments are fixed but the build flags are read when it runs, so one operation can be
    // run under each store build in turn.
    std::function<void()> run;
};
// Lets a failure show the operation's name, since the std::function member has no readable form.
std::ostream& operator<<(std::ostream& out, const Operation& op) { return out << op.name; }

// The list is built on the first call and the same vector is returned afterwards, so iterators
// taken from separate calls belong together and references to its elements stay valid.
const std::vector<Operation>& everyOperation() {
    static const std::vector<Operation> ops = {
        {"HasVideo", [] { VornPlatform::HasVideo(ADPlatform::PAGE_FREE); }},
        {"ShowVideo", [] { VornPlatform::ShowVideo(ADPlatform::PAGE_FREE, true); }},
        {"ShowInterstitial", [] { VornPlatform::ShowInterstitial("GameWin", false); }},
        {"AdjustTrackEvent", [] { VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_Launch_Event, ADPlatform::FireBase_Launch_Event); }},
        {"AdjustTrackPurchaseEvent", [] { VornPlatform::AdjustTrackPurchaseEvent(4.99f, ADPlatform::Adjust_IAP_Event, ADPlatform::FireBase_IAP_Event); }},
        {"FirebaseTrackEvent", [] { VornPlatform::FirebaseTrackEvent(ADPlatform::FireBase_LaunchGame); }},
        {"FirebaseTrackLevelEvent", [] { VornPlatform::FirebaseTrackLevelEvent(ADPlatform::FireBase_PassGamelevel_N, "5"); }},
        {"FirebaseTrackResEvent", [] { VornPlatform::FirebaseTrackResEvent(ADPlatform::FireBase_GetGoldIAP, "600"); }},
        {"PurchaseItem", [] { VornPlatform::PurchaseItem("iap_golds_1"); }},
        {"CheckPay", [] { VornPlatform::CheckPay(); }},
        {"ContactUs", [] { VornPlatform::ContactUs(); }},
        {"ShowRate", [] { VornPlatform::ShowRate(); }},
        {"cloudSave", [] { VornPlatform::cloudSave("{}"); }},
        {"cloudLoad", [] { VornPlatform::cloudLoad(); }},
    };
    return ops;
}

class VornPlatformTest : public BridgeTest {
protected:
    // The state is static and would outlast a test that sets it to 1. With that value left behind,
    // interstitials in later tests would send nothing.
    void SetUp() override { GameBean::isAdState = 0; }
    void TearDown() override { GameBean::isAdState = 0; }
};

// ---- the guard ----

TEST_F(VornPlatformTest, WithTheSdkSwitchedOffNoVideoIsOfferedAndNothingReachesTheSdk) {
    FrameworkInit::isUseSdk = false;
    // The two builds send different arguments, and some operations exist in just one of them, so
    // the switch has to stop calls on both paths.
    for (bool google : {false, true}) {
        FrameworkInit::isGoogleVersion = google;
        EXPECT_FALSE(VornPlatform::HasVideo(ADPlatform::PAGE_FREE));
        for (const Operation& op : everyOperation()) op.run();
    }
    // The streamed front() is evaluated only when the check fails, and then the list has at least
    // one call.
    EXPECT_TRUE(backend().calls.empty()) << backend().calls.front();
}

TEST_F(VornPlatformTest, WithoutTheStartUpKeeperNothingReachesTheSdk) {
    // The set-up installed a keeper and switched the SDK on. Taking away the keeper alone must be
    // enough to stop every operation.
    FrameworkInit::instance = nullptr;
    EXPECT_FALSE(VornPlatform::isPhonePlatform());
    EXPECT_FALSE(VornPlatform::HasVideo(ADPlatform::PAGE_FREE));
    for (const Operation& op : everyOperation()) op.run();
    EXPECT_TRUE(backend().calls.empty());
}

// ---- what each store build sends ----

struct ShapeCase {
    Operation op;
    // The complete list of calls in order, not just the one of interest. An empty list means this
    // build sends nothing, as with ShowRate here and CheckPay in the Google Play build.
    std::vector<SdkCall> otherBuild;
    std::vector<SdkCall> googleBuild;
};
std::ostream& operator<<(std::ostream& out, const ShapeCase& c) { return out << c.op; }

// The analytics event that goes out ahead of each interstitial, the same in both builds.
const std::vector<SdkCall> kInsAdsPair = {
    vornCall("AdjustTrackEvent", {std::string(ADPlatform::Adjust_InsAds_Event), std::string("InsAds_Event")})};

// Works on a copy of the pair and puts the interstitial call after it. The order counts, because
// the recorded calls are compared as a sequence.
std::vector<SdkCall> withInsAds(SdkCall call) {
    std::vector<SdkCall> calls = kInsAdsPair;
    calls.push_back(std::move(call));
    return calls;
}

class VornShapeTest : public VornPlatformTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(VornShapeTest, EachBuildSendsItsOwnArguments) {
    const ShapeCase& c = GetParam();
    FrameworkInit::isGoogleVersion = false;
    c.op.run();
    EXPECT_EQ(backend().calls, c.otherBuild) << "other store build";
    // Without this the second comparison would also see the calls of the first build.
    backend().calls.clear();
    FrameworkInit::isGoogleVersion = true;
    c.op.run();
    EXPECT_EQ(backend().calls, c.googleBuild) << "Google Play build";
}

std::vector<ShapeCase> shapeCases() {
    const auto& ops = everyOperation();
    // The name must be spelled exactly as in everyOperation(), because the found entry is
    // dereferenced at once. Names are compared as strings; comparing two const char pointers would
    // compare addresses.
    auto op = [&](const char* name) {
        return *std::find_if(ops.begin(), ops.end(), [&](const Operation& o) { return std::string(o.name) == name; });
    };
    // For operations that send the same call in both builds. The name serves both as the lookup
    // key and as the expected SDK method, so CheckPay, which the SDK knows as checkPay, needs a
    // row of its own.
    auto same = [&](const char* name, eng::NativeArgs args) {
        const std::vector<SdkCall> calls = {vornCall(name, args)};
        return ShapeCase{op(name), calls, calls};
    };
    using S = std::string;
    // The Google Play build drops the arguments of the video and interstitial calls: HasVideo
    // sends "free" in the other build and an empty list there. Event names such as "Launch_Event"
    // are written out, so a changed constant in ADPlatform fails here, while the Adjust values are
    // compared with the constants themselves.
    return {
        {op("HasVideo"), {vornCall("HasVideo", {S("free")})}, {vornCall("HasVideo")}},
        {op("ShowVideo"), {vornCall("ShowVideo", {S("free"), true})}, {vornCall("ShowVideo")}},
        {op("ShowInterstitial"), withInsAds(vornCall("ShowInterstitial", {S("GameWin"), false})),
         withInsAds(vornCall("ShowInterstitial"))},
        {op("CheckPay"), {vornCall("checkPay")}, {}},
        {op("ShowRate"), {}, {vornCall("ShowRate")}},
        same("AdjustTrackEvent", {S(ADPlatform::Adjust_Launch_Event), S("Launch_Event")}),
        same("AdjustTrackPurchaseEvent", {4.99f, S(ADPlatform::Adjust_IAP_Event), S("IAP_Event")}),
        same("FirebaseTrackEvent", {S("LaunchGame")}),
        same("FirebaseTrackLevelEvent", {S("PassGamelevel_N"), S("5")}),
        same("FirebaseTrackResEvent", {S("GetGoldIAP"), S("600")}),
        same("PurchaseItem", {S("iap_golds_1")}),
        same("ContactUs", {}),
        same("cloudSave", {S("{}")}),
        same("cloudLoad", {}),
    };
}

INSTANTIATE_TEST_SUITE_P(Operations, VornShapeTest, testing::ValuesIn(shapeCases()));

TEST_F(VornPlatformTest, HasVideoAnswersWhatTheSdkSays) {
    // Both answers are asked for in one test, so neither a fixed result nor one remembered from
    // the first call would pass.
    backend().videoReady = false;
    EXPECT_FALSE(VornPlatform::HasVideo(ADPlatform::PAGE_FREE));
    backend().videoReady = true;
    EXPECT_TRUE(VornPlatform::HasVideo(ADPlatform::PAGE_FREE));
}

TEST_F(VornPlatformTest, APlayerWhoBoughtNoAdsGetsNoInterstitialAndNoInterstitialEvent) {
    // The list must stay empty, so the check has to come before the analytics event and not just
    // before the interstitial. With the state at 0, each of these calls would record two entries.
    GameBean::isAdState = 1;
    for (bool google : {false, true}) {
        FrameworkInit::isGoogleVersion = google;
        VornPlatform::ShowInterstitial("GameLose", false);
    }
    EXPECT_TRUE(backend().calls.empty());
}

// ---- failures ----

TEST_F(VornPlatformTest, AFailingAnalyticsOrCloudCallIsPrintedAndForgotten) {
    // The operations that swallow an SDK error. Adding a name here demands both that nothing is
    // thrown and that the error is logged.
    const std::vector<std::string> quiet = {"AdjustTrackEvent", "AdjustTrackPurchaseEvent", "FirebaseTrackEvent",
                                            "FirebaseTrackLevelEvent", "FirebaseTrackResEvent", "cloudSave", "cloudLoad"};
    for (const Operation& op : everyOperation()) {
        if (std::find(quiet.begin(), quiet.end(), op.name) == quiet.end()) continue;
        // Assignment replaces the whole set, so one method fails at a time.
        backend().failing = {op.name};
        // The line looked for below must come from this operation and not from an earlier round.
        sdk_.logLines.clear();
        EXPECT_NO_THROW(op.run()) << op;
        EXPECT_TRUE(sdk_.loggedContaining("e the SDK refused " + std::string(op.name))) << op;
    }
}

TEST_F(VornPlatformTest, OtherFailingCallsReachTheirCaller) {
    for (const char* method : {"HasVideo", "ShowVideo", "ShowInterstitial", "PurchaseItem", "ContactUs"}) {
        // For ShowInterstitial only its own call fails. The event before it succeeds, so the error
        // that comes out is the interstitial's.
        backend().failing = {method};
        const Operation& op = *std::find_if(everyOperation().begin(), everyOperation().end(),
                                            [&](const Operation& o) { return std::string(o.name) == method; });
        EXPECT_THROW(op.run(), eng::NativeCallError) << method;
    }
}

TEST_F(VornPlatformTest, AnInterstitialWhoseEventFailsIsStillShown) {
    backend().failing = {"AdjustTrackEvent"};
    VornPlatform::ShowInterstitial("GamePause", false);
    // The backend records a call before it throws, which is why the failed event still appears in
    // the list ahead of the interstitial.
    EXPECT_EQ(backend().methods(), (std::vector<std::string>{"AdjustTrackEvent", "ShowInterstitial"}));
}

// ---- videos and gifts ----

TEST_F(VornPlatformTest, TwoWatchedMessagesForOneVideoPayOnce) {
    int paid = 0;
    VornPlatform::FinishWatchVideo.subscribe(&paid, [&] { ++paid; });
    sdk_.answerVorn("onFinishWatchVideo", "free");
    sdk_.answerVorn("onFinishWatchVideo", "free");
    EXPECT_EQ(paid, 1);
    // The subscription itself must be gone, not merely skipped, or it would pay for the next
    // video.
    EXPECT_EQ(VornPlatform::FinishWatchVideo.subscriberCount(), 0u);
}

TEST_F(VornPlatformTest, ARewardThatSetsUpTheNextVideoKeepsThatSubscription) {
    int first = 0, second = 0;
    // The reward subscribes again while the message is still being handled. The old subscriptions
    // have to be removed before the callbacks run; clearing them afterwards would lose the new
    // one. Traced: the first message gives first 1 and second 0, the next one leaves first at 1
    // and makes second 1.
    VornPlatform::FinishWatchVideo.subscribe(&first, [&] {
        ++first;
        VornPlatform::FinishWatchVideo.subscribe(&second, [&] { ++second; });
    });
    sdk_.answerVorn("onFinishWatchVideo");
    EXPECT_EQ(second, 0);
    sdk_.answerVorn("onFinishWatchVideo");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(VornPlatformTest, CleaningForgetsEveryWaitingReward) {
    int paid = 0;
    VornPlatform::FinishWatchVideo.subscribe(&paid, [&] { ++paid; });
    // Cleaning drops the subscription without calling it, so paid stays at 0 even after the
    // message arrives.
    VornPlatform::cleanFinishWatchVideo();
    sdk_.answerVorn("onFinishWatchVideo");
    EXPECT_EQ(paid, 0);
}

TEST_F(VornPlatformTest, GiftSubscribersHearEveryGift) {
    int gifts = 0;
    VornPlatform::FinishWatchGift.subscribe(&gifts, [&] { ++gifts; });
    sdk_.answerVorn("onFinishWatchGift", "");
    // Unlike a watched video, a gift does not use up its subscription, so the same subscriber
    // hears the second message as well.
    sdk_.answerVorn("onFinishWatchGift", "");
    EXPECT_EQ(gifts, 2);
}

TEST_F(VornPlatformTest, AMessageTheBridgeDoesNotKnowIsLeftUndelivered) {
    sdk_.answerVorn("onSomethingElse", "1");
    EXPECT_EQ(sdk_.bridge().undelivered(), 1);
    // Nobody subscribes to gifts in this test, yet the count stays at 1: a message counts as
    // delivered when its receiver knows the method, whether or not anyone listens.
    sdk_.answerVorn("onFinishWatchGift");
    EXPECT_EQ(sdk_.bridge().undelivered(), 1);
}

// ---- purchases ----

struct PurchaseCase {
    // Empty means the message came without any text, which is a different case from an empty
    // string.
    std::optional<std::string> text;
    // The result code followed by the product id.
    std::optional<std::pair<int, std::string>> heard; // nothing: ignored
};
std::ostream& operator<<(std::ostream& out, const PurchaseCase& c) {
    // The quotes keep an empty string apart from a missing text in the output.
    return out << (c.text ? "\"" + *c.text + "\"" : std::string("no text"));
}

class PurchaseMessageTest : public VornPlatformTest, public testing::WithParamInterface<PurchaseCase> {};

TEST_P(PurchaseMessageTest, TheResultAndProductIdAreReadOrTheMessageIsIgnored) {
    const PurchaseCase& c = GetParam();
    std::vector<std::pair<int, std::string>> heard;
    VornPlatform::PurchaseItemComplete.subscribe(&heard, [&](int result, std::string id) { heard.emplace_back(result, id); });
    sdk_.answerVorn("onPurchaseItemComplete", c.text);
    if (c.heard) {
        // Comparing with a list of one also proves that the subscriber was called exactly once.
        EXPECT_EQ(heard, (std::vector<std::pair<int, std::string>>{*c.heard}));
    } else {
        EXPECT_TRUE(heard.empty());
        // Dropping the message silently is not enough; the log has to say that it was ignored.
        EXPECT_TRUE(sdk_.loggedContaining("onPurchaseItemComplete ignored"));
    }
}

using Heard = std::pair<int, std::string>;
// The text is read as fields between commas: a whole number, a product id that is not empty, then
// anything. "0,iap_libao_2,GPA.3345-1123" is heard as 0 and "iap_libao_2", while "0,,iap_ads" is
// ignored because its second field is empty. Negative results pass; a leading space, a fraction or
// a number too large for an int does not.
INSTANTIATE_TEST_SUITE_P(
    Texts, PurchaseMessageTest,
    testing::Values(PurchaseCase{"0,iap_golds_1", Heard{0, "iap_golds_1"}},
                    PurchaseCase{"0,iap_libao_2,GPA.3345-1123", Heard{0, "iap_libao_2"}},
                    PurchaseCase{"1,iap_ads", Heard{1, "iap_ads"}},
                    PurchaseCase{"-1,iap_ads", Heard{-1, "iap_ads"}},
                    PurchaseCase{"x,iap_golds_1", std::nullopt}, PurchaseCase{"", std::nullopt},
                    PurchaseCase{std::nullopt, std::nullopt}, PurchaseCase{"0", std::nullopt},
                    PurchaseCase{"0,", std::nullopt}, PurchaseCase{"0,,iap_ads", std::nullopt},
                    PurchaseCase{",iap_golds_1", std::nullopt}, PurchaseCase{" 0,iap_golds_1", std::nullopt},
                    PurchaseCase{"0.0,iap_golds_1", std::nullopt},
                    PurchaseCase{"99999999999,iap_golds_1", std::nullopt}));

// ---- offers ----

struct OfferCase {
    std::optional<std::string> text;
    std::optional<int> coins; // nothing: ignored
};
std::ostream& operator<<(std::ostream& out, const OfferCase& c) {
    return out << (c.text ? "\"" + *c.text + "\"" : std::string("no text"));
}

class OfferMessageTest : public VornPlatformTest, public testing::WithParamInterface<OfferCase> {};

TEST_P(OfferMessageTest, AWholeNumberOfCoinsIsPassedOnAndAnythingElseIgnored) {
    const OfferCase& c = GetParam();
    std::vector<int> heard;
    VornPlatform::FinishOffer.subscribe(&heard, [&](int coins) { heard.push_back(coins); });
    sdk_.answerVorn("onFinishOffer", c.text);
    // Tests whether a value is present, not whether it is nonzero, so the case "0" expects the
    // subscriber to hear 0.
    if (c.coins) {
        EXPECT_EQ(heard, std::vector<int>{*c.coins});
    } else {
        EXPECT_TRUE(heard.empty());
        EXPECT_TRUE(sdk_.loggedContaining("onFinishOffer ignored"));
    }
}

// The limit itself is passed on and one more is ignored. 2147483647 fits an int and is still
// ignored, so the limit lies below it and the + 1 cannot overflow. "7 " shows that the whole text
// has to be the number, with nothing after it.
INSTANTIATE_TEST_SUITE_P(
    Texts, OfferMessageTest,
    testing::Values(OfferCase{"250", 250}, OfferCase{"0", 0},
                    OfferCase{std::to_string(VornPlatform::kMaxOfferCoins), VornPlatform::kMaxOfferCoins},
                    OfferCase{std::to_string(VornPlatform::kMaxOfferCoins + 1), std::nullopt},
                    OfferCase{"-5", std::nullopt}, OfferCase{"12.5", std::nullopt}, OfferCase{"abc", std::nullopt},
                    OfferCase{"", std::nullopt}, OfferCase{std::nullopt, std::nullopt}, OfferCase{"7 ", std::nullopt},
                    OfferCase{"99999999999", std::nullopt}, OfferCase{"2147483647", std::nullopt}));

} // namespace
} // namespace game

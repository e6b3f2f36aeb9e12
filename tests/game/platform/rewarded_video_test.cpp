// The steps of every reward button: the reward at once without the SDK, the no-ads notice
// without a video, and otherwise a reward paid once, and only, when the video was watched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/platform/ad_platform.h"
#include "game/platform/rewarded_video.h"
#include "tests/game/platform/sdk_test_support.h"

namespace game {
namespace {

using test::vornCall;

// A reward button; what it was paid is counted outside it, so it can be read after the
// button is gone.
class RewardProbe : public eng::Component {
public:
    // When null, pay() counts in paid below. A test that destroys the button points this at a
    // local int, which has to outlive the last message that could still pay.
    int* paidTo = nullptr;
    int paid = 0;
    void pay() { ++(paidTo ? *paidTo : paid); }
};

class RewardedVideoTest : public test::BridgeTest {
protected:
    // Base class members are initialised first, so the engine and its SDK set-up already exist
    // when the button is created.
    RewardProbe* probe = engine_.createObject("Reward Button")->addComponent<RewardProbe>();
};

TEST_F(RewardedVideoTest, WithoutTheSdkTheRewardComesAtOnceAndNoVideoIsStarted) {
    FrameworkInit::isUseSdk = false;
    EXPECT_FALSE(RewardedVideo::show(ADPlatform::PAGE_FREE, probe, &RewardProbe::pay));
    EXPECT_EQ(probe->paid, 1);
    EXPECT_TRUE(backend().calls.empty());
}

TEST_F(RewardedVideoTest, WithoutAVideoTheNoAdsNoticeShowsAndNothingIsPaid) {
    test::NoticeBoard notices{engine_};
    backend().videoReady = false;
    // If the video were started in spite of the false answer, this would post one "watched"
    // message, and deliver() below would turn it into a payment that fails the test.
    backend().finishesPerVideo = 1;
    EXPECT_FALSE(RewardedVideo::show(ADPlatform::PAGE_FREE, probe, &RewardProbe::pay));
    sdk_.bridge().deliver();
    EXPECT_EQ(probe->paid, 0);
    EXPECT_EQ(backend().methods(), std::vector<std::string>{"HasVideo"});
    EXPECT_EQ(notices.shown(), std::vector<std::string>{test::NoticeBoard::textOf("key_noads")});
}

TEST_F(RewardedVideoTest, WithAVideoTheRewardWaitsForTheWatchedVideoAndIsPaidOnce) {
    EXPECT_TRUE(RewardedVideo::show(ADPlatform::PAGE_SIGNIN, probe, &RewardProbe::pay));
    EXPECT_EQ(backend().calls, (std::vector<test::SdkCall>{vornCall("HasVideo", {std::string("signin")}),
                                                          vornCall("ShowVideo", {std::string("signin"), true})}));
    EXPECT_EQ(probe->paid, 0);
    sdk_.answerVorn("onFinishWatchVideo", "signin");
    // The first message uses up the subscription, so this one finds nobody to pay and the count
    // stays at 1.
    sdk_.answerVorn("onFinishWatchVideo", "signin");
    EXPECT_EQ(probe->paid, 1);
}

TEST_F(RewardedVideoTest, AVideoLeftUnwatchedPaysNothingWhenTheNextOneIsWatched) {
    RewardProbe* earlier = engine_.createObject("Earlier Button")->addComponent<RewardProbe>();
    RewardedVideo::show(ADPlatform::PAGE_FREE, earlier, &RewardProbe::pay);
    RewardedVideo::show(ADPlatform::PAGE_FREE, probe, &RewardProbe::pay);
    // One message answers after two calls of show(). The second call has to replace the first
    // one's subscription; if both were kept, earlier would be paid too.
    sdk_.answerVorn("onFinishWatchVideo");
    EXPECT_EQ(earlier->paid, 0);
    EXPECT_EQ(probe->paid, 1);
}

TEST_F(RewardedVideoTest, AScreenClosedDuringItsVideoGetsNothing) {
    int paid = 0;
    probe->paidTo = &paid;
    RewardedVideo::show(ADPlatform::PAGE_FREE, probe, &RewardProbe::pay);
    engine_.destroy(&probe->object());
    // A frame passes between the destruction and the SDK's answer. From here on probe must not be
    // read, which is why the count is a local.
    engine_.runFrame(1.0 / 60.0);
    sdk_.answerVorn("onFinishWatchVideo");
    EXPECT_EQ(paid, 0);
}

TEST_F(RewardedVideoTest, AVideoTheSdkCannotShowFailsTheButton) {
    // HasVideo still answers true, so show() gets as far as ShowVideo, whose error must come out
    // to the caller.
    backend().failing = {"ShowVideo"};
    EXPECT_THROW(RewardedVideo::show(ADPlatform::PAGE_FREE, probe, &RewardProbe::pay), eng::NativeCallError);
    EXPECT_EQ(probe->paid, 0);
}

} // namespace
} // namespace game

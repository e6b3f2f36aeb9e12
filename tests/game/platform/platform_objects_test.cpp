// The bridge's receivers exist in every scene, and only once.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/platform/google_play_save_control.h"
#include "game/platform/platform_objects.h"
#include "game/platform/vorn_platform.h"
#include "tests/game/platform/sdk_test_support.h"

namespace game {
namespace {

// Checks the objects that receive the native bridge's messages: they outlive a scene change, and
// creating them twice does not double them. The fixture has already made them, so the tests look
// them up or send them a message and count how often the matching event fires.
class PlatformObjectsTest : public test::BridgeTest {};

TEST_F(PlatformObjectsTest, TheReceiversSurviveASceneChange) {
    // The new scene's builder makes only "Anything", so receivers found afterwards must have been
    // carried over.
    engine_.scenes().registerBuilder("Next", [](eng::Scene& scene, int) { scene.createObject("Anything"); });
    engine_.scenes().loadNow("Next");
    eng::Object* vorn = engine_.find(kVornPlatformObjectName);
    eng::Object* cloud = engine_.find(kGooglePlaySaveObjectName);
    ASSERT_NE(vorn, nullptr);
    ASSERT_NE(cloud, nullptr);
    EXPECT_NE(vorn->getComponent<VornPlatform>(), nullptr);
    EXPECT_NE(cloud->getComponent<GooglePlaySaveControl>(), nullptr);

    int gifts = 0;
    VornPlatform::FinishWatchGift.subscribe(&gifts, [&] { ++gifts; });
    sdk_.answerVorn("onFinishWatchGift");
    // Finding the objects is not enough; a message must still reach them after the change.
    EXPECT_EQ(gifts, 1);
}

TEST_F(PlatformObjectsTest, MakingThemAgainAddsNoSecondReceiver) {
    createPlatformObjects(engine_);
    int gifts = 0;
    VornPlatform::FinishWatchGift.subscribe(&gifts, [&] { ++gifts; });
    sdk_.answerVorn("onFinishWatchGift");
    // A second receiver handling the same message would raise the count to 2; the cloud receiver
    // is checked in the same way below.
    EXPECT_EQ(gifts, 1);
    int closed = 0;
    GooglePlaySaveControl::cloudRequestDone.subscribe(&closed, [&] { ++closed; });
    sdk_.answer(kGooglePlaySaveObjectName, "OnSnapshotSaved");
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace game

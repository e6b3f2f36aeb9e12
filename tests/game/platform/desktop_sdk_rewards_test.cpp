// A reward button of the game played through the desktop SDK itself, in each of its
// fault modes: the win's double reward is paid once after a watched video, never for an
// abandoned one, and the no-ads notice shows when there is no video.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/device/native_bridge.h"
#include "game/level_ui/game_hud_control.h"
#include "sdk/desktop_sdk.h"
#include "tests/common/temp_folder.h"
#include "tests/game/data/data_test_support.h"
#include "tests/game/platform/sdk_test_support.h"

namespace game {
namespace {

class DesktopSdkRewardTest : public test::PlayerStateFixture {
protected:
    void play(const std::string& modes) {
        start();
        sdk::DesktopSdkOptions options;
        options.dataFolder = folder.path();
        options.faults = sdk::SdkFaults::parse(modes);
        auto desktop = std::make_unique<sdk::DesktopSdk>(engine_, options);
        desktop_ = desktop.get();
        bridge_.bridge().setBackend(std::move(desktop));
        hud = engine_.createObject("GameHUD")->addComponent<GameHUDControl>();
        hud->levelData = GameData::instance().levelData.front();
        hud->levelData.reward = 20;
        hud->b_doubleAds = engine_.createObject("b_doubleAds");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_.runFrame(1.0 / 60.0);
    }
    int watchedAnswers() const {
        int n = 0;
        for (const auto& line : desktop_->journalLines()) n += line.value("method", "") == "onFinishWatchVideo";
        return n;
    }

    eng::test::TempFolder folder;
    test::SdkSetup bridge_{engine_};
    test::NoticeBoard notices_{engine_};
    sdk::DesktopSdk* desktop_ = nullptr;
    GameHUDControl* hud = nullptr;
};

TEST_F(DesktopSdkRewardTest, TheDoubleRewardInEachFaultMode) {
    struct Case {
        const char* modes;
        int paid;         // gold the button pays in the end
        int watched;      // "watched" answers the SDK sends
        bool noAdsNotice; // the player is told there is no video
    };
    const Case cases[] = {
        {"", 20, 1, false},
        {"no-video", 0, 0, true},
        {"abandon-video", 0, 0, false},
        {"duplicate-video", 20, 2, false}, // the second answer finds nobody waiting
        {"analytics-throw", 20, 1, false}, // failing analytics never cost the player a reward
        {"purchase-fail,cloud-offline", 20, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("modes: ") + c.modes);
        play(c.modes);
        const int before = GameBean::playerGolds;
        hud->click_doubleRewarde();
        frames(60); // the SDK answers 30 frames after the call without a window
        EXPECT_EQ(GameBean::playerGolds - before, c.paid);
        EXPECT_EQ(watchedAnswers(), c.watched);
        EXPECT_EQ(!notices_.shown().empty(), c.noAdsNotice);
        EXPECT_EQ(hud->b_doubleAds->activeSelf(), c.paid == 0);
        engine_.destroy(&hud->object());
        frames(120); // the notice goes
    }
}

} // namespace
} // namespace game

/*
 * Decides whether a reward is paid now, refused or left waiting on VornPlatform::FinishWatchVideo.
 * The subscription is made before ShowVideo, so the answer cannot come before someone listens for
 * it.
 */
#include "game/platform/rewarded_video.h"

#include "engine/core/ref.h"
#include "game/platform/vorn_platform.h"
#include "game/screens/tips_control.h"
#include "game/shell/framework_init.h"

namespace game {

bool RewardedVideo::show(std::string_view eventType, eng::Component& owner, std::function<void()> reward) {
    if (!FrameworkInit::isUseSdk) {
        reward();
        return false;
    }
    if (!VornPlatform::HasVideo(eventType)) {
        if (TipsControl* tips = TipsControl::instance) tips->showNoAdsTips();
        return false;
    }
    // A video left unwatched earlier must not pay its reward along with this one.
    VornPlatform::cleanFinishWatchVideo();
    // The callback holds a Ref and not the bare address, so it can tell later whether the owner
    // still exists.
    eng::Ref<eng::Component> alive{&owner};
    VornPlatform::FinishWatchVideo.subscribe(&owner, [alive, reward = std::move(reward)] {
        if (alive.get()) reward();
    });
    VornPlatform::ShowVideo(eventType, true);
    return true;
}

} // namespace game

// The steps every reward button takes to pay its reward for a watched video: without the
// native SDK the reward comes at once; without a video the no-ads notice shows; otherwise
// the reward waits for the SDK's word that this video was watched, and is paid once.
//
//   if (RewardedVideo::show(ADPlatform::PAGE_FREE, this, &GameHUDControl::revive))
//       VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_TotalRewardAds_Event, ADPlatform::FireBase_TotalRewardAds_Event);
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/component.h"

namespace game {

class RewardedVideo {
public:
    // Returns true when a video was started, so the button sends its click analytics.
    // `reward` runs only while `owner` still exists: a screen closed during the video
    // gets nothing. A failing ShowVideo throws to the caller.
    static bool show(std::string_view eventType, eng::Component& owner, std::function<void()> reward);

    template <class Owner>
    static bool show(std::string_view eventType, Owner* owner, void (Owner::*reward)()) {
        return show(eventType, *owner, [owner, reward] { (owner->*reward)(); });
    }
};

} // namespace game

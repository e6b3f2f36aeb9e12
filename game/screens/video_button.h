// A button that offers a rewarded video: it is offered only while the native SDK has a
// video for its placement, asked when it comes on screen and twice a second after. It
// stays active while not offered (drawn clear and untouchable), so it sees a video arrive.
// What a click pays is the screen's business (RewardedVideo).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas_group.h"

namespace game {

class VideoButton : public eng::Component {
public:
    static constexpr double kAskSeconds = 0.5; // how often the SDK is asked while on screen

    std::string placement = "free"; // the placement name sent to the SDK (ADPlatform::PAGE_...)

    VideoButton() = default;
    VideoButton(const VideoButton& other) : Component(other), placement(other.placement) {}

    bool isOffered() const { return offered_; }
    // Asks the SDK now and shows or hides the button.
    void refresh();

    void onEnabled() override;

private:
    eng::Routine askAgain();
    eng::CanvasGroup& group();

    eng::Ref<eng::CanvasGroup> group_;
    eng::RoutineHandle asking_;
    bool offered_ = true;
};

} // namespace game

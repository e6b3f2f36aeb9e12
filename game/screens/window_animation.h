// The motion of a window: each time it is shown it pops in (scale 0.8 to 1 while fading
// in, easing out, 0.2 s); closing, it shrinks a little and fades out (0.12 s), then the
// window goes. Real time, so a slowed game still opens its windows briskly.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"

namespace game {

class WindowAnimation : public eng::Component {
public:
    static constexpr float kInFromScale = 0.8f;
    static constexpr double kInSeconds = 0.2;
    static constexpr float kOutToScale = 0.9f;
    static constexpr double kOutSeconds = 0.12;

    WindowAnimation() = default;
    WindowAnimation(const WindowAnimation& other) : Component(other) {}

    void onEnabled() override { playIn(); }
    // Pops in from the start.
    void playIn();
    // Shrinks and fades out, then calls `done` (at once when the window is not shown).
    void playOut(std::function<void()> done);

private:
    eng::CanvasGroup& group();
    eng::Ref<eng::CanvasGroup> group_;
};

} // namespace game

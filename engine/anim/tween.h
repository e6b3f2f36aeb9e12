// A handle to one value animation, made by TweenSystem. Setters chain and apply to
// the running animation; a handle to one that has ended reads as inactive and
// ignores every call, so owners may keep handles as long as they like.
//
//   Tween pop = tweens.scale(panel, 1.f, 0.2).from(0.8f).ease(Ease::BackOut);   // pop-in
//   pop.onComplete([this] { showButtons(); });
//   pop.kill();                  // stops where it is, no callback
//   pop.kill(true);              // jumps to the end and calls onComplete
#pragma once

#include <cstdint>
#include <functional>

#include "engine/anim/easing.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class TweenSystem;

enum class LoopMode {
    Restart, // every pass runs from the start value to the end value
    Yoyo,    // every other pass runs back
};

class Tween {
public:
    Tween() = default;

    // Shapes progress; quadratic ease-out unless told.
    Tween& ease(Ease curve);
    // Seconds before it starts; the start value is read when the delay ends.
    Tween& delay(double seconds);
    // `passes` runs in all (-1: forever); onComplete follows the last one.
    Tween& loops(int passes, LoopMode mode = LoopMode::Restart);
    // Real time instead of scaled time (menus shown while the game is paused).
    Tween& unscaledTime(bool unscaled = true);
    Tween& onComplete(std::function<void()> callback);
    // Starts from this value instead of the current one, and shows it at once.
    // The value has the animation's own kind (one float, a Vec3 or a Color); a float
    // given to a Vec3 animation goes to all three axes (a uniform scale).
    Tween& from(float value);
    Tween& from(Vec3 value);
    Tween& from(Color value);

    void pause();
    void resume();
    // Ends it. `complete`: first jump to the end value and call onComplete.
    void kill(bool complete = false);

    // Still running or paused (waiting out its delay counts).
    bool active() const;
    bool paused() const;

private:
    friend class TweenSystem;
    Tween(TweenSystem* system, uint32_t index, uint32_t generation);

    Ref<TweenSystem> system_;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

} // namespace eng

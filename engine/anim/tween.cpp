/*
 * Forwards each call on a handle to the animation's state inside the system. Every method first
 * looks the state up with TweenSystem::find and does nothing to it when the result is null.
 * Setters write straight into that state and return the handle for chaining, while from also shows
 * its value and kill ends the animation through the system.
 */
#include "engine/anim/tween.h"

#include <cassert>

#include "engine/anim/tween_system.h"

namespace eng {

Tween::Tween(TweenSystem* system, uint32_t index, uint32_t generation)
    : system_(system), index_(index), generation_(generation) {}

Tween& Tween::ease(Ease curve) {
    auto* s = TweenSystem::find(*this);
    if (s) s->ease = curve;
    return *this;
}

Tween& Tween::delay(double seconds) {
    auto* s = TweenSystem::find(*this);
    // Ignored once the animation has started, so set it in the chain that makes the animation.
    if (s && !s->started) s->delay = seconds;
    return *this;
}

Tween& Tween::loops(int passes, LoopMode mode) {
    auto* s = TweenSystem::find(*this);
    assert(passes != 0 && "a value animation runs at least one pass (or -1 for forever)");
    if (s) {
        s->passes = passes;
        s->loopMode = mode;
    }
    return *this;
}

Tween& Tween::unscaledTime(bool unscaled) {
    auto* s = TweenSystem::find(*this);
    if (s) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
    auto* s = TweenSystem::find(*this);
    // There is one callback; a second call replaces the first.
    if (s) s->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::from(float value) {
    auto* s = TweenSystem::find(*this);
    if (!s) return *this;
    assert((s->dims == 1 || s->dims == 3) && s->kind != TweenSystem::Kind::Count &&
           s->kind != TweenSystem::Kind::CountInt &&
           "from(float) on an animation of a Color, or on a count (it has its own start)");
    // from(0.8f) fills all three components with 0.8, which is what makes a uniform scale on a
    // Vec3.
    s->start = {{value, value, value}};
    s->hasStart = true;
    // Progress 0 puts the start value on the target now, even if a delay is still to run; a target
    // that is gone is not written to.
    if (system_->targetAlive(*s)) system_->applyProgress(*s, 0.f);
    return *this;
}

Tween& Tween::from(Vec3 value) {
    auto* s = TweenSystem::find(*this);
    if (!s) return *this;
    assert(s->dims == 3 && "from(Vec3) on an animation that is not of a Vec3");
    s->start = {{value.x, value.y, value.z}};
    s->hasStart = true;
    if (system_->targetAlive(*s)) system_->applyProgress(*s, 0.f);
    return *this;
}

Tween& Tween::from(Color value) {
    auto* s = TweenSystem::find(*this);
    if (!s) return *this;
    assert(s->dims == 4 && "from(Color) on an animation that is not of a Color");
    s->start = {{value.r, value.g, value.b, value.a}};
    s->hasStart = true;
    if (system_->targetAlive(*s)) system_->applyProgress(*s, 0.f);
    return *this;
}

void Tween::pause() {
    auto* s = TweenSystem::find(*this);
    if (s) s->paused = true;
}

void Tween::resume() {
    auto* s = TweenSystem::find(*this);
    if (s) s->paused = false;
}

void Tween::kill(bool complete) {
    auto* s = TweenSystem::find(*this);
    if (!s) return;
    // finish and release get only the index, so the lookup above must first confirm that this
    // handle's animation still exists.
    if (complete) system_->finish(index_);
    else system_->release(index_);
}

bool Tween::active() const {
    auto* s = TweenSystem::find(*this);
    // Also false when the target is gone though the state remains; paused does not check the
    // target.
    return s && system_->targetAlive(*s);
}

bool Tween::paused() const {
    auto* s = TweenSystem::find(*this);
    return s && s->paused;
}

} // namespace eng

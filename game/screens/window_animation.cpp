/*
 * Both motions tween the object's scale and a canvas group's opacity side by side, and each first
 * kills what is still running on the object, so the latest call decides where the window ends up.
 */
#include "game/screens/window_animation.h"

#include "engine/anim/tween_system.h"
#include "engine/core/object.h"

namespace game {

eng::CanvasGroup& WindowAnimation::group() {
    if (!group_) {
        group_ = object().getComponent<eng::CanvasGroup>();
        if (!group_) group_ = object().addComponent<eng::CanvasGroup>();
    }
    return *group_;
}

void WindowAnimation::playIn() {
    eng::TweenSystem& tweens = eng::TweenSystem::of(engine());
    eng::CanvasGroup& g = group();
    tweens.killAll(object());
    object().localScale = {kInFromScale, kInFromScale, 1.f};
    g.alpha = 0.f;
    tweens.scale(object(), eng::Vec3{1.f, 1.f, 1.f}, kInSeconds).ease(eng::Ease::QuadOut).unscaledTime();
    tweens.fade(g, 1.f, kInSeconds).ease(eng::Ease::QuadOut).unscaledTime();
}

void WindowAnimation::playOut(std::function<void()> done) {
    // The caller still gets its `done` when there is nothing to animate; it must hold a function,
    // as calling an empty one throws.
    if (!object().activeInHierarchy()) {
        done();
        return;
    }
    eng::TweenSystem& tweens = eng::TweenSystem::of(engine());
    tweens.killAll(object());
    tweens.scale(object(), eng::Vec3{kOutToScale, kOutToScale, 1.f}, kOutSeconds).ease(eng::Ease::QuadIn).unscaledTime();
    // `done` hangs on the fade alone, which lasts as long as the shrink.
    tweens.fade(group(), 0.f, kOutSeconds).ease(eng::Ease::QuadIn).unscaledTime().onComplete(std::move(done));
}

} // namespace game

/*
 * Enabling asks at once and starts a routine that repeats the question, both through refresh(),
 * which puts the answer on a canvas group found or added on first use.
 */
#include "game/screens/video_button.h"

#include "engine/core/object.h"
#include "game/platform/vorn_platform.h"

namespace game {

eng::CanvasGroup& VideoButton::group() {
    if (!group_) {
        group_ = object().getComponent<eng::CanvasGroup>();
        if (!group_) group_ = object().addComponent<eng::CanvasGroup>();
    }
    return *group_;
}

void VideoButton::refresh() {
    offered_ = VornPlatform::HasVideo(placement);
    eng::CanvasGroup& g = group();
    g.alpha = offered_ ? 1.f : 0.f;
    g.interactable = offered_;
    g.blocksRaycasts = offered_;
}

void VideoButton::onEnabled() {
    refresh();
    stopRoutine(asking_); // a component enabled again keeps one question running
    asking_ = startRoutine(askAgain());
}

eng::Routine VideoButton::askAgain() {
    while (true) {
        // The wait comes first because onEnabled() has just asked.
        co_await eng::realSeconds(kAskSeconds);
        refresh();
    }
}

} // namespace game

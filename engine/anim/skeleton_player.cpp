/*
 * Ties a skeleton to its tracks and re-poses it each frame. update advances the tracks first, so
 * an animation set by one of their callbacks already shows in the pose that refreshPose then
 * builds. The constructor only stores the skin name; onCreated applies it.
 */
#include "engine/anim/skeleton_player.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace eng {

SkeletonPlayer::SkeletonPlayer(std::shared_ptr<const SkeletonData> data, std::string skin)
    : skeleton_(data), tracks_(data), skinName_(std::move(skin)) {}

// Builds new tracks rather than copying them, since the other player's reportError captures its
// own this.
SkeletonPlayer::SkeletonPlayer(const SkeletonPlayer& other)
    : Component(other), unscaledTime(other.unscaledTime), skeleton_(other.skeleton_.sharedData()),
      tracks_(other.skeleton_.sharedData()), skinName_(other.skinName_) {
    tracks_.timeScale = other.tracks_.timeScale;
}

void SkeletonPlayer::onCreated() {
    tracks_.reportError = [this](const std::string& message) {
        engine().error("\"" + object().name + "\": " + message);
    };
    if (!skinName_.empty()) setSkin(skinName_);
    refreshPose();
}

bool SkeletonPlayer::setSkin(std::string_view name) {
    if (!skeleton_.setSkin(name)) {
        engine().error("\"" + object().name + "\": skeleton \"" + skeleton_.data().name + "\" has no skin \"" +
                       std::string(name) + "\"");
        return false;
    }
    skinName_.assign(name);
    return true;
}

// The order matters: tracks write only what they key, so old values are reset first, and world
// transforms come from the finished local ones.
void SkeletonPlayer::refreshPose() {
    skeleton_.setToSetupPose();
    tracks_.apply(skeleton_);
    skeleton_.updateWorldTransform();
}

void SkeletonPlayer::update() {
    const Time& t = engine().time();
    tracks_.update(unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
    refreshPose();
}

} // namespace eng

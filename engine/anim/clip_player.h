// Plays AnimationClips by name on its object: each frame the clip's curves set the
// local position, scale, rotation, alpha or active flag of the object or of children
// by path, and events reached on the way go to onEvent. A clip that plays once stops
// on its last pose; a looping one runs until stopped or replaced.
//
//   auto* anim = box->addComponent<ClipPlayer>();
//   anim->addClip(getResBoxClip);                  // shared AnimationClip
//   anim->onEvent = [this](const ClipEvent& e) { if (e.name == "open") giveReward(); };
//   anim->play("GetResBox Animation");
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {

class ClipPlayer : public Component {
public:
    // Played whenever the component becomes enabled, when set.
    std::string playOnEnable;
    bool unscaledTime = false;
    // Events as the playhead reaches them (several in one frame come in time order).
    // Not copied with the component: a copy gets its own listener.
    std::function<void(const ClipEvent&)> onEvent;

    ClipPlayer() = default;
    ClipPlayer(const ClipPlayer& other);

    // Replaces a clip of the same name.
    void addClip(std::shared_ptr<const AnimationClip> clip);
    const AnimationClip* clip(std::string_view name) const;

    // Starts `name` from its beginning and shows its first pose at once. An unknown
    // name is reported and leaves whatever played before.
    bool play(std::string_view name);
    // Stops where it is; the properties keep their values.
    void stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool isPlaying(std::string_view name) const { return playing_ && playing_->name == name; }
    // Seconds into the playing clip (within the current pass of a loop).
    float time() const { return float(time_); }

    void onEnabled() override;
    void update() override;

private:
    struct Binding {
        const ClipCurve* curve = nullptr;
        Ref<Object> target;
        Ref<Component> alphaOwner;
        float* alpha = nullptr;
    };

    void bind();
    void apply(float time);
    // Fires the events in (from, to], or [from, to] when `fromIncluded`; false when a
    // listener stopped or replaced the clip.
    bool fire(double from, double to, bool fromIncluded);

    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::shared_ptr<const AnimationClip> playing_;
    std::vector<Binding> bindings_;
    double time_ = 0.0;
    bool fresh_ = false; // the playhead has not left its start: events there are still due
    uint32_t serial_ = 0; // moves on at every play and stop
};

} // namespace eng

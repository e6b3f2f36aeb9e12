// Plays a skeleton on its object: each frame the tracks advance (their callbacks
// run), then the skeleton is posed from its set-up pose plus the playing animations
// and its world transforms are computed. Drawing is separate: SkeletonRenderer in
// the world, UiSkeletonRenderer inside a canvas. To adjust bones by code, do it
// after this update (in a late update).
//
//   auto* cannon = turret->addComponent<SkeletonPlayer>(SkeletonData::load("anim/cannon"), "brass");
//   cannon->tracks().setAnimation(0, "fashe", false);
//   cannon->tracks().addAnimation(0, "daiji", true);
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_tracks.h"
#include "engine/core/component.h"

namespace eng {

class SkeletonPlayer : public Component {
public:
    bool unscaledTime = false;

    // An unknown skin is reported when the component is created.
    explicit SkeletonPlayer(std::shared_ptr<const SkeletonData> data, std::string skin = {});
    // The data, skin and settings; a copy starts with empty tracks and no listeners.
    SkeletonPlayer(const SkeletonPlayer& other);

    Skeleton& skeleton() { return skeleton_; }
    const Skeleton& skeleton() const { return skeleton_; }
    SkeletonTracks& tracks() { return tracks_; }
    const SkeletonTracks& tracks() const { return tracks_; }

    // False (reported, skin unchanged) for a name the data lacks.
    bool setSkin(std::string_view name);
    const std::string& skinName() const { return skinName_; }
    // Shows the set-up pose now, with the current animations over it.
    void refreshPose();

    void onCreated() override;
    void update() override;

private:
    Skeleton skeleton_;
    SkeletonTracks tracks_;
    std::string skinName_;
};

} // namespace eng

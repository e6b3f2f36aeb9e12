// One posed instance of SkeletonData: each bone's local pose and world transform,
// each slot's colour and shown attachment, and the skin that names the attachments.
// The pose is computed here without drawing; renderers read bones and slots.
//
//   Skeleton skeleton(SkeletonData::load("anim/cannon"));
//   skeleton.setSkin("jade");
//   skeleton.setToSetupPose();
//   skeleton.updateWorldTransform();
//   Vec2 muzzle = skeleton.bones()[skeleton.data().findBone("muzzle")].world.apply({0, 0});
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/core/color.h"
#include "engine/core/math.h"

namespace eng {

struct Bone {
    // Local pose, from the set-up pose and the animations.
    float x = 0.f, y = 0.f;
    float rotation = 0.f;
    float scaleX = 1.f, scaleY = 1.f;
    // Bone space to skeleton space, from updateWorldTransform().
    Affine2 world;
};

struct Slot {
    Color color = kWhite;
    std::string attachmentName; // "" for none
    const Attachment* attachment = nullptr; // found in the skin, else the default skin
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    const std::vector<Slot>& slots() const { return slots_; }

    // A skin by name; attachments missing from it come from "default". False (and
    // the skin unchanged) when the data has no such skin; "" sets no skin.
    bool setSkin(std::string_view name);
    const Skin* skin() const { return skin_; }

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // Shows `attachmentName` ("" for none) in a slot, as the skins resolve it.
    void setAttachment(int slot, std::string_view attachmentName);
    void setColor(int slot, Color color) { slots_[size_t(slot)].color = color; }

    // Parents before children, as the data orders them.
    void updateWorldTransform();

private:
    const Attachment* resolve(int slot, std::string_view attachmentName) const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    const Skin* skin_ = nullptr;
    const Skin* defaultSkin_ = nullptr;
};

} // namespace eng

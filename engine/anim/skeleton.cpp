/*
 * Poses one skeleton by copying set-up values into its own bones and slots, then turning local
 * poses into world transforms. Each slot caches the attachment its name leads to, so
 * setAttachment() and setSkin() both refresh that pointer through resolve(). World transforms do
 * not follow pose changes until updateWorldTransform() runs.
 */
#include "engine/anim/skeleton.h"

#include <cassert>
#include <utility>

namespace eng {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    assert(data_ && "a skeleton needs its data");
    bones_.resize(data_->bones.size());
    slots_.resize(data_->slots.size());
    // Found before the set-up pose, which resolves attachments through it.
    defaultSkin_ = data_->findSkin("default");
    setToSetupPose();
    updateWorldTransform();
}

bool Skeleton::setSkin(std::string_view name) {
    const Skin* skin = nullptr;
    if (!name.empty()) {
        skin = data_->findSkin(name);
        if (!skin) return false;
    }
    skin_ = skin;
    // The cached pointers came from the old skin; the names stay and are looked up again.
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i].attachment = resolve(int(i), slots_[i].attachmentName);
    return true;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& d = data_->bones[i];
        Bone& b = bones_[i];
        b.x = d.x;
        b.y = d.y;
        b.rotation = d.rotation;
        b.scaleX = d.scaleX;
        b.scaleY = d.scaleY;
    }
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].color = data_->slots[i].color;
        setAttachment(int(i), data_->slots[i].attachment);
    }
}

void Skeleton::setAttachment(int slot, std::string_view attachmentName) {
    Slot& s = slots_[size_t(slot)];
    // Skipping an unchanged name is enough, as setSkin() refreshes the pointers itself.
    if (s.attachmentName == attachmentName) return;
    s.attachmentName.assign(attachmentName);
    s.attachment = resolve(slot, attachmentName);
}

const Attachment* Skeleton::resolve(int slot, std::string_view attachmentName) const {
    if (attachmentName.empty()) return nullptr;
    if (skin_) {
        if (const Attachment* a = skin_->find(slot, attachmentName)) return a;
    }
    return defaultSkin_ ? defaultSkin_->find(slot, attachmentName) : nullptr;
}

void Skeleton::updateWorldTransform() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        Affine2 local = Affine2::fromTRS({b.x, b.y}, b.rotation, {b.scaleX, b.scaleY});
        int parent = data_->bones[i].parent;
        // One pass is enough because a parent comes earlier in the list, so its world transform is
        // already new.
        b.world = parent >= 0 ? bones_[size_t(parent)].world * local : local;
    }
}

} // namespace eng

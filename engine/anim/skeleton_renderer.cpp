/*
 * Draws a posed skeleton as sprites, leaving the pose itself alone. It finds the player on its own
 * object, then walks the slots in order, placing each attachment through its bone's world
 * transform. Slots with no attachment or no sprite are skipped.
 */
#include "engine/anim/skeleton_renderer.h"

#include "engine/anim/skeleton_player.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace eng {

void SkeletonRenderer::drawWorld(WorldDrawContext& context) {
    if (!player_) player_ = Ref<SkeletonPlayer>(object().getComponent<SkeletonPlayer>());
    const SkeletonPlayer* player = player_.get();
    if (!player) return;
    const Skeleton& skeleton = player->skeleton();
    // The unit scale applies before the object's matrix: at 0.01 a bone at x 250 sits at 2.5 in
    // the object's local space.
    const Affine2 root = object().localToWorldMatrix() *
                         Affine2::fromTRS({}, 0.f, {unitsPerSkeletonUnit, unitsPerSkeletonUnit});
    auto report = [this](const std::string& message) { engine().error("\"" + object().name + "\": " + message); };
    const auto& slots = skeleton.slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& slot = slots[i];
        if (!slot.attachment) continue;
        const Sprite* sprite = sprites_.get(*slot.attachment, report);
        if (!sprite) continue;
        // The pose's slots and the data's slots must share one index.
        const Bone& bone = skeleton.bones()[size_t(skeleton.data().slots[i].bone)];
        Color c{color.r * slot.color.r, color.g * slot.color.g, color.b * slot.color.b, color.a * slot.color.a};
        context.addSprite(*sprite, root * bone.world * AttachmentSprites::placement(*slot.attachment, *sprite), c);
    }
}

} // namespace eng

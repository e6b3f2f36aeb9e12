// Draws the SkeletonPlayer on its object in the world: every slot's attachment, in
// slot order, as one renderer at its sorting layer and order.
//
//   object->addComponent<SkeletonPlayer>(data, "brass");
//   auto* view = object->addComponent<SkeletonRenderer>();
//   view->unitsPerSkeletonUnit = 0.01f;   // 100 skeleton units to a world unit
#pragma once

#include "engine/anim/attachment_sprites.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/render/world_renderer.h"

namespace eng {

class SkeletonPlayer;

class SkeletonRenderer : public WorldRenderer {
public:
    float unitsPerSkeletonUnit = 0.01f; // world units
    Color color = kWhite;               // tints every slot

    SkeletonRenderer() = default;
    SkeletonRenderer(const SkeletonRenderer& other)
        : WorldRenderer(other), unitsPerSkeletonUnit(other.unitsPerSkeletonUnit), color(other.color) {}

    void drawWorld(WorldDrawContext& context) override;

private:
    Ref<SkeletonPlayer> player_;
    AttachmentSprites sprites_;
};

} // namespace eng

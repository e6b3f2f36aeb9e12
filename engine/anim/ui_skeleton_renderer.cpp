/*
 * Draws a posed skeleton as textured quads on an interface canvas and measures how far the pose
 * reaches. Both paths find the SkeletonPlayer through player and place each slot's attachment
 * through its bone's world matrix. Drawing adds the screen transform, colours and textures, while
 * drawExtent stays in element units and loads no sprite.
 */
#include "engine/anim/ui_skeleton_renderer.h"

#include <algorithm>

#include "engine/anim/skeleton_player.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/draw_list.h"
#include "engine/ui/grey_textures.h"

namespace eng {

namespace {

// The four corners of a sprite centred on its origin, in its pixels:
// bottom-left, bottom-right, top-right, top-left.
void corners(const Affine2& toScreen, Vec2 size, Vec2 (&out)[4]) {
    Vec2 h = size * 0.5f;
    out[0] = toScreen.apply({-h.x, -h.y});
    out[1] = toScreen.apply({h.x, -h.y});
    out[2] = toScreen.apply({h.x, h.y});
    out[3] = toScreen.apply({-h.x, h.y});
}

} // namespace

SkeletonPlayer* UiSkeletonRenderer::player() const {
    // Looked up on first need and again while the reference is empty, so a player added later is
    // still found. The member is mutable because const drawExtent comes through here too.
    if (!player_) player_ = Ref<SkeletonPlayer>(object().getComponent<SkeletonPlayer>());
    return player_.get();
}

void UiSkeletonRenderer::drawUi(UiDrawContext& context) {
    const SkeletonPlayer* p = player();
    if (!p) return;
    const Skeleton& skeleton = p->skeleton();
    const Affine2 root = context.toScreen * Affine2::fromTRS({}, 0.f, {unitsPerSkeletonUnit, unitsPerSkeletonUnit});
    auto report = [this](const std::string& message) { engine().error("\"" + object().name + "\": " + message); };
    const auto& slots = skeleton.slots();
    // Slot order is paint order: later slots cover earlier ones. The same index addresses the
    // posed slot and its entry in the skeleton data, which names the bone.
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& slot = slots[i];
        if (!slot.attachment) continue;
        const Sprite* sprite = sprites_.get(*slot.attachment, report);
        // One attachment without a sprite is left out; the rest of the skeleton is still drawn.
        if (!sprite) continue;
        Color c = lookOf({color.r * slot.color.r, color.g * slot.color.g, color.b * slot.color.b,
                          color.a * slot.color.a});
        if (drawsGrey()) c = greyOf(c);
        c = context.tint(c);
        if (c.a <= 0.f) continue;
        const Bone& bone = skeleton.bones()[size_t(skeleton.data().slots[i].bone)];
        Vec2 quad[4];
        // Applied from right to left: the attachment's placement on its bone, the bone's pose,
        // then unit scale and screen transform.
        corners(root * bone.world * AttachmentSprites::placement(*slot.attachment, *sprite), sprite->size(), quad);
        const Texture* texture = sprite->texture.get();
        if (drawsGrey() && texture) {
            // Locked chests and the like: the grey copy of the pictures, not only of the tint.
            if (const Texture* raster = DrawList::rasterForQuad(texture, quad, sprite->uvRect())) {
                // If either step yields nothing, the coloured texture stays and only the tint is
                // grey. The UV rectangle is used unchanged for both textures.
                if (const Texture* g = GreyTextures::shared().greyOf(sprite->texture, *raster)) texture = g;
            }
        }
        context.list.addQuad(texture, quad, sprite->uvRect(), c);
    }
}

Rect UiSkeletonRenderer::drawExtent(const Rect& rect) const {
    const SkeletonPlayer* p = player();
    if (!p) return rect;
    const Skeleton& skeleton = p->skeleton();
    const Affine2 root = Affine2::fromTRS({}, 0.f, {unitsPerSkeletonUnit, unitsPerSkeletonUnit});
    // Starts from the element's own rectangle, so the result never gets smaller than it. With a
    // rectangle from 0 to 100 and a corner at 130, the width becomes 130.
    float x0 = rect.x, y0 = rect.y, x1 = rect.xMax(), y1 = rect.yMax();
    const auto& slots = skeleton.slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const Attachment* a = slots[i].attachment;
        if (!a) continue;
        const Bone& bone = skeleton.bones()[size_t(skeleton.data().slots[i].bone)];
        // The attachment's own box, placed: no texture needed.
        Affine2 m = root * bone.world * Affine2::fromTRS({a->x, a->y}, a->rotation, {1.f, 1.f});
        Vec2 quad[4];
        corners(m, {a->width, a->height}, quad);
        // All four corners are needed, since a rotated bone can make any of them the outermost.
        for (const Vec2& q : quad) {
            x0 = std::min(x0, q.x);
            y0 = std::min(y0, q.y);
            x1 = std::max(x1, q.x);
            y1 = std::max(y1, q.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace eng

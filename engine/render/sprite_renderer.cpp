/*
 * Places a sprite through its object's matrix, both for drawing and for its world box; drawWorld
 * leaves culling and corner maths to the context.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/core/object.h"

namespace eng {

void SpriteRenderer::drawWorld(WorldDrawContext& context) {
    context.addSprite(sprite, object().localToWorldMatrix(), color, flipX, flipY, upright);
}

Rect SpriteRenderer::worldBounds() const {
    if (!sprite.valid()) return {object().position().x, object().position().y, 0.f, 0.f};
    Affine2 m = object().localToWorldMatrix();
    Vec2 size = sprite.size();
    float x0 = -sprite.pivot.x * size.x, y0 = -sprite.pivot.y * size.y;
    Vec2 c[4] = {m.apply({x0, y0}), m.apply({x0 + size.x, y0}), m.apply({x0 + size.x, y0 + size.y}),
                 m.apply({x0, y0 + size.y})};
    // Rotation tilts the corners, so the box spans all four: a centred 2 by 1 sprite turned 90
    // degrees gives 1 by 2.
    float lx = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), hx = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float ly = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), hy = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return {lx, ly, hx - lx, hy - ly};
}

} // namespace eng

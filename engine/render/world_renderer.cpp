/*
 * Keeps world renderers registered while enabled and turns sprites into screen-space quads.
 * addSprite() maps the sprite's corners to the screen, drops those out of view and appends the
 * rest to the draw list.
 */
#include "engine/render/world_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/render/render_registry.h"
#include "engine/render/sprite.h"

namespace eng {

// Registration comes before the subclass hook, and removal does too on disabling, so each hook
// sees the registry already updated.
void WorldRenderer::onEnabled() {
    RenderRegistry::of(engine()).add(*this);
    onRendererEnabled();
}

void WorldRenderer::onDisabled() {
    RenderRegistry::of(engine()).remove(*this);
    onRendererDisabled();
}

// Tests the bounding box, so a rotated quad near a corner may pass while off screen; touching an
// edge counts as visible.
bool WorldDrawContext::visible(const Vec2 (&c)[4]) const {
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return x1 >= screen.x && x0 <= screen.xMax() && y1 >= screen.y && y0 <= screen.yMax();
}

void WorldDrawContext::addSprite(const Sprite& sprite, const Affine2& objectToWorld, Color color, bool flipX,
                                 bool flipY, bool upright) {
    if (!sprite.texture || color.a <= 0.f) return;
    Vec2 size = sprite.size();
    float x0 = -sprite.pivot.x * size.x, y0 = -sprite.pivot.y * size.y;
    Affine2 m = worldToScreen * objectToWorld;
    Vec2 corners[4];
    if (upright) {
        // Keep the scale of the map, drop its rotation.
        float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
        // The lengths lose their sign; a negative determinant means a mirrored map, and negating
        // one axis restores it.
        if (m.a * m.d - m.b * m.c < 0.f) sx = -sx;
        Vec2 o{m.tx, m.ty};
        corners[0] = o + Vec2{x0 * sx, y0 * sy};
        corners[1] = o + Vec2{(x0 + size.x) * sx, y0 * sy};
        corners[2] = o + Vec2{(x0 + size.x) * sx, (y0 + size.y) * sy};
        corners[3] = o + Vec2{x0 * sx, (y0 + size.y) * sy};
        // Whole pixels: the software renderer copies them as they are.
        Vec2 snap{std::round(corners[0].x) - corners[0].x, std::round(corners[0].y) - corners[0].y};
        for (Vec2& c : corners) c += snap;
        // Corner 0 is whole by now, so rounding the size makes every corner whole: a width of 31.6
        // becomes 32.
        float w = std::round(corners[1].x - corners[0].x), h = std::round(corners[3].y - corners[0].y);
        corners[1].x = corners[2].x = corners[0].x + w;
        corners[2].y = corners[3].y = corners[0].y + h;
    } else {
        corners[0] = m.apply({x0, y0});
        corners[1] = m.apply({x0 + size.x, y0});
        corners[2] = m.apply({x0 + size.x, y0 + size.y});
        corners[3] = m.apply({x0, y0 + size.y});
    }
    if (!visible(corners)) return;
    Rect uv = sprite.uvRect();
    // Flips swap texture edges and leave the corners alone: x 0.25 with width 0.5 becomes 0.75
    // with -0.5.
    if (flipX) uv = {uv.x + uv.width, uv.y, -uv.width, uv.height};
    if (flipY) uv = {uv.x, uv.y + uv.height, uv.width, -uv.height};
    list.addQuad(sprite.texture.get(), corners, uv, color);
}

} // namespace eng

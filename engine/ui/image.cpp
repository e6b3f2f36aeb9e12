/*
 * Draws a sprite, or a plain colour when there is none, over the element's rectangle. drawUi()
 * settles the colour, fits the area and picks a shape by mode. The shapes ask textureFor() for a
 * texture suited to their size on screen, which may be a raster of a vector image or a grey copy.
 * Simple and linear images go to the list as one quad; sliced and radial ones build triangles in
 * the context's scratch buffers, which must be empty at the start, and flush them.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/assets/texture.h"
#include "engine/ui/grey_textures.h"
#include "engine/ui/rect_layout.h"

namespace eng {

namespace {

// Screen pixels per element unit along the element's x and y.
Vec2 pixelScale(const Affine2& m) { return {std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)}; }

Vertex vertexAt(const UiDrawContext& ctx, Vec2 local, Rgba8 color, Vec2 uv) { return {ctx.screen(local), color, uv}; }

} // namespace

void Image::setNativeSize() {
    if (!sprite.valid()) return;
    const Rect region = sprite.pixelRegion();
    if (RectLayout* l = layout()) l->setSize({region.width, region.height});
}

// The key is an address to compare, not to read: one byte past the texture keeps grey and coloured
// draws of a sprite out of one batch.
const void* Image::batchKey() const {
    const Texture* t = sprite.texture.get();
    if (!t) return nullptr;
    // The grey copy is another texture.
    return drawsGrey() ? static_cast<const void*>(reinterpret_cast<const char*>(t) + 1) : t;
}

const Texture* Image::textureFor(float screenWidth, float screenHeight) const {
    const Texture* tex = sprite.texture.get();
    if (!tex) return nullptr;
    if (tex->isVector()) {
        const Rect region = sprite.pixelRegion();
        // The raster covers the whole texture, so the sprite's region sets the scale: a 50 pixel
        // wide region shown 100 pixels wide gives 2, and a 200 pixel wide texture is rasterised at
        // 400. An empty region keeps scale 1.
        const float kx = region.width > 0.f ? screenWidth / region.width : 1.f;
        const float ky = region.height > 0.f ? screenHeight / region.height : 1.f;
        tex = &tex->rasterFor(std::max(1, int(std::ceil(float(tex->width()) * kx))),
                              std::max(1, int(std::ceil(float(tex->height()) * ky))));
    }
    if (drawsGrey()) {
        // Without a grey copy the coloured texture stays, under the grey tint from drawUi().
        if (const Texture* g = GreyTextures::shared().greyOf(sprite.texture, *tex)) tex = g;
    }
    return tex;
}

Rect Image::fitted(Rect area) const {
    if (!preserveAspect || !sprite.valid()) return area;
    const Rect region = sprite.pixelRegion();
    if (region.width <= 0.f || region.height <= 0.f || area.width <= 0.f || area.height <= 0.f) return area;
    const float aspect = region.width / region.height;
    // The area is wider than the sprite, so height decides: a 100x50 sprite in a 300x100 area
    // becomes 200x100, moved 50 to the right to sit in the middle.
    if (area.width / area.height > aspect) {
        const float w = area.height * aspect;
        return {area.x + (area.width - w) * 0.5f, area.y, w, area.height};
    }
    const float h = area.width / aspect;
    return {area.x, area.y + (area.height - h) * 0.5f, area.width, h};
}

void Image::drawUi(UiDrawContext& ctx) {
    // The order matters: the state tint comes before the grey, so a coloured tint turns grey too,
    // and the groups' alpha comes last.
    Color c = lookOf(color);
    if (drawsGrey()) c = greyOf(c);
    c = ctx.tint(c);
    if (c.a <= 0.f) return;
    const Rect area = fitted(ctx.rect);
    switch (mode) {
    case ImageMode::Simple: drawSimple(ctx, area, c); break;
    case ImageMode::Sliced:
        // Slicing works on the full rectangle and ignores preserveAspect; without a sprite or any
        // border the image is drawn as a simple one.
        if (sprite.valid() && border.left + border.right + border.bottom + border.top > 0.f) drawSliced(ctx, c);
        else drawSimple(ctx, area, c);
        break;
    case ImageMode::Filled:
        if (fillMethod == FillMethod::Radial360) drawRadial(ctx, area, c);
        else drawLinear(ctx, area, c);
        break;
    }
}

void Image::drawLinear(UiDrawContext& ctx, Rect area, Color c) {
    // The shown part of the rectangle and the same part of the sprite.
    const Rect part = linearFill(fillAmount, fillMethod, fillOrigin);
    if (part.width <= 0.f || part.height <= 0.f) return;
    const Vec2 px = pixelScale(ctx.toScreen);
    // Sized for the whole area, not the shown part, so the raster keeps its size while the fill
    // amount moves.
    const Texture* tex = textureFor(area.width * px.x, area.height * px.y);
    const Rect uv = sprite.uvRect();
    const Rect local{area.x + part.x * area.width, area.y + part.y * area.height, part.width * area.width,
                     part.height * area.height};
    // Texture v runs downwards while the fill's y runs upwards, hence the flip: a quarter from the
    // bottom takes v from 0.75 to 1 of the sprite.
    const Rect partUv{uv.x + part.x * uv.width, uv.y + (1.f - part.yMax()) * uv.height, part.width * uv.width,
                      part.height * uv.height};
    const Vec2 corners[4] = {ctx.screen(local.min()), ctx.screen({local.xMax(), local.y}), ctx.screen(local.max()),
                             ctx.screen({local.x, local.yMax()})};
    ctx.list.addQuad(tex, corners, partUv, c, tex ? DrawShape::Quad : DrawShape::Rect);
}

void Image::drawSimple(UiDrawContext& ctx, Rect area, Color c) {
    const Vec2 px = pixelScale(ctx.toScreen);
    const Texture* tex = textureFor(area.width * px.x, area.height * px.y);
    const Vec2 corners[4] = {ctx.screen(area.min()), ctx.screen({area.xMax(), area.y}), ctx.screen(area.max()),
                             ctx.screen({area.x, area.yMax()})};
    ctx.list.addQuad(tex, corners, sprite.uvRect(), c, tex ? DrawShape::Quad : DrawShape::Rect);
}

void Image::drawSliced(UiDrawContext& ctx, Color c) {
    const Rect r = ctx.rect;
    const Rect region = sprite.pixelRegion();
    const Rect uv = sprite.uvRect();
    const float l = border.left, rt = border.right, b = border.bottom, t = border.top;
    // Edges wider than the rectangle shrink together.
    const float kx = l + rt > r.width && l + rt > 0.f ? r.width / (l + rt) : 1.f;
    // For example, 30 + 30 in a height of 40 gives 2/3: both edges become 20 high and the middle
    // row has no height.
    const float ky = b + t > r.height && b + t > 0.f ? r.height / (b + t) : 1.f;
    const float xs[4] = {r.x, r.x + l * kx, r.xMax() - rt * kx, r.xMax()};
    const float ys[4] = {r.y, r.y + b * ky, r.yMax() - t * ky, r.yMax()};
    // Texture coordinates use the full border even when the edges shrink on screen, so the whole
    // edge is still shown, only smaller.
    const float us[4] = {uv.x, uv.x + l / region.width * uv.width, uv.xMax() - rt / region.width * uv.width, uv.xMax()};
    const float vs[4] = {uv.yMax(), uv.yMax() - b / region.height * uv.height, uv.y + t / region.height * uv.height,
                         uv.y};

    const Vec2 px = pixelScale(ctx.toScreen);
    // The edges keep the sprite's own scale, so the raster is chosen for the sprite's size and not
    // for the stretched rectangle.
    const Texture* tex = textureFor(region.width * px.x, region.height * px.y);
    const Rgba8 rgba = toRgba8(c);
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) ctx.vertices.push_back(vertexAt(ctx, {xs[i], ys[j]}, rgba, {us[i], vs[j]}));
    }
    for (uint32_t j = 0; j < 3; ++j) {
        for (uint32_t i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCentre) continue;
            // Vertices lie in rows of four from the bottom up, so the cell's corners are v0 bottom
            // left, v1 bottom right, v2 top right and v3 top left.
            const uint32_t v0 = j * 4 + i, v1 = v0 + 1, v2 = v0 + 5, v3 = v0 + 4;
            const uint32_t quad[6] = {v3, v2, v1, v3, v1, v0};
            ctx.indices.insert(ctx.indices.end(), std::begin(quad), std::end(quad));
        }
    }
    ctx.flush(tex, c, DrawShape::Triangles);
}

void Image::drawRadial(UiDrawContext& ctx, Rect area, Color c) {
    Vec2 points[kMaxRadialPoints];
    const int n = radialFill(fillAmount, fillOrigin, fillClockwise, points);
    if (n < 3) return;
    const Vec2 px = pixelScale(ctx.toScreen);
    const Texture* tex = textureFor(area.width * px.x, area.height * px.y);
    const Rect uv = sprite.uvRect();
    const Rgba8 rgba = toRgba8(c);
    for (int i = 0; i < n; ++i) {
        const Vec2 p = points[i];
        ctx.vertices.push_back(vertexAt(ctx, {area.x + p.x * area.width, area.y + p.y * area.height}, rgba,
                                        {uv.x + p.x * uv.width, uv.y + (1.f - p.y) * uv.height}));
    }
    // A fan around point 0: a quarter from the top has 4 points (centre, start, corner, end) and
    // gives 2 triangles.
    for (uint32_t i = 1; i + 1 < uint32_t(n); ++i) {
        const uint32_t tri[3] = {0, i, i + 1};
        ctx.indices.insert(ctx.indices.end(), std::begin(tri), std::end(tri));
    }
    ctx.flush(tex, c, DrawShape::Triangles);
}

} // namespace eng

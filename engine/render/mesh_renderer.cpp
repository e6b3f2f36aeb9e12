/*
 * Culls a mesh by its box, then carries its points to screen pixels and appends them to the draw
 * list as one batch.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"

namespace eng {

void MeshRenderer::drawWorld(WorldDrawContext& context) {
    if (!mesh || mesh->indices().empty() || color.a <= 0.f) return;
    // Read right to left: the object's transform, the world offset, then the camera, so turning
    // the object doesn't turn the offset.
    Affine2 toScreen = context.worldToScreen * Affine2{1.f, 0.f, 0.f, 1.f, offset.x, offset.y} *
                       object().localToWorldMatrix();
    const Rect& b = mesh->bounds();
    const Vec2 box[4] = {toScreen.apply(b.min()), toScreen.apply({b.xMax(), b.y}), toScreen.apply(b.max()),
                         toScreen.apply({b.x, b.yMax()})};
    if (!context.visible(box)) return;

    // Indices fit only their own points, so both lists follow the same test.
    const auto& points = texture ? mesh->drawPoints() : mesh->points();
    const auto& indices = texture ? mesh->drawIndices() : mesh->indices();
    scratch_.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const Mesh::Point& p = points[i];
        scratch_[i] = {toScreen.apply(p.position), toRgba8(color.withAlpha(color.a * p.alpha)), p.uv};
    }
    int rasterW = 0, rasterH = 0;
    if (texture && texture->isVector()) {
        // A vector texture gets a raster as fine as one texture unit is drawn, bounded.
        rasterW = std::clamp(int(std::lround(texturePixelsPerUv)), 8, 2048);
        // Keeps the texture's proportions: 256 across for a 512 by 128 texture gives 64 down.
        rasterH = rasterW * texture->height() / std::max(texture->width(), 1);
    }
    context.list.addTriangles(texture.get(), scratch_, indices, color, DrawShape::Triangles, rasterW, rasterH);
}

} // namespace eng

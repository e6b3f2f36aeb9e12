/*
 * Collects a frame's shapes as items over shared vertex and index arrays. A shape opens its item
 * with begin, which stamps the current source, blend and clip, then appends vertices and indices,
 * and closes with finish, which measures what was added. begin returns a reference into items_, so
 * no other item may be appended before finish. Indices count from the start of the whole vertex
 * array, which is why the shapes add their base. Rounded rectangles and circles first lay their
 * outline in scratch_ for fan to fill.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/texture.h"

namespace eng {

namespace {

// Enough segments that a curve's chords stay within about a third of a pixel.
int segmentsFor(float radius, float turnFraction) {
    // A chord over the angle 2t strays r * (1 - cos t) from the arc; setting that to 0.35 pixels
    // gives t, and pi / t chords make the circle. Radius 50 gives 27 for a full turn and 7 for a
    // quarter. The floor of 0.5 keeps tiny or zero radii from blowing up the division.
    float r = std::max(radius, 0.5f);
    int full = int(std::ceil(kPi / std::acos(std::max(-1.f, 1.f - 0.35f / r))));
    // Above a radius of about 1160 pixels the cap of 128 takes over for a full circle, and its
    // chords stray further.
    return std::clamp(int(std::ceil(full * turnFraction)), 2, 128);
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

} // namespace

// The clip stack is emptied too, so a pushClip left open does not carry over into the next use of
// the list.
void DrawList::clear() {
    items_.clear();
    vertices_.clear();
    indices_.clear();
    clips_.clear();
    clipStack_.clear();
    source_ = nullptr;
    blend_ = BlendMode::Alpha;
}

void DrawList::reserve(size_t items, size_t vertices) {
    items_.reserve(items);
    vertices_.reserve(vertices);
    // Sized for quads, which take 6 indices for 4 vertices.
    indices_.reserve(vertices * 3 / 2);
}

// clips_ just grows until clear(), because items keep indices into it; popClip shortens the stack
// alone. The stored rectangle is already intersected with the outer ones, so an item needs a
// single clip index. That index is an int16_t, which bounds a list to 32768 clips.
void DrawList::pushClip(Rect rect) {
    if (!clipStack_.empty()) rect = intersect(clips_[size_t(clipStack_.back())], rect);
    clips_.push_back(rect);
    clipStack_.push_back(int16_t(clips_.size() - 1));
}

void DrawList::popClip() {
    // A pop without a matching push is ignored.
    if (!clipStack_.empty()) clipStack_.pop_back();
}

// Call it before appending indices, since firstIndex is taken from the current size of indices_.
DrawItem& DrawList::begin(DrawShape shape, const Texture* texture, Color color) {
    DrawItem& item = items_.emplace_back();
    item.shape = shape;
    item.blend = blend_;
    item.clip = clipStack_.empty() ? int16_t(-1) : clipStack_.back();
    item.texture = texture;
    item.firstIndex = uint32_t(indices_.size());
    item.source = source_;
    item.color = color;
    return item;
}

void DrawList::finish(DrawItem& item, uint32_t firstVertex) {
    item.indexCount = uint32_t(indices_.size()) - item.firstIndex;
    item.firstVertex = firstVertex;
    item.vertexCount = uint32_t(vertices_.size()) - firstVertex;
    // An item without vertices keeps its default bounds.
    if (firstVertex >= vertices_.size()) return;
    // Starts from the first vertex and not from zero, which would stretch the box to the screen's
    // origin.
    Vec2 lo = vertices_[firstVertex].position, hi = lo;
    for (size_t i = firstVertex + 1; i < vertices_.size(); ++i) {
        Vec2 p = vertices_[i].position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    item.bounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

const Texture* DrawList::rasterForQuad(const Texture* texture, const Vec2 (&corners)[4], Rect uv) {
    if (!texture || !texture->isVector()) return texture;
    // The raster is for the whole image, so a quad showing part of it asks for more: 100 pixels
    // across a uv width of 0.25 needs 400. The absolute value admits mirrored regions, and the
    // floor prevents division by zero.
    float w = distance(corners[0], corners[1]) / std::max(std::fabs(uv.width), 1e-6f);
    float h = distance(corners[0], corners[3]) / std::max(std::fabs(uv.height), 1e-6f);
    return &texture->rasterFor(int(std::ceil(w)), int(std::ceil(h)));
}

void DrawList::addQuad(const Texture* texture, const Vec2 (&corners)[4], Rect uv, Color color, DrawShape shape) {
    // Resolved before begin, so the item records the raster and not the vector image.
    texture = rasterForQuad(texture, corners, uv);
    uint32_t base = uint32_t(vertices_.size());
    DrawItem& item = begin(shape, texture, color);
    Rgba8 c = toRgba8(color);
    // v runs down the image while y runs up the screen, so the bottom corners take the larger v.
    vertices_.push_back({corners[0], c, {uv.x, uv.y + uv.height}});
    vertices_.push_back({corners[1], c, {uv.x + uv.width, uv.y + uv.height}});
    vertices_.push_back({corners[2], c, {uv.x + uv.width, uv.y}});
    vertices_.push_back({corners[3], c, {uv.x, uv.y}});
    // Both triangles share the top-left to bottom-right diagonal: the software
    // renderer then takes an upright quad as one rectangle copy.
    const uint32_t order[6] = {3, 2, 1, 3, 1, 0};
    for (uint32_t i : order) indices_.push_back(base + i);
    finish(item, base);
}

void DrawList::addImage(const Texture* texture, Rect screen, Rect uv, Color color, DrawShape shape) {
    const Vec2 corners[4] = {
        {screen.x, screen.y}, {screen.xMax(), screen.y}, {screen.xMax(), screen.yMax()}, {screen.x, screen.yMax()}};
    addQuad(texture, corners, uv, color, shape);
}

void DrawList::addTriangles(const Texture* texture, std::span<const Vertex> vertices,
                            std::span<const uint32_t> indices, Color color, DrawShape shape, int rasterWidth,
                            int rasterHeight) {
    if (texture && texture->isVector()) {
        // Triangles have no single on-screen size to derive a raster from, so the caller's size is
        // used, or the texture's own.
        texture = &texture->rasterFor(rasterWidth > 0 ? rasterWidth : texture->width(),
                                      rasterHeight > 0 ? rasterHeight : texture->height());
    }
    uint32_t base = uint32_t(vertices_.size());
    DrawItem& item = begin(shape, texture, color);
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    // The caller's indices start at 0 for its own vertices; base moves them to where those were
    // appended.
    for (uint32_t i : indices) indices_.push_back(base + i);
    finish(item, base);
}

void DrawList::fillRect(Rect rect, Color color) { addImage(nullptr, rect, {0, 0, 1, 1}, color, DrawShape::Rect); }

void DrawList::fan(Vec2 centre, int pointCount, Color color, DrawShape shape) {
    // scratch_ holds the outline, counter-clockwise.
    uint32_t base = uint32_t(vertices_.size());
    DrawItem& item = begin(shape, nullptr, color);
    Rgba8 c = toRgba8(color);
    vertices_.push_back({centre, c, {}});
    for (int i = 0; i < pointCount; ++i) vertices_.push_back({scratch_[size_t(i)], c, {}});
    // One triangle per outline edge, with the modulo closing the last point to the first. The
    // outline must be fully visible from the centre, or triangles would overlap or spill outside
    // it.
    for (int i = 0; i < pointCount; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + 1 + uint32_t(i));
        indices_.push_back(base + 1 + uint32_t((i + 1) % pointCount));
    }
    finish(item, base);
}

void DrawList::fillRoundedRect(Rect rect, float radius, Color color) {
    // At most half the shorter side, so opposite corners cannot overlap: a 200 x 80 rectangle
    // asked for 60 gets 40.
    radius = std::clamp(radius, 0.f, std::min(rect.width, rect.height) * 0.5f);
    if (radius < 0.5f) {
        fillRect(rect, color);
        return;
    }
    int perCorner = segmentsFor(radius, 0.25f);
    scratch_.clear();
    const Vec2 centres[4] = {{rect.xMax() - radius, rect.y + radius},
                             {rect.xMax() - radius, rect.yMax() - radius},
                             {rect.x + radius, rect.yMax() - radius},
                             {rect.x + radius, rect.y + radius}};
    // Corners run from bottom-right counter-clockwise, matching `centres`, with arcs starting at
    // -90, 0, 90 and 180 degrees. Each arc includes both its ends, and the straight sides arise
    // between the end of one and the start of the next.
    for (int corner = 0; corner < 4; ++corner) {
        float start = -90.f + 90.f * float(corner);
        for (int i = 0; i <= perCorner; ++i) {
            float a = (start + 90.f * float(i) / float(perCorner)) * kDegToRad;
            scratch_.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
    }
    fan(rect.centre(), int(scratch_.size()), color, DrawShape::RoundedRect);
}

void DrawList::fillCircle(Vec2 centre, float radius, Color color) {
    int n = std::max(8, segmentsFor(radius, 1.f));
    scratch_.clear();
    for (int i = 0; i < n; ++i) {
        float a = 2.f * kPi * float(i) / float(n);
        scratch_.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    fan(centre, n, color, DrawShape::Circle);
}

void DrawList::strokeCircle(Vec2 centre, float radius, float width, Color color) {
    int n = std::max(8, segmentsFor(radius + width * 0.5f, 1.f));
    // The stroke is centred on the radius. When it is wider than the circle's diameter, the inner
    // edge stops at the centre and the ring becomes a disc.
    float inner = std::max(0.f, radius - width * 0.5f), outer = radius + width * 0.5f;
    uint32_t base = uint32_t(vertices_.size());
    DrawItem& item = begin(DrawShape::Ring, nullptr, color);
    Rgba8 c = toRgba8(color);
    for (int i = 0; i < n; ++i) {
        float a = 2.f * kPi * float(i) / float(n);
        Vec2 dir{std::cos(a), std::sin(a)};
        vertices_.push_back({centre + dir * inner, c, {}});
        vertices_.push_back({centre + dir * outer, c, {}});
    }
    for (int i = 0; i < n; ++i) {
        // Inner points sit at even offsets and outer ones at odd offsets, so step i starts at base
        // + 2i. The modulo joins the last step to the first.
        uint32_t a = base + uint32_t(2 * i), b = base + uint32_t(2 * ((i + 1) % n));
        const uint32_t tri[6] = {a, a + 1, b, b, a + 1, b + 1};
        indices_.insert(indices_.end(), std::begin(tri), std::end(tri));
    }
    finish(item, base);
}

void DrawList::line(Vec2 from, Vec2 to, float width, Color color) {
    Vec2 dir = (to - from).normalized();
    if (dir == Vec2{}) dir = {1.f, 0.f};
    // Half the width goes to each side of the line; the ends are cut flush at `from` and `to`.
    Vec2 side = Vec2{-dir.y, dir.x} * (width * 0.5f);
    const Vec2 corners[4] = {from - side, to - side, to + side, from + side};
    addQuad(nullptr, corners, {0, 0, 1, 1}, color, DrawShape::Line);
}

} // namespace eng

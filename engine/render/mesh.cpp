/*
 * Holds a mesh's points and triangles and derives a drawable copy whose texture coordinates lie in
 * 0..1, cutting triangles where the texture would repeat. The setters and clear() end in
 * refreshBounds, which raises version_; drawPoints and drawIndices rebuild the copy when its
 * version differs. A new way to change points_ or indices_ must therefore end there too. The const
 * readers write to that cached copy, so they are not plain reads.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

using Poly = std::vector<Mesh::Point>;

Mesh::Point mix(const Mesh::Point& a, const Mesh::Point& b, float t) {
    return {lerp(a.position, b.position, t), lerp(a.uv, b.uv, t), lerp(a.alpha, b.alpha, t)};
}

float coord(const Mesh::Point& p, int axis) { return axis == 0 ? p.uv.x : p.uv.y; }

// Cuts a convex polygon by the line coord == k into the part below and the part above.
void cut(const Poly& poly, int axis, float k, Poly& below, Poly& above) {
    below.clear();
    above.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
        const Mesh::Point& a = poly[i];
        const Mesh::Point& b = poly[(i + 1) % poly.size()];
        float ca = coord(a, axis), cb = coord(b, axis);
        // A point exactly on the line goes to both parts, so they share the edge and no gap opens.
        // The strict test below then adds no second point there, and also keeps cb - ca from being
        // zero.
        if (ca <= k) below.push_back(a);
        if (ca >= k) above.push_back(a);
        if ((ca < k && cb > k) || (ca > k && cb < k)) {
            // From 0.5 to 2 with the cut at 1, t is 1/3; position and alpha are interpolated along
            // with the uv.
            Mesh::Point m = mix(a, b, (k - ca) / (cb - ca));
            below.push_back(m);
            above.push_back(m);
        }
    }
}

// Splits `poly` along every whole number of `axis` it spans.
void splitAxis(const Poly& poly, int axis, std::vector<Poly>& out) {
    float lo = coord(poly[0], axis), hi = lo;
    for (const auto& p : poly) {
        lo = std::min(lo, coord(p, axis));
        hi = std::max(hi, coord(p, axis));
    }
    Poly rest = poly, below, above;
    // Starts at the first whole number above lo and stops before hi, so a polygon merely touching
    // a line is not cut. A span of 0.5 to 2.5 is cut at 1 and 2 into three pieces.
    for (float k = std::floor(lo) + 1.f; k < hi; k += 1.f) {
        cut(rest, axis, k, below, above);
        // Fewer than three points enclose no area.
        if (below.size() >= 3) out.push_back(below);
        rest = above;
        if (rest.size() < 3) return;
    }
    if (rest.size() >= 3) out.push_back(rest);
}

} // namespace

const std::vector<Mesh::Point>& Mesh::drawPoints() const {
    refreshDrawable();
    return drawPoints_;
}

const std::vector<uint32_t>& Mesh::drawIndices() const {
    refreshDrawable();
    return drawIndices_;
}

void Mesh::refreshDrawable() const {
    if (drawableVersion_ == version_) return;
    drawableVersion_ = version_;
    drawPoints_.clear();
    drawIndices_.clear();
    bool inside = std::all_of(points_.begin(), points_.end(), [](const Point& p) {
        return p.uv.x >= 0.f && p.uv.x <= 1.f && p.uv.y >= 0.f && p.uv.y <= 1.f;
    });
    // Nothing repeats, so the copy is taken as it is; a coordinate of exactly 1 still counts as
    // inside.
    if (inside) {
        drawPoints_ = points_;
        drawIndices_ = indices_;
        return;
    }
    std::vector<Poly> columns, cells;
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        Poly tri{points_[indices_[i]], points_[indices_[i + 1]], points_[indices_[i + 2]]};
        columns.clear();
        cells.clear();
        splitAxis(tri, 0, columns);
        // Columns along u are cut again along v. Cutting a convex piece leaves convex pieces, as
        // both cut and the fan below require.
        for (const Poly& c : columns) splitAxis(c, 1, cells);
        for (Poly& cell : cells) {
            // The piece's centre says which unit square it lies in.
            Vec2 centre;
            for (const Point& p : cell) centre += p.uv;
            centre = centre / float(cell.size());
            // A corner could mislead: in a piece spanning u 1 to 2, the corner at 2 would floor to
            // 2, while the centre gives 1 and maps the piece to 0..1. The clamp below absorbs
            // rounding at the edges.
            Vec2 shift{std::floor(centre.x), std::floor(centre.y)};
            uint32_t base = uint32_t(drawPoints_.size());
            for (Point p : cell) {
                p.uv = {std::clamp(p.uv.x - shift.x, 0.f, 1.f), std::clamp(p.uv.y - shift.y, 0.f, 1.f)};
                drawPoints_.push_back(p);
            }
            // A fan from the first point: four points give 0, 1, 2 and 0, 2, 3.
            for (uint32_t k = 1; k + 1 < cell.size(); ++k) {
                drawIndices_.push_back(base);
                drawIndices_.push_back(base + k);
                drawIndices_.push_back(base + k + 1);
            }
        }
    }
}

void Mesh::setStrip(std::span<const Point> points) {
    points_.assign(points.begin(), points.end());
    indices_.clear();
    // Each point from the third on makes a triangle with the two before it: four points give 0, 1,
    // 2 and 1, 2, 3. Neighbours therefore wind in opposite directions. Fewer than three points
    // give no triangles.
    for (uint32_t i = 2; i < points_.size(); ++i) {
        indices_.push_back(i - 2);
        indices_.push_back(i - 1);
        indices_.push_back(i);
    }
    refreshBounds();
}

void Mesh::setStrip(std::span<const Vec2> positions, std::span<const Vec2> uvs) {
    std::vector<Point> points(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        points[i].position = positions[i];
        // Positions beyond the end of `uvs` keep the default uv, and surplus uvs are ignored.
        if (i < uvs.size()) points[i].uv = uvs[i];
    }
    setStrip(points);
}

void Mesh::setTriangles(std::span<const Point> points, std::span<const uint32_t> indices) {
    points_.assign(points.begin(), points.end());
    indices_.clear();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        // A triangle with an index out of range is dropped whole, which lets refreshDrawable index
        // points_ unchecked. A trailing incomplete triple is dropped too.
        if (indices[i] < points_.size() && indices[i + 1] < points_.size() && indices[i + 2] < points_.size()) {
            indices_.insert(indices_.end(), indices.begin() + std::ptrdiff_t(i), indices.begin() + std::ptrdiff_t(i + 3));
        }
    }
    refreshBounds();
}

void Mesh::clear() {
    points_.clear();
    indices_.clear();
    refreshBounds();
}

void Mesh::refreshBounds() {
    // Raised before the early return, so an emptied mesh also discards its old drawable copy.
    ++version_;
    if (points_.empty()) {
        bounds_ = {};
        return;
    }
    Vec2 lo = points_[0].position, hi = lo;
    for (const Point& p : points_) {
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
    }
    bounds_ = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

} // namespace eng

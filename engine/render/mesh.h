// Geometry in an object's local space, shared by any number of mesh renderers (the
// road and its shadow draw one Mesh): a triangle strip or indexed triangles.
//
//   auto road = std::make_shared<Mesh>();
//   road->setStrip(points, uvs);          // p0 p1 p2 ...: triangles (0,1,2) (1,2,3) ...
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace eng {

class Mesh {
public:
    struct Point {
        Vec2 position; // local units
        Vec2 uv;       // texture coordinates; may run past 1 along a repeating road
        float alpha = 1.f;
    };

    // A triangle strip: every point after the second closes a triangle with the two before it.
    void setStrip(std::span<const Point> points);
    void setStrip(std::span<const Vec2> positions, std::span<const Vec2> uvs);
    void setTriangles(std::span<const Point> points, std::span<const uint32_t> indices);
    void clear();

    const std::vector<Point>& points() const { return points_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const Rect& bounds() const { return bounds_; } // local box of the points
    uint64_t version() const { return version_; }

    // The same surface with every texture coordinate inside 0..1, as SDL draws no
    // repeating textures: triangles crossing a whole-number coordinate are cut there
    // and each piece is shifted into the unit square. Made once per version.
    const std::vector<Point>& drawPoints() const;
    const std::vector<uint32_t>& drawIndices() const;

private:
    void refreshBounds();
    void refreshDrawable() const;

    std::vector<Point> points_;
    std::vector<uint32_t> indices_;
    Rect bounds_;
    uint64_t version_ = 0;
    mutable std::vector<Point> drawPoints_;
    mutable std::vector<uint32_t> drawIndices_;
    mutable uint64_t drawableVersion_ = ~uint64_t(0);
};

} // namespace eng

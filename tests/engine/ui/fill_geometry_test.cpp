/*
 * Checks the shapes of partly filled images in a unit square with y pointing up, without any
 * canvas or renderer. radialFill writes a triangle fan into the caller's array and returns its
 * point count, and the two fan helpers turn that into an area and an inside test. linearFill
 * returns a rectangle, which is compared directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/fill_geometry.h"

namespace eng {
namespace {

// Area of the fan (centre, rim...) and whether a point lies in one of its triangles.
float fanArea(const Vec2* p, int n) {
    // A fan of n points has n - 2 triangles, all sharing p[0]. Fewer than three points give an
    // area of 0.
    float area = 0.f;
    for (int i = 1; i + 1 < n; ++i) area += std::fabs(cross(p[i] - p[0], p[i + 1] - p[0])) * 0.5f;
    return area;
}

bool fanContains(const Vec2* p, int n, Vec2 q) {
    for (int i = 1; i + 1 < n; ++i) {
        // Tells on which side of each edge q lies. Equal signs mean inside, and accepting both
        // signs makes the test work for clockwise and counter-clockwise fans. A zero counts as
        // inside, so test points should stay off the edges.
        float a = cross(p[i] - p[0], q - p[0]), b = cross(p[i + 1] - p[i], q - p[i]), c = cross(p[0] - p[i + 1], q - p[i + 1]);
        if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)) return true;
    }
    return false;
}

TEST(FillGeometryTest, RadialFillCoversItsShareFromItsOrigin) {
    struct Case {
        float amount;
        FillOrigin origin;
        bool clockwise;
        Vec2 inside, outside;
    };
    // Amounts run round the square from the middle of the origin's side. From Top clockwise, 0.125
    // reaches the top-right corner, 0.375 the bottom-right and 0.625 the bottom-left. Each eighth
    // is a right triangle with legs of 0.5, so its area is 0.125.
    const Case cases[] = {
        {0.25f, FillOrigin::Top, true, {0.75f, 0.75f}, {0.25f, 0.75f}},     // top-right quarter
        {0.25f, FillOrigin::Top, false, {0.25f, 0.75f}, {0.75f, 0.75f}},    // top-left quarter
        {0.5f, FillOrigin::Bottom, true, {0.25f, 0.5f}, {0.75f, 0.5f}},     // left half
        {0.125f, FillOrigin::Right, false, {0.9f, 0.6f}, {0.9f, 0.4f}},     // up to the top-right corner
        {0.75f, FillOrigin::Left, false, {0.75f, 0.75f}, {0.25f, 0.75f}},   // all but the top-left quarter
        {0.625f, FillOrigin::Top, true, {0.25f, 0.1f}, {0.1f, 0.9f}},   // round to the bottom-left corner
        {1.0f, FillOrigin::Bottom, true, {0.01f, 0.99f}, {1.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " from " << int(c.origin) << (c.clockwise ? " cw" : " ccw"));
        Vec2 p[kMaxRadialPoints];
        int n = radialFill(c.amount, c.origin, c.clockwise, p);
        ASSERT_GE(n, 3);
        EXPECT_NEAR(fanArea(p, n), c.amount, 1e-5f); // exact at whole eighths
        EXPECT_TRUE(fanContains(p, n, c.inside));
        EXPECT_FALSE(fanContains(p, n, c.outside));
    }
    Vec2 p[kMaxRadialPoints];
    // Zero and negative amounts yield no points at all, not a fan without area.
    EXPECT_EQ(radialFill(0.f, FillOrigin::Top, true, p), 0);
    EXPECT_EQ(radialFill(-1.f, FillOrigin::Top, true, p), 0);
}

TEST(FillGeometryTest, RadialFillAreaGrowsWithTheAmount) {
    float last = 0.f;
    // Most of these steps fall between whole eighths, so only growth is checked until the full
    // square at the end.
    for (int i = 1; i <= 40; ++i) {
        Vec2 p[kMaxRadialPoints];
        int n = radialFill(float(i) / 40.f, FillOrigin::Bottom, true, p);
        float area = fanArea(p, n);
        EXPECT_GT(area, last);
        last = area;
    }
    EXPECT_NEAR(last, 1.f, 1e-5f);
}

TEST(FillGeometryTest, LinearFillsGrowFromTheirOrigin) {
    struct Case {
        float amount;
        FillMethod method;
        FillOrigin origin;
        Rect want;
    };
    // Filling from the far side moves the rectangle's start: 0.3 from Right begins at 1 - 0.3 =
    // 0.7. Amounts are clamped, so 1.5 fills everything and -1 leaves a height of 0.
    const Case cases[] = {
        {0.3f, FillMethod::Horizontal, FillOrigin::Left, {0, 0, 0.3f, 1}},
        {0.3f, FillMethod::Horizontal, FillOrigin::Right, {0.7f, 0, 0.3f, 1}},
        {0.6f, FillMethod::Vertical, FillOrigin::Bottom, {0, 0, 1, 0.6f}},
        {0.6f, FillMethod::Vertical, FillOrigin::Top, {0, 0.4f, 1, 0.6f}},
        {1.5f, FillMethod::Horizontal, FillOrigin::Left, {0, 0, 1, 1}},
        {-1.f, FillMethod::Vertical, FillOrigin::Bottom, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        Rect r = linearFill(c.amount, c.method, c.origin);
        EXPECT_NEAR(r.x, c.want.x, 1e-6f);
        EXPECT_NEAR(r.y, c.want.y, 1e-6f);
        EXPECT_NEAR(r.width, c.want.width, 1e-6f);
        EXPECT_NEAR(r.height, c.want.height, 1e-6f);
    }
}

} // namespace
} // namespace eng

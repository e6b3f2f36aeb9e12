/*
 * Checks which outlines a PolygonCollider takes and how the world bounds of box and circle
 * colliders follow their object. Each outline case builds its own engine and collider, hands the
 * points to setPoints, then takes one of two paths: the stored winding is measured, or the text of
 * the thrown message is searched. The bounds test puts both colliders on one turned child of a
 * moved and scaled parent.
 */
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/polygon_collider.h"

namespace eng {
namespace {

struct PointsCase {
    const char* name;
    std::vector<Vec2> points;
    const char* error; // part of the message, or null when accepted
};

class PolygonPointsTest : public testing::TestWithParam<PointsCase> {};

TEST_P(PolygonPointsTest, AcceptsOnlyConvexOutlines) {
    const PointsCase& c = GetParam();
    Engine engine;
    auto* polygon = engine.createObject("zone")->addComponent<PolygonCollider>();
    if (!c.error) {
        polygon->setPoints(c.points);
        ASSERT_EQ(polygon->points().size(), c.points.size());
        float twiceArea = 0.f;
        auto p = polygon->points();
        // Shoelace sum, positive for a counter-clockwise outline. The Clockwise case sums to -2 in
        // the order given, so it passes only if setPoints turns the order round.
        for (size_t i = 0; i < p.size(); ++i) twiceArea += cross(p[i], p[(i + 1) % p.size()]);
        EXPECT_GT(twiceArea, 0.f) << "kept counter-clockwise";
        return;
    }
    try {
        polygon->setPoints(c.points);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
    EXPECT_TRUE(polygon->points().empty()) << "a refused outline leaves the old one";
}

// Some refused outlines are built to break a single rule. The ninth of NineCorners still makes a
// convex outline, so only the count can refuse it. Star turns the same way at each corner, so a
// check of the bends alone would let it through. Corners in messages count from 0: Arrow bends at
// (1, 1). The names end up in test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    PolygonColliderTest, PolygonPointsTest,
    testing::Values(PointsCase{"Triangle", {{0, 0}, {1, 0}, {0, 1}}, nullptr},
                    PointsCase{"Clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, nullptr},
                    PointsCase{"CornerOnAnEdge", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, nullptr},
                    PointsCase{"Octagon", {{1, 0}, {2, 0}, {3, 1}, {3, 2}, {2, 3}, {1, 3}, {0, 2}, {0, 1}}, nullptr},
                    PointsCase{"TwoCorners", {{0, 0}, {1, 0}}, "2 corners given"},
                    PointsCase{"NineCorners",
                               {{1, 0}, {2, 0}, {3, 1}, {3, 2}, {2, 3}, {1, 3}, {0, 2}, {0, 1}, {0.2f, 0.2f}},
                               "9 corners given"},
                    PointsCase{"Flat", {{0, 0}, {1, 1}, {2, 2}}, "no area"},
                    PointsCase{"Repeated", {{0, 0}, {1, 0}, {1, 0}, {0, 1}}, "repeats"},
                    PointsCase{"Arrow", {{0, 0}, {2, 1}, {0, 2}, {1, 1}}, "bends inwards at corner 3"},
                    PointsCase{"Star",
                               {{0, 1}, {0.588f, -0.809f}, {-0.951f, 0.309f}, {0.951f, 0.309f}, {-0.588f, -0.809f}},
                               "crosses itself"}),
    [](const testing::TestParamInfo<PointsCase>& p) { return p.param.name; });

TEST(PolygonColliderTest, BoundsFollowTheObject) {
    Engine engine;
    Object* parent = engine.createObject("parent");
    parent->localPosition = {10.f, 0.f, 0.f};
    parent->localScale = {2.f, 2.f, 1.f};
    Object* o = engine.createObject("o", parent);
    o->localRotation = 90.f;

    auto* box = o->addComponent<BoxCollider>();
    box->size = {2.f, 1.f};
    box->offset = {1.f, 0.f}; // turned up the y axis
    // The offset (1, 0) turns to (0, 1), doubles to (0, 2) and lands at (10, 2). The size 2 x 1
    // turns to 1 x 2 and doubles to 2 x 4, hence x 9 to 11 and y 0 to 4.
    Bounds b = box->bounds();
    EXPECT_NEAR(b.min.x, 9.f, 1e-5f);
    EXPECT_NEAR(b.max.x, 11.f, 1e-5f);
    EXPECT_NEAR(b.min.y, 0.f, 1e-5f);
    EXPECT_NEAR(b.max.y, 4.f, 1e-5f);

    auto* circle = o->addComponent<CircleCollider>();
    circle->radius = 0.5f;
    // The parent's scale doubles the radius to 1 around (10, 0).
    b = circle->bounds();
    EXPECT_NEAR(b.min.x, 9.f, 1e-5f);
    EXPECT_NEAR(b.max.y, 1.f, 1e-5f);
}

} // namespace
} // namespace eng

/*
 * Checks the queries that ask the physics world directly: the collider at a point, under a screen
 * pixel, or first along a ray. Each test builds a scene in its own Engine, casts, and compares the
 * name of the object hit, with "-" for a miss. The point and ray tests are tables run against one
 * fixed scene each, so moving an object there or changing its layer can change the right answer of
 * many rows.
 */
#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "tests/engine/physics/trigger_log.h"

namespace eng {
namespace {

using test::makeBall;
using test::step;

std::string nameOf(const std::optional<CastHit>& hit) { return hit ? hit->collider->attachedObject().name : "-"; }

// The name also becomes part of the test's name, so it must be unique in the table and made of
// letters and digits. The mask has one bit per layer.
struct PointCase {
    const char* name;
    Vec2 point;
    uint32_t mask;
    const char* expected;
};

class PointCastTest : public testing::TestWithParam<PointCase> {};

TEST_P(PointCastTest, FindsTheNearestColliderOnTheMask) {
    const PointCase& c = GetParam();
    Engine engine;
    // Both back and front contain (0.2, 0), and front wins by its smaller z. Front sits on layer
    // 1, so the mask 1u << 0 leaves back.
    Object* back = makeBall(engine, "back", {0.f, 0.f}, 1.f);
    back->localPosition.z = 5.f;
    Object* front = makeBall(engine, "front", {0.5f, 0.f}, 1.f);
    front->localPosition.z = 1.f;
    front->layer = 1;
    // Level with back: the nearer centre wins, then the earlier made.
    makeBall(engine, "beside", {-1.f, 0.f}, 0.6f)->localPosition.z = 5.f;
    // At (-0.7, 0) back's centre is 0.7 away and those of beside and twin 0.3. At (-1.2, 0),
    // outside back, the two still tie at 0.2, and beside was made first.
    makeBall(engine, "twin", {-1.f, 0.f}, 0.6f)->localPosition.z = 5.f;
    Object* zone = engine.createObject("zone");
    zone->localPosition = {0.f, 3.f, 0.f};
    zone->layer = 2;
    // The box covers x from -2 to 2 and y from 2.5 to 3.5, so (1.9, 3.4) is just inside a corner.
    zone->addComponent<BoxCollider>()->size = {4.f, 1.f};
    step(engine);

    std::optional<CastHit> hit = engine.physics().pointCast(c.point, c.mask);
    EXPECT_EQ(nameOf(hit), c.expected);
    if (hit) {
        EXPECT_EQ(hit->point, c.point);
        // The distance of a point cast runs from the object's centre to the point: 0.3 for front
        // at (0.2, 0).
        Vec2 centre = hit->collider->attachedObject().position().xy();
        EXPECT_FLOAT_EQ(hit->distance, distance(centre, c.point));
    }
}

INSTANTIATE_TEST_SUITE_P(PhysicsCastTest, PointCastTest,
                         testing::Values(PointCase{"SmallestZFirst", {0.2f, 0.f}, kAllLayers, "front"},
                                         PointCase{"MaskSkipsIt", {0.2f, 0.f}, 1u << 0, "back"},
                                         PointCase{"OnlyTheOneContaining", {-0.5f, 0.7f}, kAllLayers, "back"},
                                         PointCase{"NearerCentre", {-0.7f, 0.f}, 1u << 0, "beside"},
                                         PointCase{"EarlierMade", {-1.2f, 0.f}, 1u << 0, "beside"},
                                         PointCase{"Box", {1.9f, 3.4f}, kAllLayers, "zone"},
                                         PointCase{"BoxOffMask", {1.9f, 3.4f}, ~(1u << 2), "-"},
                                         PointCase{"Nothing", {5.f, 5.f}, kAllLayers, "-"},
                                         PointCase{"EmptyMask", {0.2f, 0.f}, 0u, "-"}),
                         [](const testing::TestParamInfo<PointCase>& p) { return p.param.name; });

TEST(PhysicsCastTest, CastsSeeCollidersAsTheyAreNow) {
    Engine engine;
    Object* ball = makeBall(engine, "ball", {0.f, 0.f}, 0.5f);
    EXPECT_EQ(nameOf(engine.physics().pointCast({0.f, 0.f})), "ball") << "enabled before any step";
    step(engine);
    ball->localPosition.x = 3.f; // moved since the step
    // No step has run since the move, so a cast using positions kept from the last step would
    // still find the ball here.
    EXPECT_EQ(nameOf(engine.physics().pointCast({0.f, 0.f})), "-");
    EXPECT_EQ(nameOf(engine.physics().pointCast({3.f, 0.f})), "ball");
    ball->getComponent<Collider>()->setEnabled(false);
    EXPECT_EQ(nameOf(engine.physics().pointCast({3.f, 0.f})), "-");
    // Switched on again so that the next miss can come only from the inactive object.
    ball->getComponent<Collider>()->setEnabled(true);
    ball->setActive(false);
    EXPECT_EQ(nameOf(engine.physics().pointCast({3.f, 0.f})), "-");
}

TEST(PhysicsCastTest, ScreenCastThroughThePortraitCamera) {
    Engine engine;
    Object* cameraObject = engine.createObject("camera");
    Camera* camera = cameraObject->addComponent<Camera>(); // 750 x 1334 pixels, 7 units up from the middle
    makeBall(engine, "middle", {0.f, 0.f}, 0.2f);
    makeBall(engine, "corner", {3.f, -6.f}, 0.2f);
    step(engine);
    // Pixels per world unit: the 1334 pixels of height show 14 units, so about 95.3.
    const float ppu = 1334.f / 14.f;

    std::optional<CastHit> hit = engine.physics().castFromScreen(*camera, {375.f, 667.f});
    ASSERT_EQ(nameOf(hit), "middle");
    EXPECT_NEAR(hit->point.x, 0.f, 1e-4f);
    EXPECT_NEAR(hit->point.y, 0.f, 1e-4f);

    // About pixel (660.9, 95.3). Pixel y grows upwards, as a lower point in the world has a
    // smaller y here.
    Vec2 cornerPixel{375.f + 3.f * ppu, 667.f - 6.f * ppu};
    EXPECT_EQ(nameOf(engine.physics().castFromScreen(*camera, cornerPixel)), "corner");
    EXPECT_EQ(nameOf(engine.physics().castFromScreen(*camera, cornerPixel + Vec2{0.f, 30.f})), "-"); // 0.31 units off
    // The mask ~1u leaves out layer 0, where the ball is.
    EXPECT_EQ(nameOf(engine.physics().castFromScreen(*camera, cornerPixel, ~1u)), "-");

    // The camera moves without a step, and the middle pixel must at once look at the corner ball.
    cameraObject->localPosition = {3.f, -6.f, -10.f};
    EXPECT_EQ(nameOf(engine.physics().castFromScreen(*camera, {375.f, 667.f})), "corner");
}

// The expected distance is read only on a hit, so the 0 in rows that expect "-" is not compared.
struct RayCase {
    const char* name;
    Vec2 origin, direction;
    float maxDistance;
    uint32_t mask;
    const char* expected;
    float distance;
};

class RayCastTest : public testing::TestWithParam<RayCase> {};

TEST_P(RayCastTest, FirstShapeAlongTheRay) {
    const RayCase& c = GetParam();
    Engine engine;
    // Along x, near covers 1.5 to 2.5 and far 3.5 to 4.5, so a ray from the origin meets them
    // after 1.5 and 3.5.
    makeBall(engine, "near", {2.f, 0.f}, 0.5f);
    makeBall(engine, "far", {4.f, 0.f}, 0.5f)->layer = 1;
    Object* wall = engine.createObject("wall");
    wall->localPosition = {6.f, 0.f, 0.f};
    wall->localRotation = 90.f;
    // The face towards the origin is at 6 - 0.5 = 5.5.
    wall->addComponent<BoxCollider>()->size = {4.f, 1.f}; // turned: 1 wide along x
    wall->layer = 2;
    step(engine);

    std::optional<CastHit> hit = engine.physics().rayCast(c.origin, c.direction, c.maxDistance, c.mask);
    ASSERT_EQ(nameOf(hit), c.expected);
    if (hit) {
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        // The direction may have any length. For {5, 0} and distance 1.5 the point is (1.5, 0),
        // not (7.5, 0).
        Vec2 expectedPoint = c.origin + c.direction.normalized() * c.distance;
        EXPECT_NEAR(hit->point.x, expectedPoint.x, 1e-4f);
        EXPECT_NEAR(hit->point.y, expectedPoint.y, 1e-4f);
    }
}

// An infinite reach must act as no limit and still give a finite hit point.
constexpr float kInf = std::numeric_limits<float>::infinity();

// In StartingInsideSkipsIt the ray starts at near's centre and passes it by, reaching far after
// 3.5 - 2 = 1.5. In Missing the ray runs at y = 1, above both balls, and the mask 3u leaves out
// the wall it would otherwise hit.
INSTANTIATE_TEST_SUITE_P(
    PhysicsCastTest, RayCastTest,
    testing::Values(RayCase{"Nearest", {0.f, 0.f}, {1.f, 0.f}, 10.f, kAllLayers, "near", 1.5f},
                    RayCase{"DirectionLengthIgnored", {0.f, 0.f}, {5.f, 0.f}, 10.f, kAllLayers, "near", 1.5f},
                    RayCase{"MaskSkipsNearest", {0.f, 0.f}, {1.f, 0.f}, 10.f, ~1u, "far", 3.5f},
                    RayCase{"Polygon", {0.f, 0.f}, {1.f, 0.f}, 10.f, 1u << 2, "wall", 5.5f},
                    RayCase{"Unbounded", {0.f, 0.f}, {1.f, 0.f}, kInf, 1u << 2, "wall", 5.5f},
                    RayCase{"TooShort", {0.f, 0.f}, {1.f, 0.f}, 1.4f, kAllLayers, "-", 0.f},
                    RayCase{"StartingInsideSkipsIt", {2.f, 0.f}, {1.f, 0.f}, 10.f, kAllLayers, "far", 1.5f},
                    RayCase{"Backwards", {5.f, 0.f}, {-1.f, 0.f}, 10.f, kAllLayers, "far", 0.5f},
                    RayCase{"Slanted", {2.f, -3.f}, {0.f, 1.f}, 10.f, kAllLayers, "near", 2.5f},
                    RayCase{"Missing", {0.f, 1.f}, {1.f, 0.f}, 10.f, 3u, "-", 0.f},
                    RayCase{"NoDirection", {0.f, 0.f}, {0.f, 0.f}, 10.f, kAllLayers, "-", 0.f}),
    [](const testing::TestParamInfo<RayCase>& p) { return p.param.name; });

} // namespace
} // namespace eng

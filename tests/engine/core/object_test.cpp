/*
 * Checks how a child's world position, rotation and scale derive from its parent, and what
 * reparenting leaves unchanged.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/engine/core/probe.h"

namespace eng {
namespace {

using test::EventLog;
using test::Probe;
using test::runFrames;

TEST(ObjectTest, WorldTransformFollowsParents) {
    Engine engine;
    Object* parent = engine.createObject("parent");
    parent->localPosition = {2, 1, 0};
    parent->localRotation = 90;
    parent->localScale = {2, 2, 1};
    Object* child = engine.createObject("child", parent);
    child->localPosition = {1, 0, 0};

    // The child's (1, 0) is scaled by 2 to (2, 0), turned 90 degrees to (0, 2), then moved by (2,
    // 1) to (2, 3).
    Vec3 p = child->position();
    EXPECT_NEAR(p.x, 2.f, 1e-5f);
    EXPECT_NEAR(p.y, 3.f, 1e-5f);
    EXPECT_NEAR(child->rotation(), 90.f, 1e-5f);
    EXPECT_NEAR(child->up().x, -1.f, 1e-5f);

    child->setPosition({0, 0, 0});
    EXPECT_NEAR(child->position().x, 0.f, 1e-5f);
    EXPECT_NEAR(child->position().y, 0.f, 1e-5f);

    // Reparenting keeps the world placement by default.
    Vec3 before = child->position();
    child->setParent(nullptr);
    EXPECT_NEAR(child->position().x, before.x, 1e-5f);
    // The parent's scale of 2 moves into the child's own scale, 1 x 2 = 2.
    EXPECT_NEAR(child->localScale.x, 2.f, 1e-5f);
}

} // namespace
} // namespace eng

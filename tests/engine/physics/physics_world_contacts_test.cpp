/*
 * Checks how overlapping colliders turn into begin, stay and end callbacks, step by step. Most
 * tests build a scene in a new Engine, change something, run a step and compare the recorded
 * events with an exact list. take() hands over the events and empties the log, so each comparison
 * covers just the steps since the last one. The order is checked too: pairs come in the order
 * their colliders were made, and in a pair the earlier made is called first. Some tests use
 * components that change the world from inside a callback, while contacts are still being
 * delivered.
 */
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider.h"
#include "tests/engine/physics/trigger_log.h"

namespace eng {
namespace {

using test::makeBall;
using test::step;
using test::TriggerLog;
using test::TriggerRecorder;
using Events = std::vector<std::string>;

TEST(TriggerContactTest, MovingBallBeginsStaysAndEndsOnBothObjects) {
    // The recorders hold the address of this log, so it is declared before the engine and outlives
    // it.
    TriggerLog log;
    Engine engine;
    Object* mover = makeBall(engine, "mover", {-3.f, 0.f}, 0.5f, &log);
    makeBall(engine, "still", {0.f, 0.f}, 0.5f, &log);

    step(engine);
    EXPECT_TRUE(log.take().empty());

    // The radii add up to 1, so centres 0.9 apart overlap, where 3 apart did not.
    mover->localPosition.x = -0.9f;
    step(engine);
    EXPECT_EQ(log.take(), (Events{"mover begin still", "still begin mover"}));

    mover->localPosition.x = -0.5f;
    // A stay is reported at each step, even at the second one, before which nothing moved.
    step(engine, 2);
    EXPECT_EQ(log.take(), (Events{"mover stay still", "still stay mover", "mover stay still", "still stay mover"}));

    mover->localPosition.x = 0.8f; // jumped across: still touching on the other side
    step(engine);
    EXPECT_EQ(log.take(), (Events{"mover stay still", "still stay mover"}));

    mover->localPosition.x = 3.f;
    step(engine);
    EXPECT_EQ(log.take(), (Events{"mover end still", "still end mover"}));
    // The end is reported once; the step after it must be silent and leave no contact behind.
    step(engine);
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(engine.physics().contactCount(), 0u);
}

TEST(TriggerContactTest, StepsOfOneFrameEachReportContacts) {
    // A long frame runs several steps; a ball moved per step is seen at each of them.
    struct Slide : Component {
        // Moving here and not once per frame puts the ball at a new place for each step.
        void physicsStep() override { object().localPosition.x += 0.5f; }
    };
    TriggerLog log;
    Engine engine;
    Object* mover = makeBall(engine, "mover", {-2.f, 0.f}, 0.25f, &log);
    mover->addComponent<Slide>();
    makeBall(engine, "still", {0.f, 0.f}, 0.25f);
    // The radii add up to 0.5, so the contact begins at x = -0.5 and stays at 0 and at 0.5.
    // Circles that just touch therefore count as overlapping. Testing once per frame would see
    // only the last place. The still ball has no log, so each contact gives one line.
    engine.runFrame(0.1); // five steps: x = -1.5, -1, -0.5, 0, 0.5
    EXPECT_EQ(log.take(), (Events{"mover begin still", "mover stay still", "mover stay still"}));
}

TEST(TriggerContactTest, GrownRadiusBeginsNewContactsAtTheNextStep) {
    // The bomb grows its radius from inside a contact callback to catch its neighbours.
    struct Bomb : Component {
        void onTriggerBegin(Collider&) override { object().getComponent<CircleCollider>()->radius = 5.f; }
    };
    TriggerLog log;
    Engine engine;
    // Grown to 5, the bomb reaches centres up to 5.3 away from balls of radius 0.3. That takes in
    // near at 3 and leaves out far at 6.
    Object* bomb = makeBall(engine, "bomb", {0.f, 0.f}, 0.3f, &log);
    bomb->addComponent<Bomb>();
    makeBall(engine, "hitter", {0.5f, 0.f}, 0.3f);
    makeBall(engine, "near", {3.f, 0.f}, 0.3f);
    makeBall(engine, "far", {6.f, 0.f}, 0.3f);

    step(engine);
    // The new radius is already set when this step finishes, but near must not appear until the
    // next one.
    EXPECT_EQ(log.take(), (Events{"bomb begin hitter"}));
    step(engine);
    EXPECT_EQ(log.take(), (Events{"bomb stay hitter", "bomb begin near"}));

    bomb->getComponent<CircleCollider>()->radius = 0.3f; // and back
    // Back at 0.3 the radii add up to 0.6, so hitter at 0.5 is still touched while near is not.
    step(engine);
    EXPECT_EQ(log.take(), (Events{"bomb stay hitter", "bomb end near"}));
}

TEST(TriggerContactTest, ScaleGrowsTheCircleByItsLargerAxis) {
    TriggerLog log;
    Engine engine;
    Object* parent = engine.createObject("parent");
    parent->localScale = {1.f, 3.f, 1.f};
    Object* ball = makeBall(engine, "ball", {}, 0.5f, &log);
    ball->setParent(parent, false);
    // A negative scale mirrors but counts by its size. The axes come to 1 and 3, so the radius
    // becomes 0.5 * 3 = 1.5.
    ball->localScale = {-1.f, 1.f, 1.f};
    makeBall(engine, "other", {1.9f, 0.f}, 0.5f); // 1.5 + 0.5 reaches it, 0.5 + 0.5 would not
    step(engine);
    EXPECT_EQ(log.take(), (Events{"ball begin other"}));
}

// What makes a collider leave, and whether its partner should hear an end.
struct LeaveCase {
    const char* name;
    std::function<void(Engine&, Object& leaver)> leave;
    std::function<void(Engine&, Object& leaver)> comeBack; // null: it does not come back
};

class LeaveTest : public testing::TestWithParam<LeaveCase> {};

TEST_P(LeaveTest, EndsWithoutCallbackAndBeginsAfresh) {
    const LeaveCase& c = GetParam();
    TriggerLog log;
    Engine engine;
    Object* leaver = makeBall(engine, "leaver", {0.f, 0.f}, 0.5f, &log);
    makeBall(engine, "partner", {0.5f, 0.f}, 0.5f, &log);
    step(engine);
    ASSERT_EQ(log.take(), (Events{"leaver begin partner", "partner begin leaver"}));

    c.leave(engine, *leaver);
    step(engine, 3); // the first of these steps may still see a destroyed object until the frame ends
    // A destroyed object may still give a stay in the first step, so only end events are refused
    // here, not all events.
    for (const auto& e : log.take()) {
        EXPECT_EQ(e.find(" end "), std::string::npos) << e;
    }
    // The contact must be gone from the world itself, not merely left unreported.
    EXPECT_EQ(engine.physics().contactCount(), 0u);

    if (c.comeBack) {
        c.comeBack(engine, *leaver);
        // The partner never moved, yet the return must give a begin on both sides; a stay would
        // mean that the old contact had been kept.
        step(engine);
        EXPECT_EQ(log.take(), (Events{"leaver begin partner", "partner begin leaver"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    TriggerContactTest, LeaveTest,
    testing::Values(
        LeaveCase{"ColliderDisabled", [](Engine&, Object& o) { o.getComponent<Collider>()->setEnabled(false); },
                  [](Engine&, Object& o) { o.getComponent<Collider>()->setEnabled(true); }},
        LeaveCase{"ObjectInactive", [](Engine&, Object& o) { o.setActive(false); },
                  [](Engine&, Object& o) { o.setActive(true); }},
        LeaveCase{"ParentInactive",
                  [](Engine& e, Object& o) {
                      // The object's own active state is left alone: it leaves because its parent
                      // is inactive, and comes back when the parent is active again.
                      Object* parent = e.createObject("parent");
                      o.setParent(parent);
                      parent->setActive(false);
                  },
                  [](Engine&, Object& o) { o.parent()->setActive(true); }},
        LeaveCase{"ObjectDestroyed", [](Engine& e, Object& o) { e.destroy(&o); }, nullptr},
        LeaveCase{"ColliderDestroyed", [](Engine& e, Object& o) { e.destroy(o.getComponent<Collider>()); },
                  nullptr}),
    [](const testing::TestParamInfo<LeaveCase>& p) { return p.param.name; });

TEST(TriggerContactTest, CollidersLeavingInsideACallbackGetNoFurtherCalls) {
    // The first contact switches off the collider it touched and destroys a third
    // object; the switched-off one is not called or touched after that.
    struct Zapper : Component {
        Object* victim = nullptr;
        void onTriggerBegin(Collider& other) override {
            // The victim pointer doubles as a flag. It is cleared after the first contact, so the
            // begin with the victim, which comes later in the same step, neither disables it nor
            // destroys it twice.
            if (!victim) return;
            // This runs between the two calls of one pair: zapper has been told, zapped has not.
            // Its turn must be dropped, which is why "zapped begin zapper" is not in the expected
            // list.
            other.setEnabled(false);
            engine().destroy(victim);
            victim = nullptr;
        }
    };
    TriggerLog log;
    Engine engine;
    Object* zapper = makeBall(engine, "zapper", {0.f, 0.f}, 0.5f, &log);
    // zapped and victim stand 1.1 apart with radii adding up to 1, so each touches zapper but not
    // the other.
    makeBall(engine, "zapped", {0.6f, 0.f}, 0.5f, &log);
    Object* victim = makeBall(engine, "victim", {-0.5f, 0.f}, 0.5f, &log);
    zapper->addComponent<Zapper>()->victim = victim;
    step(engine);
    // zapper-zapped is the earliest pair; zapper-victim still runs, as the victim lives until the frame ends.
    EXPECT_EQ(log.take(), (Events{"zapper begin zapped", "zapper begin victim", "victim begin zapper"}));
    // Disabling and destroying give no end events, so the log stays empty from here on.
    step(engine, 2);
    EXPECT_TRUE(log.take().empty());
}

TEST(TriggerContactTest, CollidersMadeInsideACallbackBeginAtTheNextStep) {
    // Enough new balls to make the world grow its tables while it is delivering,
    // and a cast from the same callback that already sees them.
    struct Spawner : Component {
        bool castFoundSpawn = false;
        void onTriggerBegin(Collider& other) override {
            // Without this check each spawned ball that begins at the next step would spawn 40
            // more.
            if (other.attachedObject().name != "trigger") return;
            for (int i = 0; i < 40; ++i) makeBall(engine(), "spawn", {}, 0.1f)->layer = 3;
            // The mask looks at layer 3 alone, where the new balls are; otherwise the spawner,
            // centred on the same point, could be the one found.
            auto hit = engine().physics().pointCast({}, 1u << 3);
            castFoundSpawn = hit && hit->collider->attachedObject().name == "spawn";
        }
    };
    TriggerLog log;
    Engine engine;
    Object* spawner = makeBall(engine, "spawner", {}, 0.5f, &log);
    auto* spawn = spawner->addComponent<Spawner>();
    makeBall(engine, "trigger", {0.5f, 0.f}, 0.5f);
    step(engine);
    // The 40 balls already overlap the spawner, but they were made during delivery, so their
    // contacts wait for the next step.
    EXPECT_EQ(log.take(), (Events{"spawner begin trigger"}));
    EXPECT_TRUE(spawn->castFoundSpawn);
    step(engine);
    Events events = log.take();
    // The new balls also overlap trigger and one another. They have no log, so only the spawner's
    // side of its own contacts is counted.
    EXPECT_EQ(std::count(events.begin(), events.end(), "spawner begin spawn"), 40);
    EXPECT_EQ(std::count(events.begin(), events.end(), "spawner stay trigger"), 1);
}

TEST(TriggerContactTest, CollidersOnOneObjectNeverMeet) {
    TriggerLog log;
    Engine engine;
    Object* a = makeBall(engine, "a", {}, 0.5f, &log);
    // The box joins the circle on the same object, where the two overlap. One recorder hears for
    // both, so b is reported twice with the same words.
    a->addComponent<BoxCollider>();
    makeBall(engine, "b", {0.9f, 0.f}, 0.5f);
    step(engine);
    // Both of a's colliders touch b; none touches the other on a.
    EXPECT_EQ(log.take(), (Events{"a begin b", "a begin b"}));
}

struct LayerCase {
    int layerA, layerB;
    std::vector<std::pair<int, int>> apart; // layer pairs told not to meet
    bool meet;
};

class LayerMatrixTest : public testing::TestWithParam<LayerCase> {};

TEST_P(LayerMatrixTest, OnlyLayersThatMeetMakeContacts) {
    const LayerCase& c = GetParam();
    TriggerLog log;
    Engine engine;
    for (auto [x, y] : c.apart) engine.physics().setLayersCollide(x, y, false);
    makeBall(engine, "a", {}, 0.5f, &log)->layer = c.layerA;
    makeBall(engine, "b", {0.5f, 0.f}, 0.5f)->layer = c.layerB;
    step(engine);
    // What the contacts show must agree with what layersCollide answers, and it must answer the
    // same in either order.
    EXPECT_EQ(!log.take().empty(), c.meet);
    EXPECT_EQ(engine.physics().layersCollide(c.layerA, c.layerB), c.meet);
    EXPECT_EQ(engine.physics().layersCollide(c.layerB, c.layerA), c.meet);
}

// The last row keeps 3 from 5 and 2 from 4. Each of those pairs shares a layer with the tested
// pair, 3 and 4, which must still meet.
INSTANTIATE_TEST_SUITE_P(TriggerContactTest, LayerMatrixTest,
                         testing::Values(LayerCase{0, 0, {}, true},          // all meet by default
                                         LayerCase{8, 8, {{8, 8}}, false},  // chain balls among themselves
                                         LayerCase{8, 9, {{8, 8}}, true},
                                         LayerCase{9, 8, {{8, 9}}, false},  // either order
                                         LayerCase{31, 0, {{0, 31}}, false},
                                         LayerCase{3, 4, {{3, 5}, {2, 4}}, true}));

TEST(TriggerContactTest, LayerChangesCountFromTheNextStep) {
    TriggerLog log;
    Engine engine;
    engine.physics().setLayersCollide(1, 2, false);
    Object* a = makeBall(engine, "a", {}, 0.5f, &log);
    makeBall(engine, "b", {0.5f, 0.f}, 0.5f)->layer = 2;
    step(engine);
    EXPECT_EQ(log.take(), (Events{"a begin b"}));
    // Nothing moves, but layers 1 and 2 are set apart, so the contact ends. Unlike the end caused
    // by a disabled collider, this one is reported.
    a->layer = 1;
    step(engine);
    EXPECT_EQ(log.take(), (Events{"a end b"}));
    // Given as (2, 1) although it was switched off as (1, 2), since the order does not matter.
    engine.physics().setLayersCollide(2, 1, true);
    step(engine);
    EXPECT_EQ(log.take(), (Events{"a begin b"}));
}

// Layers that do not meet make no pairs at all; standing shapes must still find each
// other once their layers meet, whichever way that comes about.
TEST(TriggerContactTest, StandingShapesApartByLayerMeetOnceTheirLayersDo) {
    const struct {
        const char* what;
        std::function<void(Engine&, Object&)> change;
    } cases[] = {
        {"the layers are told to meet", [](Engine& e, Object&) { e.physics().setLayersCollide(2, 1, true); }},
        {"the object moves to a layer that meets", [](Engine&, Object& a) { a.layer = 3; }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TriggerLog log;
        Engine engine;
        engine.physics().setLayersCollide(1, 2, false);
        Object* a = makeBall(engine, "a", {}, 0.5f, &log);
        a->layer = 1;
        makeBall(engine, "b", {0.5f, 0.f}, 0.5f)->layer = 2;
        // The balls overlap and stand still for three steps, so later no movement can prompt the
        // world to look for the pair. The change of layers alone has to do it.
        step(engine, 3);
        EXPECT_TRUE(log.take().empty());
        k.change(engine, *a);
        step(engine);
        EXPECT_EQ(log.take(), (Events{"a begin b"}));
    }
}

TEST(TriggerContactTest, LayersOutsideTheRangeAreRefused) {
    Engine engine;
    // Layers run from 0 to 31, so 32 is the first one too high, as -1 below is the first one too
    // low.
    EXPECT_THROW(engine.physics().setLayersCollide(0, 32, false), std::out_of_range);
    EXPECT_THROW(engine.physics().layersCollide(-1, 0), std::out_of_range);
}

// A circle against a square turned 45 degrees (corners on the axes at sqrt 2).
struct ShapeCase {
    const char* name;
    Vec2 circleAt;
    float radius;
    bool overlap;
};

class PolygonContactTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(PolygonContactTest, CircleAgainstTurnedSquare) {
    const ShapeCase& c = GetParam();
    // The same square is built as a box and as a polygon, and both must give the same answer for
    // the circle.
    for (bool asBox : {true, false}) {
        TriggerLog log;
        Engine engine;
        Object* zone = engine.createObject("zone");
        zone->localRotation = 45.f;
        zone->addComponent<TriggerRecorder>(&log);
        if (asBox) {
            zone->addComponent<BoxCollider>()->size = {2.f, 2.f};
        } else {
            // The same square as a polygon, given clockwise and mirrored by the scale.
            zone->localScale = {-2.f, 2.f, 1.f};
            // The points span 1 unit and the scale doubles that, which matches the 2 by 2 box.
            // Mirroring turns the clockwise order round, and the result must not depend on it.
            const Vec2 corners[] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
            zone->addComponent<PolygonCollider>()->setPoints(corners);
        }
        makeBall(engine, "ball", c.circleAt, c.radius);
        step(engine);
        EXPECT_EQ(!log.take().empty(), c.overlap) << (asBox ? "box" : "polygon");
    }
}

// NearTheCorner reaches in to 1.6 - 0.3 = 1.3, past the corner at about 1.41. In the fourth row
// the circle's centre is about 1.56 from the middle and the edge is 1 away, which leaves a gap of
// 0.56 against a radius of 0.3. Comparing only upright bounding boxes would wrongly report a
// contact there. AroundIt swallows the whole square without crossing an edge.
INSTANTIATE_TEST_SUITE_P(TriggerContactTest, PolygonContactTest,
                         testing::Values(ShapeCase{"Inside", {0.2f, 0.1f}, 0.1f, true},
                                         ShapeCase{"AroundIt", {0.f, 0.f}, 5.f, true},
                                         ShapeCase{"NearTheCorner", {1.6f, 0.f}, 0.3f, true},
                                         ShapeCase{"InTheBoxButOffTheEdge", {1.1f, 1.1f}, 0.3f, false},
                                         ShapeCase{"Far", {4.f, 0.f}, 0.3f, false}),
                         [](const testing::TestParamInfo<ShapeCase>& p) { return p.param.name; });

TEST(TriggerContactTest, PolygonsMeetPolygons) {
    TriggerLog log;
    Engine engine;
    Object* a = engine.createObject("a");
    // The box ends at x = 1, half of its width of 2.
    a->addComponent<BoxCollider>()->size = {2.f, 0.5f};
    a->addComponent<TriggerRecorder>(&log);
    Object* b = engine.createObject("b");
    b->localPosition = {1.4f, 0.f};
    const Vec2 triangle[] = {{0.f, 0.f}, {1.f, -1.f}, {1.f, 1.f}}; // tip at b's origin
    b->addComponent<PolygonCollider>()->setPoints(triangle);
    step(engine);
    EXPECT_TRUE(log.take().empty()); // the tip is 0.4 past the box's end
    // The tip is now 0.1 inside the box's end.
    b->localPosition.x = 0.9f;
    step(engine);
    EXPECT_EQ(log.take(), (Events{"a begin b"}));
}

TEST(TriggerContactTest, TemplateCopiesRegisterTheirOwnColliders) {
    TriggerLog log;
    Engine engine;
    Object* prefab = makeBall(engine, "prefab", {}, 0.5f, &log);
    // Switched off before the first step, so the prefab never takes part although it lies right on
    // the target.
    prefab->setActive(false); // a template waiting to be copied takes no part
    makeBall(engine, "target", {0.f, 0.f}, 0.5f, &log);
    step(engine);
    EXPECT_TRUE(log.take().empty());

    Object* copy = engine.instantiate(*prefab, Vec3{0.4f, 0.f, 0.f}, 0.f);
    // Events carry object names, so the copy needs its own to be told apart from the prefab.
    copy->name = "copy";
    copy->setActive(true);
    step(engine);
    // The copy's line is there because the recorder was copied along with the collider and writes
    // to the same log.
    EXPECT_EQ(log.take(), (Events{"target begin copy", "copy begin target"})); // target was made first
    EXPECT_EQ(copy->getComponent<CircleCollider>()->radius, 0.5f);

    copy->setActive(false);
    step(engine);
    EXPECT_TRUE(log.take().empty());
}

TEST(TriggerContactTest, ReenabledColliderBeginsAgainRatherThanStaying) {
    TriggerLog log;
    Engine engine;
    Object* a = makeBall(engine, "a", {}, 0.5f, &log);
    makeBall(engine, "b", {0.5f, 0.f}, 0.5f);
    step(engine);
    ASSERT_EQ(log.take(), (Events{"a begin b"}));
    // Off and on again between two steps, so the collider is enabled at both. The world must still
    // forget the old contact, or the next event would be a stay.
    a->getComponent<Collider>()->setEnabled(false);
    a->getComponent<Collider>()->setEnabled(true);
    step(engine);
    EXPECT_EQ(log.take(), (Events{"a begin b"}));
}

TEST(TriggerContactTest, ContactsComeInCreationOrder) {
    TriggerLog log;
    Engine engine;
    makeBall(engine, "hub", {}, 0.5f, &log);
    // Made before "first", so the places they leave lie ahead of it.
    Object* gone1 = makeBall(engine, "gone1", {}, 0.5f);
    Object* gone2 = makeBall(engine, "gone2", {}, 0.5f);
    makeBall(engine, "first", {0.3f, 0.f}, 0.5f);
    step(engine);
    engine.destroy(gone1);
    engine.destroy(gone2);
    // Steps run here so that the destroyed balls are really gone and their places free before new
    // ones are made.
    step(engine, 2);
    // These two take over the places the destroyed ones left.
    makeBall(engine, "second", {0.3f, 0.f}, 0.5f);
    makeBall(engine, "third", {0.3f, 0.f}, 0.5f);
    // Drops the events of the earlier steps, which include contacts with the destroyed balls.
    log.take();
    step(engine);
    // If the order followed the reused places, second and third would come before first.
    EXPECT_EQ(log.take(), (Events{"hub stay first", "hub begin second", "hub begin third"}));
}

} // namespace
} // namespace eng

/*
 * Puts balls by hand into hiding zones, bridges, crossings and the end zone, and checks what
 * happens to their names, sorting orders and bridge marks. A ball's object name carries its state,
 * so many checks compare it with a BallState string. The usual path is to create a zone and a
 * distant ball, run a step, set the ball's x inside the zone, run another step and read the
 * result. The last two tests build a whole level from a map and watch the chain run by itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/headless_runner.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "game/chain/ball_ready_down_bridge.h"
#include "game/chain/ball_ready_up_bridge.h"
#include "game/chain/ball_state.h"
#include "game/chain/bridge_control.h"
#include "game/chain/end_control.h"
#include "game/chain/hide_collision.h"
#include "game/chain/track_map_file.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/level_layers.h"
#include "game/scenes/level_zones.h"
#include "tests/game/chain/chain_fixture.h"
#include "tests/game/chain/straight_map.h"

namespace game {
namespace {

constexpr float kRadius = MainStart::kBallDistance / 2.f;
constexpr float kOutside = -5.f; // x of a ball far from every zone

// Zones on the fixture's straight track; balls are moved by hand and each frame is one
// physics step, so "inside" and "after" are exact steps.
class TrackTriggerTest : public test::ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        makeLine();
    }

    // The unit box reaches from x - 0.5 to x + 0.5. With a parent, x counts from the parent, as in
    // the end zone test.
    template <class Zone>
    Zone& zoneAt(float x, eng::Object* parent = nullptr) {
        eng::Object* o = engine.createObject("zone", parent);
        o->localPosition = {x, 0.f, 0.f};
        o->addComponent<eng::BoxCollider>()->size = {1.f, 1.f};
        return *o->addComponent<Zone>();
    }

    // A ball with a collider, drawn at `order`, with a "shadow" child in the open.
    BallControl& ballAt(float x, const std::string& name, int order = 305) {
        BallControl& body = addBall(0.f);
        eng::Object& o = body.object();
        o.name = name;
        o.localPosition = {x, 0.f, 0.f};
        o.getComponent<eng::SpriteRenderer>()->sortingOrder = order;
        o.addComponent<eng::CircleCollider>()->radius = kRadius;
        engine.createObject("shadow", &o)->addComponent<eng::SpriteRenderer>()->sortingOrder = -1;
        return body;
    }

    // Each frame advances 0.02 seconds, so 50 steps make one second; the wait in the end zone test
    // is computed from that.
    void step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine.runFrame(0.02);
    }
    static int order(const BallControl& b) { return b.object().getComponent<eng::SpriteRenderer>()->sortingOrder; }
    static int shadowOrder(const BallControl& b) {
        return b.object().findChild("shadow")->getComponent<eng::SpriteRenderer>()->sortingOrder;
    }
};

// The cases share one zone. Each ball must get its own earlier name back on leaving, so one that
// came in as "ball under off" does not leave as a plain ball.
TEST_F(TrackTriggerTest, HidingZoneTakesBallsOutOfPlayWhileInside) {
    const struct {
        const char* name;
        // Goes to setEnabled on the BallControl. Together with the name it picks the outcome: a
        // shot ball is hidden with the body off, a chain ball with it on, and the opposite pairs
        // keep their names.
        bool bodyEnabled;
        bool itsBall;
        std::string_view inside;
    } cases[] = {
        {"ball", true, true, BallState::ballOff},                // a chain ball
        {"throw ball", false, true, BallState::throwBallOff},    // a flying shot ball
        {"throw ball", true, true, BallState::throwBall},        // a shot ball that has joined
        {"ball", false, true, BallState::ball},
        {"ball", true, false, BallState::ball},                  // not one the zones act on
        {"ball under off", true, true, BallState::ballUnderOff}, // under a bridge as well
    };
    zoneAt<HideCollision>(0.f);
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.name) + (k.bodyEnabled ? ", body on" : ", body off") +
                     (k.itsBall ? "" : ", not a ball"));
        BallControl& b = ballAt(kOutside, k.name);
        b.setEnabled(k.bodyEnabled);
        b.ItsBall = k.itsBall;
        step();
        // The zone's left edge is at -0.5, so the centre is still 0.2 outside and the collider's
        // radius makes the contact. A zone that tested centres would fail here.
        b.object().localPosition.x = -0.7f; // its edge just over the zone's
        step();
        EXPECT_EQ(b.object().name, k.inside) << "on the first step inside";
        b.object().localPosition.x = 0.f;
        step(3);
        EXPECT_EQ(b.object().name, k.inside);
        b.object().localPosition.x = -kOutside;
        step();
        EXPECT_EQ(b.object().name, k.name) << "after leaving";
        engine.destroy(&b.object());
    }
}

TEST_F(TrackTriggerTest, DestroyingZoneRemovesWhatEntersIt) {
    zoneAt<HideCollision>(0.f).DestroyThen_In = true;
    BallControl& shot = ballAt(kOutside, std::string(BallState::throwBall));
    shot.setEnabled(false);
    // The reference from ballAt is dead once the zone destroys the object, so the outcome is read
    // through a Ref, which then gives null.
    eng::Ref<eng::Object> shotObject{&shot.object()};
    BallControl& chainBall = ballAt(kOutside, std::string(BallState::ball));
    chainBall.ItsBall = false; // a body the zones leave alone
    eng::Ref<eng::Object> kept{&chainBall.object()};
    step();
    shotObject->localPosition.x = 0.f;
    kept->localPosition.x = 0.f;
    step();
    EXPECT_FALSE(shotObject.get());
    ASSERT_TRUE(kept.get());
    EXPECT_EQ(kept->name, BallState::ball);
}

// The ready zone at 0 marks the ball and the bridge at 3 acts on that mark. With mark 2 the ball
// drops to order 5 and its shadow stays at -1; with mark 1 the ball keeps 305 and its shadow rises
// to 298, still below it.
TEST_F(TrackTriggerTest, BridgeHidesBallsRunningUnderItAndShowsThoseOnIt) {
    const struct {
        const char* what;
        bool under;
        std::string_view onBridge;
        int orderOnBridge;
        int shadowOnBridge;
    } cases[] = {
        {"under", true, BallState::ballUnderOff, 5, -1},
        {"over", false, BallState::ballUpOff, 305, 298},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        eng::Object* ready =
            k.under ? &zoneAt<BallReadyDownBridge>(0.f).object() : &zoneAt<BallReadyUpBridge>(0.f).object();
        eng::Object* bridge = &zoneAt<BridgeControl>(3.f).object();
        BallControl& b = ballAt(kOutside, std::string(BallState::ball));
        step();
        b.object().localPosition.x = 0.f;
        step();
        EXPECT_EQ(b.bridgeState, k.under ? 2 : 1);
        b.object().localPosition.x = 3.f;
        step(2);
        EXPECT_EQ(b.object().name, k.onBridge);
        EXPECT_EQ(order(b), k.orderOnBridge);
        EXPECT_EQ(shadowOrder(b), k.shadowOnBridge);
        b.object().localPosition.x = 6.f;
        step();
        EXPECT_EQ(b.object().name, BallState::ball);
        EXPECT_EQ(order(b), 305);
        EXPECT_EQ(shadowOrder(b), -1);
        EXPECT_EQ(b.bridgeState, k.under ? 2 : 1) << "kept until the next ready zone";
        // The next case puts its zones at the same x positions, so this pair must be gone or a
        // ball would meet both kinds of ready zone.
        for (eng::Object* o : {ready, bridge, &b.object()}) engine.destroy(o);
        step();
    }
}

// A mark of 0 means no ready zone has acted on the ball. The shot ball stays at 0, while the
// hidden chain ball gets 2, so being hidden does not prevent marking.
TEST_F(TrackTriggerTest, ReadyZonesMarkOnlyChainBallsAndBridgesLeaveUnmarkedBallsAlone) {
    zoneAt<BallReadyDownBridge>(0.f);
    zoneAt<BridgeControl>(3.f);
    BallControl& shot = ballAt(kOutside, std::string(BallState::throwBall));
    BallControl& hidden = ballAt(kOutside, std::string(BallState::ballOff));
    BallControl& open = ballAt(kOutside, std::string(BallState::ball));
    step();
    for (BallControl* b : {&shot, &hidden}) b->object().localPosition.x = 0.f;
    open.object().localPosition.x = 3.f; // onto the bridge without a ready zone first
    step();
    EXPECT_EQ(shot.bridgeState, 0);
    EXPECT_EQ(hidden.bridgeState, 2);
    EXPECT_EQ(open.object().name, BallState::ball);
    EXPECT_EQ(order(open), 305);
}

TEST_F(TrackTriggerTest, CrossingPutsTheUnderTrackOutOfReachAndDrawsTheAboveTrackOnTop) {
    eng::Object* otherTrack = engine.createObject("Track 2");
    auto* above = otherTrack->addComponent<CurveCreator>();
    auto& crossing = zoneAt<HideCollision>(0.f);
    crossing.UnderLine = track;
    crossing.AboveLine = above;

    BallControl& underBall = ballAt(kOutside, std::string(BallState::ball));
    BallControl& aboveBall = ballAt(kOutside, std::string(BallState::ball), 5); // drawn low before
    // Ties this ball to the upper track; the other keeps the track the fixture gave it. This one
    // goes from 5 to 305 inside and back to 5, and the other ends at 5 from 305, so each check
    // sees a real change.
    aboveBall.ccObject = above;
    step();
    underBall.object().localPosition.x = 0.f;
    aboveBall.object().localPosition.x = 0.2f;
    step();
    EXPECT_EQ(underBall.object().name, BallState::ballUnderOff);
    EXPECT_EQ(aboveBall.object().name, BallState::ball);
    EXPECT_EQ(order(aboveBall), 305);

    underBall.object().localPosition.x = -kOutside;
    aboveBall.object().localPosition.x = -kOutside;
    step();
    EXPECT_EQ(underBall.object().name, BallState::ball);
    EXPECT_EQ(aboveBall.object().name, BallState::ball);
    // Leaving a crossing takes a ball off the top.
    EXPECT_EQ(order(underBall), 5);
    EXPECT_EQ(order(aboveBall), 5);
}

// Player_off is -1 during a push back and 0 otherwise here, and the sign of BaseSpeed shows which
// way the chain runs. Once endBackNum is 1, the same ball at the same spot no longer starts a
// push.
TEST_F(TrackTriggerTest, EndZonePushesTheChainBackUntilAReviveHasBeenUsed) {
    eng::Object* hole = engine.createObject("hole");
    hole->localPosition = {10.f, 0.f, 0.f};
    eng::Object& zone = zoneAt<EndControl>(0.f, hole).object();
    EXPECT_EQ(zone.position(), (eng::Vec3{10.f, -0.3f, 0.f}));
    turret->Player_off = 0;
    BallControl& b = ballAt(kOutside, std::string(BallState::ball));
    BallControl& hidden = ballAt(kOutside, std::string(BallState::ballOff));
    step();

    auto reachHole = [&](BallControl& ball) {
        ball.object().localPosition = {10.f, -0.3f, 0.f};
        step();
    };
    auto leave = [&](BallControl& ball) {
        ball.object().localPosition = {kOutside, 0.f, 0.f};
        step();
    };

    reachHole(hidden);
    EXPECT_EQ(turret->Player_off, 0) << "only a ball in the open pushes back";
    leave(hidden);

    // The second pass shows that a push back can start again after one has ended, while no revive
    // has been used.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        reachHole(b);
        EXPECT_EQ(turret->Player_off, -1);
        step();
        EXPECT_LT(line->BaseSpeed, 0.f) << "running back";
        leave(b);
        // 250 steps of 0.02 are the 5 seconds, and 5 more leave a margin of 0.1. The ball has
        // already left, so it is not in the zone when the time runs out.
        step(5 * 50 + 5); // the push back ends after 5 seconds
        EXPECT_EQ(turret->Player_off, 0);
        EXPECT_GE(line->BaseSpeed, 0.f);
    }

    hud->endBackNum = 1;
    reachHole(b);
    step();
    EXPECT_EQ(turret->Player_off, 0) << "after a revive the chain runs on into the hole";
    EXPECT_GE(line->BaseSpeed, 0.f);
}

// The loop map as the level builds it: the track's first pass runs under the bridge and
// its last pass over it, to the hole.
class TrackTriggerLevelTest : public test::ChainFixture {
protected:
    // The map must be loaded before loadNow, because the registered builder reads it through the
    // captured fixture. The component pointers are looked up afterwards, since they belong to the
    // level's own camera.
    void SetUp() override {
        ChainFixture::SetUp();
        map = TrackMapFile::load("map_3");
        engine.scenes().registerNumbered("Level ", [&](eng::Scene& scene, int) {
            LevelScene::buildFromMap(scene, map, test::plainLevel(3, 1));
        });
        engine.scenes().loadNow("Level 3");
        chain = engine.find("Main Camera")->getComponent<MainStart>();
        turret = engine.find("Main Camera")->getComponent<ControlOfPl>();
    }

    TrackMap map;
    const MainStart* chain = nullptr;
};

TEST_F(TrackTriggerLevelTest, LoopLevelHidesBallsUnderItsBridgeAndShowsThemOnIt) {
    const eng::Object* bridge = engine.find("Bridge");
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->layer, LevelLayers::kZone);
    const eng::Vec3 end = engine.find("End")->position();
    EXPECT_NEAR(end.x, LevelZones::endZoneAt(map.tracks[0]).x, 1e-4f);
    EXPECT_NEAR(end.y, LevelZones::endZoneAt(map.tracks[0]).y, 1e-4f);
    // The sample index halfway along the path tells the first pass from the last. Both go by the
    // bridge, so position alone could not separate them.
    const int firstPassEnd = static_cast<int>(map.tracks[0].samples.size()) / 2;

    // Counted here and checked after the run, so a fault that lasts many frames gives one failure.
    // A comparison that is true adds 1 to wrong.
    int under = 0, over = 0, wrong = 0;
    eng::HeadlessRunner(engine).runUntil(
        [&] {
            for (const BallControl* b : chain->GeneratedBalls) {
                const eng::Object& o = b->object();
                const int drawn = o.getComponent<eng::SpriteRenderer>()->sortingOrder;
                if (o.name == BallState::ballUnderOff) {
                    ++under;
                    wrong += drawn >= LevelLayers::kBridgeOrder;
                } else if (o.name == BallState::ballUpOff) {
                    ++over;
                    wrong += drawn <= LevelLayers::kBridgeOrder || b->srShadow->sortingOrder <= LevelLayers::kBridgeOrder;
                }
                // Right under the deck on the first pass: hidden by it.
                const eng::Vec3 p = o.position();
                // The checks above start from a ball's name; this one starts from its place, and
                // so catches a ball under the deck that was never renamed.
                if (b->c < firstPassEnd && std::fabs(p.x) < 0.4f && std::fabs(p.y - 3.2f) < 0.05f) {
                    wrong += o.name != BallState::ballUnderOff;
                }
            }
            return over > 0;
        },
        20000);
    EXPECT_GT(under, 0);
    EXPECT_GT(over, 0);
    EXPECT_EQ(wrong, 0);
}

TEST_F(TrackTriggerLevelTest, AChainLeftAloneReachesTheHoleAndIsOfferedTheRevive) {
    bool pushedBack = false;
    const int frames = eng::HeadlessRunner(engine).runUntil(
        [&] {
            // Remembers a push back that starts and ends before the run stops; a single look at
            // the end could miss it.
            pushedBack = pushedBack || turret->Player_off == -1;
            return GameHUDControl::isGamePause;
        },
        40000);
    EXPECT_LT(frames, 40000) << "the revive offer never came";
    EXPECT_FALSE(pushedBack) << "the end zone pushed the chain back before it reached the end";
}

} // namespace
} // namespace game


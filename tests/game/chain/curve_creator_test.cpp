/*
 * Tests the track itself: how a ball is stepped along the baked samples, how those samples are
 * made from the Bezier control points, and how authoring edits move the points. The step tests
 * place one ball at an index and fraction and compare what comes back, since a live step also
 * writes the new place into the ball. When a live step passes the end, the outcome depends on the
 * turret's Player_off, so those cases set it first. The baking and editing tests need no engine
 * and work on curves built from bare points. The last two cover the standalone segment and the
 * road's shadow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/mesh_renderer.h"
#include "engine/render/sorting_group.h"
#include "game/chain/my_bezier.h"
#include "game/chain/road_shadow_creator.h"
#include "tests/game/chain/chain_fixture.h"

namespace game {
namespace {

using eng::Vec2;
using eng::Vec3;

constexpr float kEps = 1e-4f;

// ---- the path step ----

class PathStepTest : public test::ChainFixture {
protected:
    // Indices run from 0 to 19, so stepping onto 19 counts as leaving the track and 18 is the last
    // sample a ball can stand on.
    static constexpr int kSamples = 20;

    void SetUp() override {
        ChainFixture::SetUp();
        makeLine(kSamples);
        turret->Player_off = 1; // the end-of-track hook does nothing unless a case asks
        ball = &addBall(0.f);
    }

    // Puts the ball at c and t before each call, so a case never depends on where the one before
    // left it. The mode argument is 0 for a live step, which may change the ball and fire the end
    // hook, and 1 for a look-up.
    Vec3 step(int c, float t, float amount, bool live = true) {
        ball->c = c;
        ball->t = t;
        return track->GetNewVector(*ball, ball->c, live ? 0 : 1, amount, ball->t);
    }

    BallControl* ball = nullptr;
};

// One step and where it must end. With offTrack set the returned point has to be kOffTrack, while
// wantC and wantT are still checked on the ball.
struct StepCase {
    const char* what;
    int c;
    float t;
    float amount;
    int wantC;
    float wantT;
    bool offTrack;
};

// Going back, a whole position belongs to the sample before: 5.3 - 0.3 is reported as sample 4
// with fraction 1, the same point as sample 5 with fraction 0. Going forward, 5.7 + 0.3 gives
// sample 6 with fraction 0.
TEST_F(PathStepTest, LiveStepsLandWhereTheRulesSay) {
    const int N = kSamples;
    const StepCase cases[] = {
        {"fraction 0 is reached going forward", 5, 0.7f, 0.3f, 6, 0.f, false},
        {"going back it stops at fraction 1 of the sample before", 5, 0.3f, -0.3f, 4, 1.f, false},
        {"a step of 2.5 crosses two samples", 5, 0.2f, 2.5f, 7, 0.7f, false},
        {"a short step back stays on its sample", 3, 0.5f, -0.2f, 3, 0.3f, false},
        {"a step from sample 0 is drawn", 0, 0.f, 0.5f, 0, 0.5f, false},
        {"back below sample 1: off the track at index 0", 1, 0.5f, -1.f, 0, 0.5f, true},
        {"back on sample 0 without crossing: off the track", 0, 0.8f, -0.2f, 0, 0.6f, true},
        {"forward onto the last sample: off the track", N - 2, 0.5f, 0.6f, N - 1, 0.1f, true},
        {"forward past the samples: the index stays", N - 1, 0.5f, 0.6f, N - 1, 0.1f, true},
        {"a zero step changes nothing", 5, 0.3f, 0.f, 5, 0.3f, false},
    };
    for (const StepCase& k : cases) {
        SCOPED_TRACE(k.what);
        // The object has to stand at its start, because a zero step returns the object's own
        // position and the last case compares that with 0.53.
        ball->object().localPosition = {float(k.c + k.t) * kInterval, 0.f, 0.f};
        Vec3 p = step(k.c, k.t, k.amount);
        EXPECT_EQ(ball->c, k.wantC);
        EXPECT_NEAR(ball->t, k.wantT, kEps);
        if (k.offTrack) {
            EXPECT_EQ(p, CurveCreator::kOffTrack);
        } else {
            // Samples lie 0.1 apart along +x, so index plus fraction gives the place directly: 7.7
            // is x = 0.77.
            EXPECT_NEAR(p.x, (float(k.wantC) + k.wantT) * kInterval, kEps);
            EXPECT_NEAR(p.y, 0.f, kEps);
        }
    }
}

// Steps far beyond the track (a speed no float loop could count off) end at once.
TEST_F(PathStepTest, AHugeStepLeavesTheTrackAtOnce) {
    const float inf = std::numeric_limits<float>::infinity();
    // A step too long to count off still leaves a defined index and fraction. Forward, the index
    // stays at 5 with fraction 0; back, it ends at 0. For -40.25 the fraction survives: 5.5 -
    // 40.25 is -34.75, which lies 0.25 above -35.
    const StepCase cases[] = {
        {"far forward", 5, 0.2f, 1e30f, 5, 0.f, true},
        {"endlessly forward", 5, 0.2f, inf, 5, 0.f, true},
        {"far back", 5, 0.5f, -1e30f, 0, 1.f, true},
        {"endlessly back", 5, 0.5f, -inf, 0, 1.f, true},
        {"back by more than the track", 5, 0.5f, -40.25f, 0, 0.25f, true},
    };
    for (const StepCase& k : cases) {
        SCOPED_TRACE(k.what);
        const Vec3 p = step(k.c, k.t, k.amount);
        EXPECT_EQ(ball->c, k.wantC);
        EXPECT_NEAR(ball->t, k.wantT, kEps);
        EXPECT_EQ(p, CurveCreator::kOffTrack);
        // The same step as a look-up must agree; the helper resets the ball first, so the live
        // step's result does not leak in.
        EXPECT_EQ(step(k.c, k.t, k.amount, false), CurveCreator::kOffTrack);
    }
}

// A segment far longer than the spacing can never settle into the window; baking stops.
TEST(CurveCreatorBake, ASegmentTooLongForTheSpacingEnds) {
    CurveCreator c;
    // Four points make a single segment three million units long.
    c.EvoPoint = {{0.f, 0.f, 0.f}, {1e6f, 0.f, 0.f}, {2e6f, 0.f, 0.f}, {3e6f, 0.f, 0.f}};
    c.CalculateLength(0.1f, eng::Affine2{});
    EXPECT_FALSE(c.SetOfPoints.empty());
    // A spacing too small to be stepped gives an empty list instead of an endless loop, while 1e5
    // on the same curve still gives points.
    EXPECT_TRUE(c.CalculateEvenlySpacedPoints(1e-30f).empty());
    EXPECT_FALSE(c.CalculateEvenlySpacedPoints(1e5f).empty());
}

// 5.2 + 2.5 is 7.7, so the point is x = 0.77, yet the ball keeps index 5 and fraction 0.2.
TEST_F(PathStepTest, LookUpModeLeavesTheBallAlone) {
    Vec3 p = step(5, 0.2f, 2.5f, false);
    EXPECT_NEAR(p.x, 0.77f, kEps);
    EXPECT_EQ(ball->c, 5);
    EXPECT_NEAR(ball->t, 0.2f, kEps);
}

TEST_F(PathStepTest, ZeroStepReturnsWhereTheBallIs) {
    ball->object().localPosition = {3.f, 2.f, 0.f}; // anywhere: the track is not consulted
    EXPECT_EQ(step(5, 0.3f, 0.f), (Vec3{3.f, 2.f, 0.f}));
}

// The hook: what passing the end does depends on the state of play.
TEST_F(PathStepTest, PassingTheEndAsksForTheReviveWhilePlaying) {
    // The panel starts hidden, so finding it active later can only come from the hook.
    eng::Object* panel = engine.createObject("p_moveBack");
    panel->setActive(false);
    hud->p_moveBack = panel;
    turret->Player_off = 0;

    step(kSamples - 2, 0.5f, 0.2f, false); // look-up: no hook
    EXPECT_FALSE(panel->activeSelf());
    step(kSamples - 2, 0.5f, 0.2f); // ends on sample N-2: still on the track
    EXPECT_FALSE(panel->activeSelf());

    // 18.5 + 0.6 is 19.1, on the last sample, so this step is the first to pass the end.
    step(kSamples - 2, 0.5f, 0.6f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(GameHUDControl::isGamePause);
}

TEST_F(PathStepTest, PassingTheEndWhileTheLevelEndsRemovesTheBall) {
    turret->Player_off = -1;
    BallControl& second = addBall(2.f);
    // Looking past the end must not cost the chain a ball; only the live step below removes it.
    step(kSamples - 2, 0.5f, 0.6f, false);
    EXPECT_EQ(line->GeneratedBalls.size(), 2u);

    step(kSamples - 2, 0.5f, 0.6f);
    ASSERT_EQ(line->GeneratedBalls.size(), 1u);
    EXPECT_EQ(line->GeneratedBalls[0], &second);
    // The ball leaves the list at once but its object goes during the next frame, so the reference
    // is taken while the object still exists.
    eng::Ref<eng::Object> gone(&ball->object());
    runFrames(1);
    EXPECT_FALSE(gone);
}

TEST_F(PathStepTest, PassingTheEndAfterTheDeclineDoesNothing) {
    turret->Player_off = 1;
    step(kSamples - 2, 0.5f, 0.6f);
    EXPECT_EQ(line->GeneratedBalls.size(), 1u);
    EXPECT_FALSE(GameHUDControl::isGamePause);
}

// ---- baking ----

CurveCreator straightTrack(Vec3 from, Vec3 to) {
    CurveCreator c;
    Vec3 d = to - from;
    // With the handles at the thirds the cubic reduces to from + d * t, so equal steps of t are
    // equal distances.
    c.EvoPoint = {from, from + d * (1.f / 3.f), from + d * (2.f / 3.f), to};
    return c;
}

// Two segments: a quarter circle of radius 2 then a straight, so the spacing has to stay
// even across an anchor and along a bend.
CurveCreator bendTrack() {
    // 0.5523 times the radius is the usual handle length for drawing a quarter circle with one
    // cubic; for radius 2 it is about 1.105.
    const float k = 0.5523f * 2.f;
    CurveCreator c;
    // Points 0, 3 and 6 are anchors and the rest are handles. Both segments share anchor 3.
    c.EvoPoint = {{0, 0, 0}, {k, 0, 0}, {2, 2 - k, 0}, {2, 2, 0}, {2, 3, 0}, {2, 4, 0}, {2, 5, 0}};
    return c;
}

TEST(CurveCreatorBake, SamplesAreEvenlySpacedFromTheFirstAnchor) {
    for (float interval : {0.1f, 0.25f, 0.674f}) {
        SCOPED_TRACE(interval);
        CurveCreator c = bendTrack();
        eng::Affine2 shift = eng::Affine2::fromTRS({1.f, -2.f}, 0.f, {1.f, 1.f});
        c.CalculateLength(interval, shift);
        // The bend is pi long and the straight 3, about 6.14 together. At 0.1 that asks for at
        // least 58 samples, which catches a bake that stops early.
        ASSERT_GE(c.SetOfPoints.size(), size_t((3.f + eng::kPi) / interval * 0.95f));
        EXPECT_NEAR(c.SetOfPoints[0].x, 1.f, kEps);
        EXPECT_NEAR(c.SetOfPoints[0].y, -2.f, kEps);
        for (size_t i = 1; i < c.SetOfPoints.size(); ++i) {
            // Chords are measured here. On radius 2 an arc of 0.674 has a chord of about 0.671, so
            // the bend itself uses up only half a percent of the two allowed.
            float d = (c.SetOfPoints[i] - c.SetOfPoints[i - 1]).length();
            ASSERT_GT(d, 0.98f * interval) << "sample " << i;
            ASSERT_LT(d, 1.02f * interval) << "sample " << i;
        }
        EXPECT_NEAR(c.LengthOfBezier, 3.f + eng::kPi, 0.05f);
    }
}

TEST(CurveCreatorBake, AnIntervalBelowTheLeastMeasuresButKeepsTheSamples) {
    CurveCreator c = straightTrack({0, 0, 0}, {3, 0, 0});
    // A marker no bake of this curve could produce, so finding it untouched shows that the samples
    // were not rewritten.
    c.SetOfPoints = {{7, 7, 0}};
    c.CalculateLength(0.05f, eng::Affine2{});
    EXPECT_NEAR(c.LengthOfBezier, 3.f, 0.2f);
    ASSERT_EQ(c.SetOfPoints.size(), 1u);
    EXPECT_EQ(c.SetOfPoints[0], (Vec3{7, 7, 0}));
}

TEST(CurveCreatorBake, TooFewPointsBakeOnlyTheStart) {
    CurveCreator c;
    c.EvoPoint = {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}};
    c.CalculateLength(0.1f, eng::Affine2{});
    EXPECT_EQ(c.LengthOfBezier, 0.f);
    ASSERT_EQ(c.SetOfPoints.size(), 1u);
}

// ---- authoring edits ----

TEST(CurveCreatorEdit, SetPointKeepsTheCurveSmooth) {
    const Vec3 delta{0.5f, -0.25f, 0.f};
    struct Case {
        const char* what;
        int index;
        std::vector<int> movedWith;   // points moved by +delta besides the point itself
        std::vector<int> movedAgainst; // points moved by -delta
    };
    // Neighbours of an inner anchor move by the opposite offset and are not reflected to equal
    // length. Around anchor 3 the handles are about 1.1 and 1 long, so moving point 2 by (0.5,
    // -0.25) takes point 4 from (2, 3) to (1.5, 3.25).
    const Case cases[] = {
        {"the first handle moves alone", 1, {}, {}},
        {"the first anchor drags its handle", 0, {1}, {}},
        {"an inner anchor drags both handles", 3, {2, 4}, {}},
        {"the last anchor drags its handle", 6, {5}, {}},
        {"an end handle mirrors the next start handle", 2, {}, {4}},
        {"a start handle mirrors the previous end handle", 4, {}, {2}},
        {"the last handle moves alone", 5, {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CurveCreator c = bendTrack();
        const std::vector<Vec3> before = c.EvoPoint;
        c.SetPoint(k.index, before[size_t(k.index)] + delta);
        for (int i = 0; i < c.EvoPointCount(); ++i) {
            Vec3 want = before[size_t(i)];
            if (i == k.index || std::count(k.movedWith.begin(), k.movedWith.end(), i)) want = want + delta;
            if (std::count(k.movedAgainst.begin(), k.movedAgainst.end(), i)) want = want - delta;
            EXPECT_NEAR(c.EvoPoint[size_t(i)].x, want.x, kEps) << "point " << i;
            EXPECT_NEAR(c.EvoPoint[size_t(i)].y, want.y, kEps) << "point " << i;
        }
    }
}

TEST(CurveCreatorEdit, AddToCurveAppendsOneSegmentAndDeleteTakesItAway) {
    CurveCreator c = straightTrack({0, 0, 0}, {3, 0, 0});
    // Here A is the last anchor (3, 0, 0) and H the handle before it, (2, 0, 0). Three points are
    // added because the new segment starts at A.
    c.AddToCurve();
    ASSERT_EQ(c.EvoPointCount(), 7);
    EXPECT_EQ(c.NumSegments(), 2);
    EXPECT_EQ(c.GetPoint(4), (Vec3{4, 0, 0})); // 2A - H
    EXPECT_EQ(c.GetPoint(5), (Vec3{3, 0, 0})); // (H.x + 1, 2A.y - H.y, 2A.z - H.z)
    EXPECT_EQ(c.GetPoint(6), (Vec3{4, 0, 0})); // (A.x + 1, A.y, A.z)
    c.Delete();
    EXPECT_EQ(c.EvoPointCount(), 4);
}

TEST(CurveCreatorEdit, SegmentsAndLoopIndex) {
    CurveCreator c = bendTrack();
    EXPECT_EQ(c.LoopIndex(7), 0);
    EXPECT_EQ(c.LoopIndex(-1), 6);
    std::vector<Vec2> seg = c.GetPointsInSegment(1);
    ASSERT_EQ(seg.size(), 4u);
    EXPECT_EQ(seg[0], (Vec2{2, 2}));
    EXPECT_EQ(seg[3], (Vec2{2, 5}));
    // An empty curve has no count to wrap by, so the index comes back unchanged.
    EXPECT_EQ(CurveCreator{}.LoopIndex(5), 5);
}

TEST(CurveCreatorEdit, EvenlySpacedPointsKeepTheirSpacing) {
    CurveCreator c = bendTrack();
    std::vector<Vec2> points = c.CalculateEvenlySpacedPoints(0.3f, 1.f);
    ASSERT_GT(points.size(), 15u);
    EXPECT_EQ(points[0], (Vec2{0, 0}));
    // Spaced along the curve: chords on the bend and the step over an anchor come out a
    // little shorter.
    for (size_t i = 1; i < points.size(); ++i) EXPECT_NEAR(eng::distance(points[i], points[i - 1]), 0.3f, 0.015f);
}

TEST(MyBezierTest, PointsFollowTheSegmentAndItsChanges) {
    const Vec3 p0{0, 0, 0}, h1{1, 2, 0}, h2{3, 2, 0}, p3{4, 0, 0};
    // MyBezier takes each handle as an offset from its own anchor, whereas GetBezier takes all
    // four points as absolute positions.
    MyBezier seg(p0, h1 - p0, h2 - p3, p3);
    for (float t : {0.f, 0.3f, 1.f}) {
        Vec3 got = seg.GetPointAtTime(t);
        Vec3 want = CurveCreator::GetBezier(p0, h1, h2, p3, t);
        EXPECT_NEAR(got.x, want.x, kEps);
        EXPECT_NEAR(got.y, want.y, kEps);
        EXPECT_EQ(got.z, MyBezier::kPointDepth);
    }
    // Changed after points were already asked for: the next query must follow the new end, and at
    // t = 1 the curve is exactly at p3.
    seg.p3 = {8, 0, 0};
    EXPECT_NEAR(seg.GetPointAtTime(1.f).x, 8.f, kEps);
}

TEST(RoadShadowCreatorTest, TheShadowDrawsTheRoadsOwnMeshJustBelowIt) {
    eng::Engine engine;
    eng::Object* road = engine.createObject("Road");
    road->addComponent<eng::SortingGroup>()->sortingOrder = -100;
    auto* roadMesh = road->addComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(), nullptr);
    eng::Object* shadow;
    {
        eng::Engine::BuildScope scope(engine); // the scene is complete before anything is created
        shadow = engine.createObject("Road Shadow", road);
        shadow->addComponent<eng::SortingGroup>();
        shadow->addComponent<eng::MeshRenderer>();
        shadow->addComponent<RoadShadowCreator>();
    }
    // The order, one below the road's -100, is set by the time the scope closes. The mesh is
    // compared after a frame, by pointer, because the shadow must share the road's mesh and not
    // hold a copy.
    EXPECT_EQ(shadow->getComponent<eng::SortingGroup>()->sortingOrder, -101);
    engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(shadow->getComponent<eng::MeshRenderer>()->mesh.get(), roadMesh->mesh.get());
}

} // namespace
} // namespace game

/*
 * Checks the tweens that move a value to its target over time. TweenSystem is reached through an
 * Engine, and its calls return a Tween handle on which delay, ease, loops and callbacks are
 * chained before the first frame. Running engine frames of 1/60 s then drives the values, and the
 * tests look at exact frames: still short of the target one frame earlier, there with one
 * completion on the last. Pausing, killing and destroying the target are checked against the same
 * counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/tween_system.h"
#include "engine/core/engine.h"
#include "tests/engine/core/probe.h"

namespace eng {
namespace {

using test::runFrames;

// This type and the two after it are local to the tests, so the tween calls can reach their values
// through the member names alone. Renaming color, alpha or fillAmount would break fade, tint or
// fill here.
struct Tinted : Component {
    Color color = kWhite;
};

struct Group : Component {
    float alpha = 1.f;
};

struct Filled : Component {
    float fillAmount = 0.f;
};

class TweenTest : public ::testing::Test {
protected:
    // Declared first because the members below are made from it, and members are initialised in
    // order of declaration.
    Engine engine;
    TweenSystem& tweens = TweenSystem::of(engine);
    Object* ball = engine.createObject("ball");
    int completions = 0;
    std::function<void()> countCompletion = [this] { ++completions; };
};

// Every transform animation from 0 to its target: frames of 1/60 s, made between frames.
TEST_F(TweenTest, TransformAnimationsReachTheirEndAfterDelayAndDuration) {
    struct Case {
        const char* name;
        double delay;
        double duration;
        std::function<Tween(TweenSystem&, Object&)> start;
        std::function<float(const Object&)> read;
    };
    // Start and read form a pair: one begins the animation, the other returns the value that must
    // arrive at 2. The calls inside repeat the duration given in the row, so both must be changed
    // together. Scale gets from(0) so that it also climbs from 0.
    const Case cases[] = {
        {"move", 0.0, 0.5, [](TweenSystem& t, Object& o) { return t.move(o, {2.f, 0.f, 0.f}, 0.5); },
         [](const Object& o) { return o.position().x; }},
        {"localMove", 0.25, 0.5, [](TweenSystem& t, Object& o) { return t.localMove(o, {2.f, 0.f, 0.f}, 0.5); },
         [](const Object& o) { return o.localPosition.x; }},
        {"moveAxis", 0.5, 1.0, [](TweenSystem& t, Object& o) { return t.moveAxis(o, Axis::Y, 2.f, 1.0); },
         [](const Object& o) { return o.position().y; }},
        {"localMoveAxis", 0.0, 0.25,
         [](TweenSystem& t, Object& o) { return t.localMoveAxis(o, Axis::Z, 2.f, 0.25); },
         [](const Object& o) { return o.localPosition.z; }},
        {"scale", 0.1, 0.5, [](TweenSystem& t, Object& o) { return t.scale(o, 2.f, 0.5).from(0.f); },
         [](const Object& o) { return o.localScale.y; }},
        {"rotate", 0.0, 0.5, [](TweenSystem& t, Object& o) { return t.rotate(o, 2.f, 0.5); },
         [](const Object& o) { return o.rotation(); }},
        {"localRotate", 0.0, 0.5, [](TweenSystem& t, Object& o) { return t.localRotate(o, 2.f, 0.5); },
         [](const Object& o) { return o.localRotation; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        Object* parent = e.createObject("parent");
        parent->localPosition = {5.f, 5.f, 0.f}; // world and local moves must differ
        parent->localRotation = 0.f;
        Object* o = e.createObject("o", parent);
        // Sets the world position, so under a parent at (5, 5) the local one becomes (-5, -5). A
        // move that mixed up the two spaces would miss its target by 5.
        o->setPosition({0.f, 0.f, 0.f});
        int done = 0;
        Tween t = c.start(TweenSystem::of(e), *o).delay(c.delay).onComplete([&] { ++done; });
        // Adding 0.5 before the cut rounds to the nearest frame, so a product slightly below a
        // whole number does not lose one. A delay of 0.25 s gives 15 frames.
        int delayFrames = int(c.delay * 60.0 + 0.5);
        int frames = int((c.delay + c.duration) * 60.0 + 0.5);
        // Read after the tween is made, so a value that from() has already set counts as the
        // start.
        float atStart = c.read(*o);
        runFrames(e, delayFrames);
        EXPECT_FLOAT_EQ(c.read(*o), atStart) << "moved during its delay";
        // Stops one frame short of the end. The single frame after the checks must then bring the
        // target value, the completion and the end of the handle together.
        runFrames(e, frames - delayFrames - 1);
        EXPECT_LT(c.read(*o), 2.f);
        EXPECT_EQ(done, 0);
        EXPECT_TRUE(t.active());
        runFrames(e, 1);
        EXPECT_FLOAT_EQ(c.read(*o), 2.f);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(t.active());
        runFrames(e, 10);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(TweenTest, DefaultEaseIsQuadraticOut) {
    tweens.localMove(*ball, {1.f, 0.f, 0.f}, 1.0);
    Object* linear = engine.createObject("linear");
    tweens.localMove(*linear, {1.f, 0.f, 0.f}, 1.0).ease(Ease::Linear);
    runFrames(engine, 30);
    // Halfway through, quadratic easing out gives 1 - (1 - 0.5)^2 = 0.75, against 0.5 for the
    // linear one.
    EXPECT_NEAR(ball->localPosition.x, 0.75f, 1e-4f);
    EXPECT_NEAR(linear->localPosition.x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, MadeInACallbackStartsCountingOnTheNextFrame) {
    std::vector<uint64_t> ends;
    tweens.localMove(*ball, {1.f, 0.f, 0.f}, 0.5).onComplete([&] {
        ends.push_back(engine.time().frameCount);
        // Made while frame 30 is being handled. If that frame already counted, the second
        // animation would end at 59 instead of 60.
        tweens.localMove(*ball, {0.f, 0.f, 0.f}, 0.5).onComplete([&] { ends.push_back(engine.time().frameCount); });
    });
    runFrames(engine, 60);
    EXPECT_EQ(ends, (std::vector<uint64_t>{30, 60}));
    EXPECT_FLOAT_EQ(ball->localPosition.x, 0.f);
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
    struct Case {
        bool complete;
        int completions;
        bool atEnd;
    };
    for (Case c : {Case{false, 0, false}, Case{true, 1, true}}) {
        SCOPED_TRACE(c.complete);
        // Both cases share one ball and one counter, so each round starts by putting them back.
        ball->localPosition = {};
        completions = 0;
        Tween t = tweens.localMove(*ball, {4.f, 0.f, 0.f}, 1.0).onComplete(countCompletion);
        runFrames(engine, 30);
        float mid = ball->localPosition.x;
        // With true the value jumps to 4 and the callback runs inside this call, which is why the
        // count is checked before another frame. With false the ball stays where frame 30 left it,
        // and the callback is not run.
        t.kill(c.complete);
        EXPECT_FALSE(t.active());
        EXPECT_EQ(completions, c.completions);
        EXPECT_FLOAT_EQ(ball->localPosition.x, c.atEnd ? 4.f : mid);
        runFrames(engine, 60);
        EXPECT_EQ(completions, c.completions) << "a killed animation came back";
        EXPECT_FLOAT_EQ(ball->localPosition.x, c.atEnd ? 4.f : mid);
        t.kill(true); // an ended handle ignores everything
        EXPECT_EQ(completions, c.completions);
    }
}

TEST_F(TweenTest, KillWithCompleteDuringTheDelayStillEndsAtTheTarget) {
    ball->localPosition = {1.f, 0.f, 0.f};
    Tween t = tweens.localMove(*ball, {3.f, 0.f, 0.f}, 1.0).delay(2.0).onComplete(countCompletion);
    // Ten frames are well inside the delay of 2 s, so the ball has not left x = 1 when the kill
    // takes it to the target.
    runFrames(engine, 10);
    t.kill(true);
    EXPECT_FLOAT_EQ(ball->localPosition.x, 3.f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, PauseHoldsTheValueAndResumeCarriesOn) {
    Tween t = tweens.localMove(*ball, {1.f, 0.f, 0.f}, 1.0).ease(Ease::Linear).onComplete(countCompletion);
    runFrames(engine, 15);
    t.pause();
    EXPECT_TRUE(t.paused());
    float held = ball->localPosition.x;
    runFrames(engine, 120);
    EXPECT_FLOAT_EQ(ball->localPosition.x, held);
    EXPECT_TRUE(t.active());
    t.resume();
    // The 120 paused frames do not count: 15 before the pause and 44 after it make 59, one short
    // of the 60 that 1 s needs.
    runFrames(engine, 44);
    EXPECT_EQ(completions, 0);
    runFrames(engine, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(ball->localPosition.x, 1.f);
}

TEST_F(TweenTest, KillAllStopsOnlyTheObjectsOwnAnimations) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        completions = 0;
        Object* other = engine.createObject("other");
        ball->localPosition = {};
        ball->localScale = {1.f, 1.f, 1.f};
        Object* child = engine.createObject("child", ball);
        tweens.localMove(*ball, {1.f, 0.f, 0.f}, 1.0).onComplete(countCompletion);
        tweens.scale(*ball, 3.f, 1.0).onComplete(countCompletion);
        Tween onOther = tweens.localMove(*other, {1.f, 0.f, 0.f}, 1.0);
        Tween onChild = tweens.localMove(*child, {1.f, 0.f, 0.f}, 1.0);
        runFrames(engine, 10);
        tweens.killAll(*ball, complete);
        EXPECT_EQ(completions, complete ? 2 : 0);
        // Compares two truth values: the scale must be at 3 when completing, and must not be there
        // otherwise.
        EXPECT_EQ(ball->localScale.x == 3.f, complete);
        EXPECT_TRUE(onOther.active());
        EXPECT_TRUE(onChild.active());
        // The two left are those on the other object and on the child, so killing by object does
        // not reach down to its children.
        EXPECT_EQ(tweens.activeCount(), 2u);
        // Leaves no animation behind, since the second round expects a count of 2 again.
        onOther.kill();
        onChild.kill();
        engine.destroy(other);
        engine.destroy(child);
        runFrames(engine, 1);
    }
}

TEST_F(TweenTest, AnimationStartedByAKillAllCallbackSurvivesIt) {
    tweens.localMove(*ball, {1.f, 0.f, 0.f}, 1.0).onComplete([&] {
        tweens.localMove(*ball, {0.f, 0.f, 0.f}, 0.5).onComplete(countCompletion);
    });
    // Completing the first animation runs its callback, which starts a new one on the same ball
    // while killAll is still at work. The new one must not be swept up with the rest, hence a
    // count of 1.
    tweens.killAll(*ball, true);
    EXPECT_EQ(tweens.activeCount(), 1u);
    runFrames(engine, 30);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(ball->localPosition.x, 0.f);
}

TEST_F(TweenTest, AnimationOfADestroyedTargetEndsSilently) {
    Tween onObject = tweens.localMove(*ball, {1.f, 0.f, 0.f}, 1.0).onComplete(countCompletion);
    Object* holder = engine.createObject("holder");
    auto* group = holder->addComponent<Group>();
    Tween onComponent = tweens.fade(*group, 0.f, 1.0).onComplete(countCompletion);
    runFrames(engine, 10);
    // One animation loses its whole object, the other just the component that held its field.
    // Either way the storage is gone, so the animation must end without writing a last value or
    // reporting completion.
    engine.destroy(ball);
    engine.destroy(group); // the object stays; the field went with its component
    runFrames(engine, 1);
    EXPECT_FALSE(onObject.active());
    EXPECT_FALSE(onComponent.active());
    // Even a completing kill through the old handle does nothing, as the zero completions below
    // show.
    onObject.kill(true);
    runFrames(engine, 120);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, FadesTintsAndFillsReachTheirTargets) {
    auto* tinted = ball->addComponent<Tinted>();
    auto* group = ball->addComponent<Group>();
    auto* filled = ball->addComponent<Filled>();
    tweens.fade(*tinted, 0.25f, 0.5);
    tweens.fade(*group, 0.f, 0.5).from(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f) << "from() shows its value at once";
    tweens.fill(*filled, 1.f, 0.5);
    // The tint goes to a second object, because the ball's Tinted colour is already being faded.
    Object* other = engine.createObject("other");
    auto* tint = other->addComponent<Tinted>();
    tweens.tint(*tint, Color{1.f, 0.f, 0.5f, 0.5f}, 0.5);
    runFrames(engine, 30);
    // Fading a colour changes its alpha and leaves the other channels alone, whereas tint moves
    // all four.
    EXPECT_EQ(tinted->color, kWhite.withAlpha(0.25f));
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    EXPECT_FLOAT_EQ(filled->fillAmount, 1.f);
    EXPECT_EQ(tint->color, (Color{1.f, 0.f, 0.5f, 0.5f}));
}

TEST_F(TweenTest, UnscaledAnimationsRunWhileTheGameIsPaused) {
    Object* menu = engine.createObject("menu");
    tweens.localMove(*ball, {1.f, 0.f, 0.f}, 0.5);
    tweens.localMove(*menu, {1.f, 0.f, 0.f}, 0.5).unscaledTime();
    // Stops scaled time. Frames still pass, so the animation set to unscaled time covers its 0.5 s
    // in 30 of them.
    engine.time().timeScale = 0.0;
    runFrames(engine, 30);
    EXPECT_FLOAT_EQ(ball->localPosition.x, 0.f);
    EXPECT_FLOAT_EQ(menu->localPosition.x, 1.f);
}

TEST_F(TweenTest, LoopsRunTheirPassesThenCompleteOnce) {
    struct Case {
        int passes;
        LoopMode mode;
        float end;
    };
    // The passes decide where the value ends: going back and forth, an even number finishes at the
    // start and an odd one at the target. Restart runs forward in each pass and ends at the
    // target.
    const Case cases[] = {
        {3, LoopMode::Restart, 1.f},
        {2, LoopMode::Yoyo, 0.f},
        {3, LoopMode::Yoyo, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passes);
        ball->localPosition = {};
        completions = 0;
        tweens.localMove(*ball, {1.f, 0.f, 0.f}, 0.5).ease(Ease::Linear).loops(c.passes, c.mode).onComplete(
            countCompletion);
        // One frame short of the whole run, for example 30 * 3 - 1 = 89. No completion may have
        // come by then, though earlier passes have ended.
        runFrames(engine, 30 * c.passes - 1);
        EXPECT_EQ(completions, 0);
        runFrames(engine, 1);
        EXPECT_EQ(completions, 1);
        EXPECT_FLOAT_EQ(ball->localPosition.x, c.end);
    }
}

TEST_F(TweenTest, YoyoForeverGoesBackAndForth) {
    Tween t = tweens.localMove(*ball, {1.f, 0.f, 0.f}, 0.5).ease(Ease::Linear).loops(-1, LoopMode::Yoyo);
    // A pass takes 30 frames, so the checks fall at its middle and its end. Passes 0, 2, 4 and so
    // on rise to 1, the others return to 0; after 20 of them the handle must still be active.
    for (int pass = 0; pass < 20; ++pass) {
        runFrames(engine, 15);
        EXPECT_NEAR(ball->localPosition.x, 0.5f, 1e-3f);
        runFrames(engine, 15);
        EXPECT_NEAR(ball->localPosition.x, pass % 2 == 0 ? 1.f : 0.f, 1e-3f);
    }
    EXPECT_TRUE(t.active());
}

TEST_F(TweenTest, CountedWholeNumbersArriveOnceEachInOrder) {
    std::vector<int64_t> seen;
    tweens.countInt(*ball, 10, 250, 1.0, [&](int64_t v) { seen.push_back(v); });
    runFrames(engine, 61);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 10) << "the first value shown is where it starts";
    EXPECT_EQ(seen.back(), 250);
    // Strictly rising values mean that no number is handed over twice, not even in the frame run
    // beyond the 1 s duration. Numbers in between may be skipped, as 240 steps do not fit one by
    // one into 60 frames.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i - 1], seen[i]);
}

TEST_F(TweenTest, CountedValuesAndCustomSettersFollowTheCurve) {
    // Starts outside the range of 100 to 0, so a setter that was not called would show.
    double counted = -1.0;
    Vec3 custom;
    tweens.count(*ball, 100.0, 0.0, 1.0, [&](double v) { counted = v; }).ease(Ease::Linear);
    // The getter supplies the start value and the setter receives the results. Both hold
    // references to locals, which works because the frames are run before the test returns.
    // Halfway from 0 to 4 gives the y of 2 checked below.
    tweens.value(*ball, [&] { return custom; }, [&](Vec3 v) { custom = v; }, Vec3{2.f, 4.f, 6.f}, 1.0)
        .ease(Ease::Linear);
    runFrames(engine, 30);
    EXPECT_NEAR(counted, 50.0, 1e-6);
    EXPECT_NEAR(custom.y, 2.f, 1e-5f);
    runFrames(engine, 30);
    EXPECT_DOUBLE_EQ(counted, 0.0);
    EXPECT_EQ(custom, (Vec3{2.f, 4.f, 6.f}));
}

} // namespace
} // namespace eng

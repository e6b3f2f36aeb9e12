// The destruction effects and the camera shake, on the level's own effect templates.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "game/chain/camera_shake_effect.h"
#include "game/chain/effect_for_destroy_ball.h"
#include "game/chain/for_destroy_ball.h"
#include "game/chain/score_in_ball.h"
#include "game/scenes/level_effects.h"
#include "tests/game/chain/chain_fixture.h"

namespace game {
namespace {

class EffectsTest : public test::ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        makeLine();
        runFrames(1);
    }

    eng::Scene& scene() { return *camera->scene(); }

    // A shown copy of a template, after `setUp` has set its values.
    template <class T, class F>
    T& showCopy(eng::Object& original, F setUp) {
        // The values go in while the copy is still hidden, because the component acts on them once
        // it is active: a burst picks its colour in its first frame.
        eng::Object* copy = engine.instantiate(original);
        T* component = copy->getComponent<T>();
        setUp(*component);
        copy->setActive(true);
        return *component;
    }

    // Runs whole frames until `steps` more physics steps have run (a frame of 1/60 s runs at most one).
    void runPhysicsSteps(int steps) {
        const uint64_t until = engine.time().physicsStepCount + uint64_t(steps);
        // The limit of ten frames per step ends the run even if physics stops advancing.
        eng::HeadlessRunner(engine).runUntil([&] { return engine.time().physicsStepCount >= until; }, 10 * steps);
    }
};

// Which colour's burst a copy shows; a ball with no ordinary colour shows none and goes at once.
TEST_F(EffectsTest, BurstShowsOnlyTheBallsColourAndRemovesItself) {
    eng::Object* original = buildDestroyBurst(scene());
    struct Case {
        int colorIndex;
        int shown; // -1: none
    };
    for (Case c : {Case{3, 3}, Case{0, 0}, Case{6, 6}, Case{-1, -1}, Case{-4, -1}}) {
        SCOPED_TRACE(c.colorIndex);
        auto& burst = showCopy<EffectForDestroyBall>(*original, [&](auto& e) { e.colorIndex = c.colorIndex; });
        eng::Ref<eng::Object> effect = &burst.object();
        // The list is copied out because the burst, and its own list with it, may be gone after
        // the next frame.
        std::vector<eng::Ref<eng::Object>> children = burst.effList;
        ASSERT_EQ(children.size(), 7u);
        runFrames(1);
        if (c.shown < 0) {
            EXPECT_FALSE(effect);
            continue;
        }
        for (int k = 0; k < 7; ++k) EXPECT_EQ(children[size_t(k)]->activeSelf(), k == c.shown) << k;
        // 25 frames in all, about 0.42 s, and the burst still shows; after 37, about 0.62 s, it
        // must be gone.
        runFrames(24); // 0.4 s
        EXPECT_TRUE(effect);
        runFrames(12);
        EXPECT_FALSE(effect);
    }
}

TEST_F(EffectsTest, ScoreDriftsSidewaysAndGoesOnceFaded) {
    eng::Object* original = buildScoreText(scene());
    auto& score = showCopy<ScoreInBall>(*original, [](ScoreInBall& s) {
        s.ScoreInBallAnimation.holdSeconds = 1.5; // still readable after the drift below
    });
    eng::Ref<eng::Object> text = &score.object();
    runFrames(1);
    EXPECT_LE(std::fabs(score.SpeedX), ScoreInBall::kDriftRange);
    // The drift is replaced only after the first frame, once the range of the effect's own value
    // has been checked. A known speed makes the distance exact: 50 steps of -0.02 are -1.
    score.SpeedX = -0.02f;
    const float x = text->position().x;
    runPhysicsSteps(50);
    ASSERT_TRUE(text);
    EXPECT_NEAR(text->position().x - x, -1.f, 1e-4f);
    EXPECT_GT(text->position().y, original->position().y); // it rose

    eng::HeadlessRunner(engine).runUntil([&] { return !text; }, 120);
    EXPECT_FALSE(text);
}

TEST_F(EffectsTest, ShakeRestartsOnTriggerAndEndsAtRest) {
    addCameraShake(*camera);
    runFrames(1);
    CameraShakeEffect* shaker = CameraShakeEffect::instance;
    ASSERT_NE(shaker, nullptr);
    // The resting place is read before any trigger, since everything below is measured from it.
    const eng::Vec3 rest = camera->position();

    shaker->Trigger();
    runFrames(12);
    EXPECT_TRUE(shaker->isShaking);
    EXPECT_LT(shaker->shake, shaker->shakeAmount);
    const float off = (camera->position() - rest).length();
    EXPECT_GT(off, 0.f);
    // The first trigger's full strength bounds the offset, even though the shake has partly died
    // down by now.
    EXPECT_LE(off, shaker->shakeAmount);

    shaker->Trigger();
    // A new trigger refills the shake and does not add to what is left; one given a strength
    // starts from that strength instead.
    EXPECT_EQ(shaker->shake, shaker->shakeAmount);
    shaker->Trigger(0.3f);
    EXPECT_EQ(shaker->shake, 0.3f);

    runFrames(30); // 0.5 s: more than 0.3 units at 1 a second
    EXPECT_FALSE(shaker->isShaking);
    // Compared exactly: the camera must be put back at rest, or repeated shakes would slowly carry
    // it away.
    EXPECT_EQ(camera->position(), rest);

    engine.destroy(camera);
    runFrames(1);
    // The static pointer must be cleared along with its camera, or later callers would reach a
    // destroyed component.
    EXPECT_EQ(CameraShakeEffect::instance, nullptr);
}

// The frame list follows the destroyed ball's tint: exactly white takes the plain white frames.
TEST_F(EffectsTest, FrameAnimationPicksFramesByTintAndLingers) {
    // Each frame carries a number in its region's x, which tells afterwards which sprite is being
    // shown.
    auto frame = [](float tag) {
        eng::Sprite s;
        s.region = {tag, 0.f, 1.f, 1.f};
        return s;
    };
    struct Case {
        eng::Color tint;
        float lastTag;
        int frames;
    };
    // White plays the two frames of ListOfDestroyMB and ends on 21; a ball colour plays the three
    // of ListOfDestroy and ends on 13.
    for (Case c : {Case{eng::kWhite, 21.f, 2}, Case{ControlOfPl::colorOfBall[3], 13.f, 3}}) {
        SCOPED_TRACE(c.lastTag);
        eng::Object* ball = engine.createObject("ball");
        ball->localPosition = {1.5f, -2.f, 0.f};
        ball->addComponent<eng::SpriteRenderer>()->color = c.tint;

        eng::Object* effect = engine.createObject("ForDestroyBall");
        // Kept inactive until the ball and both lists are set, since the effect takes its look
        // from them.
        effect->setActive(false);
        auto* look = effect->addComponent<eng::SpriteRenderer>();
        auto* anim = effect->addComponent<ForDestroyBall>();
        anim->DestroyedObject = ball;
        anim->ListOfDestroy = {frame(11.f), frame(12.f), frame(13.f)};
        anim->ListOfDestroyMB = {frame(20.f), frame(21.f)};
        effect->setActive(true);
        eng::Ref<eng::Object> alive = effect;

        runPhysicsSteps(c.frames + 1);
        EXPECT_EQ(look->sprite.region.x, c.lastTag);
        EXPECT_EQ(look->color, c.tint);
        EXPECT_EQ(effect->position(), ball->position());
        // One step more than there are frames has run, yet the growth counts only the frames: two
        // or three times kGrowPerFrame. It stops with the list while the last picture stays.
        EXPECT_NEAR(effect->localScale.x, 1.f + ForDestroyBall::kGrowPerFrame * float(c.frames), 1e-6f);

        // The finished effect lingers for about two seconds: still there after 1.9, gone after
        // 2.1.
        eng::HeadlessRunner(engine).runSeconds(1.9);
        EXPECT_TRUE(alive);
        eng::HeadlessRunner(engine).runSeconds(0.2);
        EXPECT_FALSE(alive);
        engine.destroy(ball);
    }
}

TEST_F(EffectsTest, DestroyedBallGetsABurstOfItsColour) {
    hud->DestroyBall = buildDestroyBurst(scene());
    BallControl& ball = addBall(50.f, 4);
    line->CreateDestroyBall(ball);
    eng::Object* burst = engine.find("DestroyBall");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getComponent<EffectForDestroyBall>()->colorIndex, 4);
    EXPECT_EQ(burst->position(), ball.object().position());

    // A ball already being destroyed gets no burst. The count is taken before destroy because the
    // object itself stays until a frame runs, so an unchanged number means that nothing was
    // created.
    const size_t objects = engine.objectCount();
    engine.destroy(&ball.object());
    line->CreateDestroyBall(ball);
    EXPECT_EQ(engine.objectCount(), objects);
}

} // namespace
} // namespace game

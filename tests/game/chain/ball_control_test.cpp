/*
 * Drives one ball along a straight track and checks what a step does to its rolling frame, its
 * facing and its shadow. Some tests call AnimationOfBall or LocalUpdate directly, while the shadow
 * tests run engine frames, since the ball finds its shadow when it starts. The ball's state is
 * read from its object's name, so tests change state by renaming the object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/assets/texture.h"
#include "game/chain/ball_state.h"
#include "game/chain/shadow_control.h"
#include "tests/game/chain/chain_fixture.h"

namespace game {
namespace {

constexpr float kEps = 1e-4f;
constexpr int kFrames = 4;

class BallBodyTest : public test::ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        makeLine(100);
        turret->Player_off = 1;
        texture = eng::Texture::blank(kFrames * 8, 8, "frames");
        ball = &addBall(10.f);
        // Frame f is the 8-pixel square starting at x = 8 * f, which lets shownFrame() recover the
        // index from the sprite: x = 24 gives frame 3.
        for (int f = 0; f < kFrames; ++f) {
            eng::Sprite s = eng::Sprite::whole(texture);
            s.region = {float(f * 8), 0.f, 8.f, 8.f};
            ball->SetOfS_Balls.push_back(s);
        }
        renderer = ball->object().getComponent<eng::SpriteRenderer>();
    }

    int shownFrame() const { return static_cast<int>(renderer->sprite.region.x) / 8; }

    std::shared_ptr<eng::Texture> texture;
    BallControl* ball = nullptr;
    eng::SpriteRenderer* renderer = nullptr;
};

// moved collects step * convertSpeed, and a frame turns only once its size exceeds 1. With
// convertSpeed 2, two steps of 0.3 give 0.6 and then 1.2: one turn, 0.2 kept.
TEST_F(BallBodyTest, RollingFramesTurnOnlyPastAWholeFrame) {
    struct Case {
        const char* what;
        float convertSpeed;
        int startFrame;
        std::vector<float> steps;
        int wantFrame;
        float wantMoved;
    };
    const Case cases[] = {
        {"0.6 of a frame", 2.f, 0, {0.3f}, 0, 0.6f},
        {"the second step turns once and keeps 0.2", 2.f, 0, {0.3f, 0.3f}, 1, 0.2f},
        {"exactly one frame waits", 1.f, 0, {1.f}, 0, 1.f},
        {"then any more turns it", 1.f, 0, {1.f, 0.25f}, 1, 0.25f},
        {"exactly minus one frame waits", 1.f, 2, {-1.f}, 2, -1.f},
        {"back from frame 0 shows the last frame", 1.f, 0, {-1.5f}, kFrames - 1, -0.5f},
        {"a long step turns as often as it needs", 1.f, 0, {2.5f}, 2, 0.5f},
        {"past the last frame it wraps to 0", 1.f, kFrames - 1, {1.5f}, 0, 0.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The cases share one ball, so the remainder and frame left by the last case must be
        // reset.
        ball->convertSpeed = k.convertSpeed;
        ball->moved = 0.f;
        ball->spriteIndex = k.startFrame;
        for (float s : k.steps) ball->AnimationOfBall(s);
        EXPECT_EQ(ball->spriteIndex, k.wantFrame);
        EXPECT_NEAR(ball->moved, k.wantMoved, kEps);
        EXPECT_EQ(shownFrame(), k.wantFrame);
    }
}

// The frame index still advances for the end ball, but its sprite is left alone. No frame starts
// at x = 99, so any sprite change would show.
TEST_F(BallBodyTest, TheEndBallKeepsItsSprite) {
    ball->isBallEnd = true;
    ball->convertSpeed = 1.f;
    renderer->sprite.region = {99.f, 0.f, 8.f, 8.f};
    ball->AnimationOfBall(1.5f);
    EXPECT_EQ(ball->spriteIndex, 1);
    EXPECT_EQ(renderer->sprite.region.x, 99.f);
}

TEST_F(BallBodyTest, FacesAlongTheTrackWhicheverWayItMoves) {
    for (float speed : {0.5f, -0.5f}) {
        SCOPED_TRACE(speed);
        // A stale rotation, so the step itself has to set the facing, backwards as well as
        // forwards.
        ball->object().localRotation = 33.f;
        ball->LocalUpdate(speed);
        // The track runs along +x: the ball's up axis points along +x.
        EXPECT_NEAR(ball->object().rotation(), -90.f, 1e-3f);
        EXPECT_NEAR(ball->object().position().x, (float(ball->c) + ball->t) * kInterval, kEps);
    }
    ball->LocalUpdate(0.f); // no step, no turn
    EXPECT_NEAR(ball->object().rotation(), -90.f, 1e-3f);
}

TEST_F(BallBodyTest, FacesAlongTracksOfEveryDirection) {
    for (float degrees : {10.f, 25.f, 37.f, 45.f, 60.f, 100.f, 150.f, 200.f, 250.f, 300.f, 340.f}) {
        SCOPED_TRACE(degrees);
        const float r = degrees * eng::kDegToRad;
        // The points are moved in place, keeping their number and spacing, so only the direction
        // changes. A track at 60 degrees should turn the ball to 60 - 90 = -30.
        for (size_t i = 0; i < track->SetOfPoints.size(); ++i) {
            track->SetOfPoints[i] = {float(i) * kInterval * std::cos(r), float(i) * kInterval * std::sin(r), 0.f};
        }
        ball->c = 10;
        ball->t = 0.f;
        ball->LocalUpdate(0.5f); // onto this track
        // The first step may still carry the jump from the old track; the second lies wholly on
        // the new one, so its facing is the one checked.
        ball->LocalUpdate(0.5f);
        // Angles a full turn apart count as equal: at 340 degrees, -110 and 250 both give 0.
        const float turned = std::remainder(ball->object().rotation() - (degrees - 90.f), 360.f);
        EXPECT_NEAR(turned, 0.f, 1e-3f);
    }
}

TEST_F(BallBodyTest, OnlyChainStatesRoll) {
    const struct {
        std::string_view name;
        bool rolls;
    } cases[] = {
        {BallState::ball, true},         {BallState::ballOff, true},      {BallState::ballUnderOff, true},
        {BallState::ballUpOff, true},    {BallState::throwBallOff, true}, {BallState::throwBall, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.name));
        ball->object().name = std::string(k.name);
        ball->convertSpeed = 1.f;
        ball->moved = 0.f;
        // Half a frame stays below the turning point, so a rolling ball keeps exactly 0.5 in
        // moved.
        ball->LocalUpdate(0.5f);
        EXPECT_NEAR(ball->moved, k.rolls ? 0.5f : 0.f, kEps);
    }
}

TEST_F(BallBodyTest, AShadowRaisedOverABridgeDropsBackInTheOpen) {
    eng::Object* shade = engine.createObject("shadow", &ball->object());
    auto* shadow = shade->addComponent<eng::SpriteRenderer>();
    runFrames(1); // the body finds its shadow when it starts
    ASSERT_EQ(ball->srShadow.get(), shadow);

    shadow->sortingOrder = 298;
    ball->object().name = std::string(BallState::ballUpOff);
    ball->LocalUpdate(0.1f);
    EXPECT_EQ(shadow->sortingOrder, 298);
    ball->object().name = std::string(BallState::ball);
    ball->LocalUpdate(0.1f);
    EXPECT_EQ(shadow->sortingOrder, -1);
}

// The offset must not turn with the ball. At (2, 3) the shadow belongs at (2.1, 2.8); turned by
// 120 degrees it would land near (2.12, 3.19).
TEST_F(BallBodyTest, TheShadowKeepsItsScreenOffset) {
    eng::Object* shade = engine.createObject("shadow", &ball->object());
    shade->addComponent<ShadowControl>()->setOffXY = {0.1f, -0.2f, 0.f};
    runFrames(1);
    ball->object().localRotation = 120.f;
    ball->object().localPosition = {2.f, 3.f, 0.f};
    runFrames(1);
    EXPECT_NEAR(shade->position().x, 2.1f, kEps);
    EXPECT_NEAR(shade->position().y, 2.8f, kEps);
}

} // namespace
} // namespace game

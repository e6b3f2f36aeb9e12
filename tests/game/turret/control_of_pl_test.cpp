#include "game/turret/control_of_pl.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/camera.h"
#include "game/chain/ball_state.h"
#include "game/chain/throw_ball.h"
#include "tests/game/chain/chain_fixture.h"

namespace game {
namespace {

// A turret at the bottom of the screen over a shooting area, beside a still chain line.
class TurretTest : public test::ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        makeLine(4000);
        line->SetOfColorNum = {0, 1, 2};
        camera->localPosition = {0.f, 0.f, -10.f};
        camera->addComponent<eng::Camera>();

        eng::Object* area = engine.createObject("Shot Area");
        area->layer = turret->ShotInputLayer;
        area->addComponent<eng::BoxCollider>()->size = {40.f, 40.f};
        engine.createObject("Will Create");

        eng::Object* player = engine.createObject("Player");
        player->localPosition = {0.f, -5.f, 0.f};
        eng::Object* slot = engine.createObject("PivotOfNB", player);
        slot->localPosition = {0.f, 0.8f, 0.f};
        eng::Object* slot2 = engine.createObject("PivotOfNB2", player);
        eng::Object* held = engine.createObject("CurrentBall");
        held->setActive(false);
        held->addComponent<eng::SpriteRenderer>();
        held->addComponent<BallControl>()->setEnabled(false);
        held->addComponent<eng::CircleCollider>()->setEnabled(false);
        held->addComponent<ThrowBall>()->setEnabled(false);
        player->layer = turret->PlayerInputLayer;
        player->addComponent<eng::CircleCollider>()->radius = 0.7f;
        turret->Player = player;
        turret->PivotForNewBalls = slot;
        turret->PivotForNewBalls2 = slot2;
        turret->CurrentBall = held;
        runFrames(1);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(1.0 / 60.0);
    }
    // Screen point above the turret, well inside the shooting area.
    static constexpr eng::Vec2 kAim{500.f, 900.f};

    int fired() const {
        int n = 0;
        if (eng::Object* holder = engine.find("Will Create")) n = static_cast<int>(holder->children().size());
        return n;
    }
};

TEST_F(TurretTest, TheQueueHoldsTwoBallsFromTheLinesColours) {
    ASSERT_TRUE(turret->SaveComponent);
    ASSERT_TRUE(turret->SaveComponent2);
    for (BallControl* b : {turret->SaveComponent.get(), turret->SaveComponent2.get()}) {
        EXPECT_GE(b->colorIndex, 0);
        EXPECT_LE(b->colorIndex, 2);
        EXPECT_EQ(b->object().name, BallState::throwBall);
    }
}

TEST_F(TurretTest, AHeldTouchAimsAndFiresOnce) {
    BallControl* first = turret->SaveComponent.get();
    BallControl* second = turret->SaveComponent2.get();
    engine.input().queueTouchDown(0, kAim);
    frames(60); // a second: the 0.5 s lock has long cleared, but the touch is still the same
    EXPECT_EQ(turret->shootBallCount, 1);
    EXPECT_EQ(fired(), 1);
    EXPECT_EQ(turret->SaveComponent.get(), second); // the queue moved up
    EXPECT_NE(turret->SaveComponent2.get(), nullptr);
    // The shot flies towards the touch: up and to the right of the turret.
    const eng::Vec3 at = first->object().position();
    EXPECT_GT(at.y, -4.f);
    EXPECT_GT(at.x, 0.f);
    EXPECT_EQ(turret->CanThrow, (eng::Vec3{0.f, 1.f, 0.f}));

    engine.input().queueTouchUp(0, kAim);
    frames(1);
    engine.input().queueTouchDown(0, kAim);
    frames(1);
    EXPECT_EQ(turret->shootBallCount, 2);
}

TEST_F(TurretTest, ASecondTouchWithinTheLockFiresWhenItClears) {
    engine.input().queueTouchDown(0, kAim);
    frames(3);
    engine.input().queueTouchUp(0, kAim);
    frames(3);
    engine.input().queueTouchDown(0, kAim);
    frames(12); // about 0.3 s after the shot: still locked
    EXPECT_EQ(turret->shootBallCount, 1);
    frames(30);
    EXPECT_EQ(turret->shootBallCount, 2);
}

TEST_F(TurretTest, ThePoolNarrowsToTheColoursLeftOnceNothingIsToBeGenerated) {
    turret->SaveComponent->colorIndex = 2;
    turret->SaveComponent2->colorIndex = 1;
    BallControl* keep = turret->SaveComponent2.get();
    addBall(1000.f, 1);
    addBall(993.f, 1);
    line->NumberOfBalls = 3;
    turret->SearchAvCollors(); // still generating: nothing changes
    EXPECT_EQ(turret->CollorOfBallsNum, (std::vector<int>{0, 1, 2}));
    line->NumberOfBalls = -1;
    turret->SearchAvCollors();
    EXPECT_EQ(turret->CollorOfBallsNum, (std::vector<int>{1}));
    EXPECT_EQ(turret->SaveComponent->colorIndex, 1); // drawn again from the pool
    EXPECT_EQ(turret->SaveComponent2.get(), keep);   // its colour is still on the line

    turret->resetBallColorNum();
    EXPECT_EQ(turret->CollorOfBallsNum, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST_F(TurretTest, ATouchOnTheTurretSwapsTheBallsOnceAndFiresNothing) {
    BallControl* first = turret->SaveComponent.get();
    BallControl* second = turret->SaveComponent2.get();
    const eng::Vec3 base = turret->Player->position();
    const eng::Vec2 onTurret = eng::Camera::main(engine)->worldToScreen({base.x, base.y});
    engine.input().queueTouchDown(0, onTurret);
    frames(20);
    EXPECT_EQ(turret->SaveComponent.get(), second);
    EXPECT_EQ(turret->SaveComponent2.get(), first);
    EXPECT_EQ(second->object().parent(), turret->PivotForNewBalls.get());
    EXPECT_EQ(turret->shootBallCount, 0);
    engine.input().queueTouchUp(0, onTurret);
    frames(1);
    engine.input().queueTouchDown(0, onTurret);
    frames(1);
    EXPECT_EQ(turret->SaveComponent.get(), first);
}

TEST_F(TurretTest, NoInputIsReadOutOfPlay) {
    turret->Player_off = -1;
    engine.input().queueTouchDown(0, kAim);
    frames(10);
    EXPECT_EQ(turret->shootBallCount, 0);
}

} // namespace
} // namespace game

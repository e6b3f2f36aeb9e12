// The props and buffs on a still fixture chain: the time back runs every line backwards
// (held while paused or while a shot glides in), the bomb prop loads a bomb that clears
// its radius, the colour removal takes the most common colour and narrows the turret's
// pool, and a buff marker rides its ball and grants its buff when that ball is destroyed.
#include "game/turret/bonuse_center.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/circle_collider.h"
#include "game/chain/ball_color.h"
#include "game/chain/ball_state.h"
#include "game/chain/throw_ball.h"
#include "game/scenes/level_props.h"
#include "tests/game/chain/chain_fixture.h"
#include "tests/common/case_name.h"

namespace game {
namespace {

using ::test::CaseName;

// Ball positions along a line are counted in curve samples, so tests that place a chain ball by
// hand step back by this much for the next one.
constexpr float kSpacing = MainStart::kBallDistance / 0.1f; // samples between touching balls
constexpr float kRadius = MainStart::kBallDistance / 2.f;
constexpr float kSpeed = 0.05f;
constexpr int kFramesPerSecond = 60;

// Frames run here do not shift the chain, because neither line is Active unless a test sets it. A
// ball therefore stays where a test puts it.
class PropsTest : public test::ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        // The flag is static and outlives the fixture, so it is cleared here and again in
        // TearDown; a value left by one test would hold the time back in the next.
        BonuseCenter::isGoInline = false;
        makeLine(4000);
        // The current and the saved speed start out equal, so an expected speed can be written as
        // a factor of kSpeed whichever of the two the props read.
        line->BaseSpeed = line->saveBaseSpeed = kSpeed;
        props->InStart = false; // tests place markers themselves
        second = camera->addComponent<MainStart>();
        second->Active = false;
        second->BaseSpeed = second->saveBaseSpeed = 2.f * kSpeed;
        turret->SetOfLines.push_back(second);
        turret->Player_off = 0;
        // The colour removal test expects this many points for each ball taken and repeats the 12
        // as a literal, so change both together.
        hud->Score_Bonuse = 12;
        runFrames(1); // the engine's starts are done; the lines are not Active and stand
    }
    void TearDown() override {
        BonuseCenter::isGoInline = false;
        ChainFixture::TearDown();
    }

    std::vector<int> colours() const {
        std::vector<int> out;
        for (const BallControl* b : line->GeneratedBalls) out.push_back(b->colorIndex);
        return out;
    }
    // Turret slots and a template for held balls and the bomb, as the level builds them.
    void giveTurretSlots() {
        // The slots come first because the two CreateNewBall calls at the end put their balls into
        // them.
        turret->PivotForNewBalls = engine.createObject("Firing Slot");
        turret->PivotForNewBalls2 = engine.createObject("Second Slot");
        auto heldTemplate = [this](const char* name, bool bomb) {
            eng::Object* o = engine.createObject(name);
            o->addComponent<eng::SpriteRenderer>();
            auto* body = o->addComponent<BallControl>();
            // Body, collider and shot are all switched off and the object is inactive, so a
            // template neither flies nor collides. A test that wants a shot enables its ThrowBall
            // by hand.
            body->setEnabled(false);
            auto* collider = o->addComponent<eng::CircleCollider>();
            collider->radius = kRadius;
            collider->setEnabled(false);
            auto* shot = o->addComponent<ThrowBall>();
            shot->setEnabled(false);
            shot->This_BombBall = bomb;
            shot->ballSpeed = 5.f;
            o->setActive(false);
            return o;
        };
        turret->CurrentBall = heldTemplate("Held Template", false);
        hud->BombBall = heldTemplate("Bomb Template", true);
        hud->MultiBall = heldTemplate("Multicolour Template", false);
        // The starts already ran in SetUp, before these slots existed, so the queue is filled by
        // hand here.
        turret->CreateNewBall();
        turret->CreateNewBall2();
    }
    // A marker object on the props, as the level builds it.
    void giveMarker() {
        eng::Object* o = engine.createObject("Bonuse");
        props->ObjectBonuse = o->addComponent<eng::SpriteRenderer>();
        o->setActive(false);
    }
    // Puts the props into the state of a marker already placed, which skips the random choice of
    // ball and buff. Call giveMarker first, since ObjectBonuse is dereferenced.
    void carry(BallControl& ball, int buff) {
        props->CurrentBall = &ball;
        props->RandomBonuse = buff;
        props->ActiveBonuse = true;
        props->ObjectBonuse->object().setActive(true);
    }
    void destroyBall(BallControl& ball) {
        // The ball leaves the list before its object is destroyed, so the line is not left holding
        // a pointer to a dead ball.
        std::erase(line->GeneratedBalls, &ball);
        engine.destroy(&ball.object());
    }

    MainStart* second = nullptr;
};

// ---- time back ----

struct TimeBackCase {
    const char* name;
    bool paused;
    bool shotGliding;
    // A factor of -1 is full speed backwards and 0 is a standstill; with -1 the two lines run at
    // -0.05 and -0.1.
    float speedFactor; // each line's speed as a share of its own normal speed
};

class TimeBackTest : public PropsTest, public testing::WithParamInterface<TimeBackCase> {};

TEST_P(TimeBackTest, EveryLineRunsBackAtItsOwnPaceUnlessHeld) {
    const TimeBackCase& c = GetParam();
    props->prop_moveBack();
    // The hold is set after the prop has started, so the cases check that a time back already
    // under way is held. Back_move stays true throughout: a hold does not end the prop.
    GameHUDControl::isGamePause = c.paused;
    BonuseCenter::isGoInline = c.shotGliding;
    runFrames(10);
    EXPECT_TRUE(props->Back_move);
    EXPECT_FLOAT_EQ(line->BaseSpeed, c.speedFactor * kSpeed);
    EXPECT_FLOAT_EQ(second->BaseSpeed, c.speedFactor * 2.f * kSpeed);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeBackTest,
                         testing::Values(TimeBackCase{"Running", false, false, -1.f},
                                         TimeBackCase{"Paused", true, false, 0.f},
                                         TimeBackCase{"ShotGliding", false, true, 0.f}),
                         CaseName());

TEST_F(PropsTest, TimeBackEndsAfterSevenSecondsOfPlayNotCountingAPause) {
    props->prop_moveBack();
    GameHUDControl::isGamePause = true;
    runFrames(3 * kFramesPerSecond); // a pause holds the clock
    GameHUDControl::isGamePause = false;
    // Three paused seconds and six of play make nine, so the prop would be over by now if the
    // pause counted against its seven.
    runFrames(6 * kFramesPerSecond);
    EXPECT_TRUE(props->Back_move);
    EXPECT_LT(line->BaseSpeed, 0.f);
    // Play now comes to 360 + 62 = 422 frames, just past the 420 of seven seconds; the two extra
    // frames are slack for the step at which the clock runs out.
    runFrames(kFramesPerSecond + 2);
    EXPECT_FALSE(props->Back_move);
    EXPECT_FLOAT_EQ(line->BaseSpeed, kSpeed);
    EXPECT_FLOAT_EQ(second->BaseSpeed, 2.f * kSpeed);
    EXPECT_EQ(props->SaveSpeed, 0.f);
}

TEST_F(PropsTest, TimeBackIsIgnoredWhileTheLevelEnds) {
    turret->Player_off = 1;
    props->prop_moveBack();
    EXPECT_FALSE(props->Back_move);
}

// ---- bomb ----

TEST_F(PropsTest, TheBombPropLoadsABombThatClearsItsRadius) {
    giveTurretSlots();
    std::vector<int> run(24, 2);
    addRun(1000.f, run);
    props->prop_bomb();
    // No frame has run since the call, so the turret took the request and loaded the bomb within
    // prop_bomb itself.
    EXPECT_FALSE(props->Bomb_ball);
    ASSERT_NE(turret->SaveComponent.get(), nullptr);
    BallControl& held = *turret->SaveComponent.get();
    EXPECT_EQ(held.colorIndex, kBombBallIndex);
    EXPECT_TRUE(turret->isHaveBoomBall());

    // Fired straight up at ball 12 of the chain.
    const float centre = float(line->GeneratedBalls[12]->c) + line->GeneratedBalls[12]->t;
    eng::Object& bomb = held.object();
    // Once the bomb has no parent, its local position is its world position, so it can be set
    // straight below ball 12.
    bomb.setParent(nullptr, true);
    bomb.localPosition = {centre * kInterval, -1.2f, 0.f};
    bomb.getComponent<ThrowBall>()->setEnabled(true);
    // The turret lets go of the bomb, since a ball in flight no longer belongs to the firing slot.
    turret->SaveComponent.reset();
    runFrames(60);
    for (const BallControl* b : line->GeneratedBalls) {
        const float away = std::fabs(float(b->c) + b->t - centre) * kInterval;
        EXPECT_GT(away, 4.f) << "a ball " << away << " from the blast is left";
    }
    // The distance check alone would also pass if the chain had merely moved off, so the count
    // must drop as well: fewer than 14 of the 24 balls may remain.
    EXPECT_LT(line->GeneratedBalls.size(), run.size() - 10);
}

// ---- removing the most common colour ----

struct ColourCase {
    const char* name;
    std::vector<int> chain;
    int target;
    std::vector<int> left;
    // The colours stand in the order in which they first appear on the chain, without repeats: {1,
    // 3, 1} gives {1, 3}.
    std::vector<int> pool; // the turret's colours after the removal
};

class ColourRemovalTest : public PropsTest, public testing::WithParamInterface<ColourCase> {};

TEST_P(ColourRemovalTest, TakesTheMostCommonColourAndNarrowsThePool) {
    const ColourCase& c = GetParam();
    addRun(1000.f, c.chain);
    line->NumberOfBalls = -1; // everything is generated: the pool follows the lines
    turret->CollorOfBallsNum = {0, 1, 2, 3, 4};
    // Asked before the removal, which changes the counts the answer rests on.
    EXPECT_EQ(props->mostCommonColor(), c.target);
    props->prop_destroySameColorBall();
    EXPECT_EQ(colours(), c.left);
    EXPECT_EQ(turret->CollorOfBallsNum, c.pool);
    // In the first case three of six balls go, so the score is 12 * 3 = 36. In the last case
    // nothing goes and it stays 0.
    EXPECT_EQ(turret->Score, 12 * int(c.chain.size() - c.left.size()));
}

// In the tie, 4 stands first on the chain but 3 is taken, so order does not decide. Three balls of
// -1 outnumber a single 1 and still lose to it, and the pool may end up empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourRemovalTest,
    testing::Values(ColourCase{"MostCommon", {1, 2, 2, 3, 2, 1}, 2, {1, 3, 1}, {1, 3}},
                    ColourCase{"TieTakesTheLowerIndex", {4, 3, 4, 3}, 3, {4, 4}, {4}},
                    ColourCase{"SpecialBallsDoNotCount", {-1, -1, -1, 1}, 1, {-1, -1, -1}, {}},
                    ColourCase{"NoOrdinaryBallTargetsColourZero", {-10}, 0, {-10}, {}}),
    CaseName());

TEST_F(PropsTest, ColourRemovalLeavesBallsInAHidingZone) {
    addRun(1000.f, {2, 2, 1, 2});
    // A ball's state is carried by its object's name. Ball 1 matches the target colour 2 but
    // survives; balls 0 and 3 go, which leaves {2, 1}.
    line->GeneratedBalls[1]->object().name = std::string(BallState::ballOff);
    props->prop_destroySameColorBall();
    EXPECT_EQ(colours(), (std::vector<int>{2, 1}));
}

// ---- buff markers ----

TEST_F(PropsTest, AMarkerRidesItsBallAndDrawsAboveIt) {
    giveMarker();
    addRun(1000.f, {0, 1, 2, 3, 4, 5});
    BallControl& carrier = *line->GeneratedBalls[2];
    carrier.object().getComponent<eng::SpriteRenderer>()->sortingOrder = 300;
    carry(carrier, 2);
    // The ball is moved after the marker was attached, so the marker has to follow it in the next
    // frame and not keep its first place.
    carrier.object().localPosition = {12.f, 3.f, 0.f};
    runFrames(1);
    const eng::Vec3 at = props->ObjectBonuse->object().position();
    EXPECT_FLOAT_EQ(at.x, 12.f);
    EXPECT_FLOAT_EQ(at.y, 3.f);
    EXPECT_EQ(props->ObjectBonuse->sortingOrder, 300 + LevelLayers::kMarkerAboveBall + 1);
    EXPECT_TRUE(props->ActiveBonuse);
}

struct BuffCase {
    const char* name;
    int buff;
};

class BuffTest : public PropsTest, public testing::WithParamInterface<BuffCase> {};

TEST_P(BuffTest, DestroyingTheCarrierGrantsTheBuff) {
    const BuffCase& c = GetParam();
    giveMarker();
    giveTurretSlots();
    addRun(1000.f, {0, 1, 2, 3, 4, 5, 6, 0, 1, 2});
    // An end cap is added behind the ten balls, at the back of the list, so the lightning case can
    // check that it survives.
    chainBall(1000.f - 10.f * kSpacing, kEndBallIndex).isBallEnd = true;
    const size_t before = line->GeneratedBalls.size();
    const int gold = GameBean::playerGolds;
    carry(*line->GeneratedBalls[3], c.buff);
    runFrames(1);
    EXPECT_TRUE(props->ActiveBonuse) << "the buff waits for its ball";
    destroyBall(*line->GeneratedBalls[3]);
    runFrames(2);
    EXPECT_FALSE(props->ActiveBonuse);
    EXPECT_FALSE(props->ObjectBonuse->object().activeSelf());

    const size_t afterCarrier = before - 1;
    // The chain had 11 balls with its cap and has 10 without the carrier. Further losses are
    // allowed for the lightning alone.
    switch (c.buff) {
    case 0: // slow: every line at half of line 0's speed
        EXPECT_FLOAT_EQ(line->BaseSpeed, 0.5f * kSpeed);
        EXPECT_FLOAT_EQ(second->BaseSpeed, 0.5f * kSpeed);
        break;
    case 1: // the firing ball is now a multicolour ball
        EXPECT_FALSE(props->Buff_5_Multi) << "the firing ball took the request";
        ASSERT_NE(turret->SaveComponent.get(), nullptr);
        EXPECT_EQ(turret->SaveComponent->colorIndex, kMultiColorIndex);
        break;
    case 2: // lightning: one line loses up to four balls, never its end cap
        // An unchanged count is accepted too, because the second line holds no balls and the
        // strike may fall there.
        if (line->GeneratedBalls.size() != afterCarrier) {
            EXPECT_GE(line->GeneratedBalls.size(), afterCarrier - BonuseCenter::kLightningPicks);
            EXPECT_TRUE(line->GeneratedBalls.back()->isBallEnd);
        }
        EXPECT_EQ(turret->Score, 0) << "the lightning scores nothing";
        break;
    default: // gold
        EXPECT_EQ(GameBean::playerGolds, gold + BonuseCenter::kBuffGold);
        break;
    }
    if (c.buff != 2) {
        EXPECT_EQ(line->GeneratedBalls.size(), afterCarrier);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BuffTest,
                         testing::Values(BuffCase{"Slow", 0}, BuffCase{"Multicolour", 1}, BuffCase{"Lightning", 2},
                                         BuffCase{"Gold", 3}),
                         CaseName());

TEST_F(PropsTest, AnUncollectedMarkerLapses) {
    giveMarker();
    line->Active = true;
    turret->SetOfLines.pop_back(); // one line: the pick is certain
    addRun(1000.f, {0, 1, 2, 3, 4, 5});
    props->Frequency = 10; // becomes 0 at start: a marker 3 s in, for 5 s
    props->InStart = true;
    // The start is run again by hand, since the one in SetUp found InStart false.
    props->onStarted();
    runFrames(3 * kFramesPerSecond + 2);
    EXPECT_TRUE(props->ActiveBonuse);
    ASSERT_NE(props->CurrentBall.get(), nullptr);
    EXPECT_NE(props->CurrentBall.get(), line->GeneratedBalls.back()) << "never the last ball";
    // The two waits make 182 + 302 = 484 frames, just past the 480 at which a marker placed at 3 s
    // and kept for 5 s lapses.
    runFrames(5 * kFramesPerSecond + 2);
    EXPECT_FALSE(props->ActiveBonuse);
}

struct MarkerCountCase {
    const char* name;
    int balls;
    bool marked;
};

class MarkerCountTest : public PropsTest, public testing::WithParamInterface<MarkerCountCase> {};

TEST_P(MarkerCountTest, ALineNeedsSixBallsForAMarker) {
    const MarkerCountCase& c = GetParam();
    giveMarker();
    line->Active = true;
    turret->SetOfLines.pop_back(); // one line: the pick is certain
    // Neighbours get different colours, so the chain offers no matching run that could change the
    // number of balls under test.
    for (int i = 0; i < c.balls; ++i) chainBall(1000.f - float(i) * kSpacing, i % 7);
    props->Frequency = 10;
    props->InStart = true;
    props->onStarted();
    runFrames(3 * kFramesPerSecond + 2);
    EXPECT_EQ(props->ActiveBonuse, c.marked);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkerCountTest,
                         testing::Values(MarkerCountCase{"Five", 5, false}, MarkerCountCase{"Six", 6, true}),
                         CaseName());

struct UnlockCase {
    const char* name;
    int level;
    bool endless;
    std::vector<int> buffs;
};

class BuffUnlockTest : public testing::TestWithParam<UnlockCase> {};

TEST_P(BuffUnlockTest, TheTableUnlocksBuffsByLevel) {
    // A row is a buff and the level that unlocks it. The level itself counts, so level 12 already
    // has buff 2, while endless play ignores the levels altogether.
    const std::vector<BuffData> table{{0, 1}, {1, 5}, {2, 12}, {3, 20}};
    const UnlockCase& c = GetParam();
    EXPECT_EQ(unlockedBuffs(table, c.level, c.endless), c.buffs);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuffUnlockTest,
                         testing::Values(UnlockCase{"Tutorial", 0, false, {}}, UnlockCase{"LevelOne", 1, false, {0}},
                                         UnlockCase{"LevelTwelve", 12, false, {0, 1, 2}},
                                         UnlockCase{"LevelForty", 40, false, {0, 1, 2, 3}},
                                         UnlockCase{"Endless", 1, true, {0, 1, 2, 3}}),
                         CaseName());

} // namespace
} // namespace game

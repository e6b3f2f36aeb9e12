/*
 * Drives the ball chain on a made-up track and checks where its balls end up: gap search, group
 * movement, spacing, generation of new balls, and the push-back after a revive. Fixtures build on
 * each other, from a bare line with balls placed by hand to one that generates its own from
 * templates. Index 0 is the ball furthest along the track, and positions count in samples, while
 * gapBehind gives world units. Some tests call one step of the line directly, others let engine
 * frames run its routines until a condition holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/render/render_registry.h"
#include "engine/render/text_renderer.h"
#include "game/chain/score_in_ball.h"
#include "game/scenes/level_layers.h"
#include "tests/game/chain/chain_fixture.h"

namespace game {
namespace {

// Positions near 1000 samples are stored as floats about 6e-5 apart, so this leaves room for
// rounding yet stays far below the 0.5-sample moves checked here.
constexpr float kEps = 1e-3f;
constexpr float kSpacing = MainStart::kBallDistance / 0.1f; // samples between touching balls (6.74)

// Base for tests that place balls by hand. The line stays inactive, so nothing is generated unless
// a test asks for it. The set-up frame runs with an empty list, which already counts as the end of
// the level, so a test that depends on EndOfLine has to reset it.
class ChainTest : public test::ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        makeLine(4000);
        turret->Player_off = 1; // no speed control unless a test plays
        runFrames(1);           // the engine's starts are done; the line was not Active
    }

    // Touching balls from `head` backwards.
    void addGroup(float head, int count) {
        // addGroup(1000, 3) gives 1000, 993.26 and 986.52. Groups have to be added front first,
        // because the tests rely on the list running from head to tail.
        for (int i = 0; i < count; ++i) addBall(head - float(i) * kSpacing);
    }
};

// Three touching balls, a gap of 20 samples, three touching balls.
class GappedChainTest : public ChainTest {
protected:
    void SetUp() override {
        ChainTest::SetUp();
        addGroup(1000.f, 3);
        // The second head lies at 966.52, 20 samples behind the ball at 986.52. The 20 samples are
        // measured between centres, which makes 2.0 world units against 0.674 for touching balls.
        addGroup(1000.f - 2.f * kSpacing - 20.f, 3);
    }
};

// The gap lies between balls 2 and 3. Without `group`, the sign of the speed picks the search
// direction, headwards if positive and tailwards if negative, and the answer is the ball in front
// of the gap. With `group`, a positive speed asks for the first ball of the group and a negative
// one for its last. The answer -1 means that there is none.
TEST_F(GappedChainTest, FindStopIndexInEveryMode) {
    struct Case {
        const char* what;
        int from;
        float wdist;
        float speed;
        bool group;
        int want;
    };
    // The 2.0-unit gap is found with a threshold of 1 but not with 4. The forward search also
    // considers the space behind the starting ball: from 2 it answers 2 at once, and from the
    // tail, which has nothing behind it, it answers 5. Callers looking for a real gap therefore
    // start at the last ball but one.
    const Case cases[] = {
        {"forward: the ball in front of the gap", 4, 1.f, 1.f, false, 2},
        {"forward: no gap ahead", 1, 1.f, 1.f, false, -1},
        {"forward: from the ball in front of the gap", 2, 1.f, 1.f, false, 2},
        {"forward: from the tail itself", 5, 1.f, 1.f, false, 5},
        {"forward: from below 0", -1, 1.f, 1.f, false, -1},
        {"forward: a wider threshold sees no gap", 4, 4.f, 1.f, false, -1},
        {"backward: the gap behind", 0, 1.f, -1.f, false, 2},
        {"backward: touching to the tail", 3, 1.f, -1.f, false, -1},
        {"backward: from below 0", -1, 1.f, -1.f, false, -1},
        {"group front: the rear group starts behind the gap", 5, 1.f, 1.f, true, 3},
        {"group front: the group reaching ball 0", 1, 1.f, 1.f, true, -1},
        {"group front: ball 0 is out of range", 0, 1.f, 1.f, true, -1},
        {"group front: beyond the tail", 6, 1.f, 1.f, true, -1},
        {"group end: the front group ends at the gap", 0, 1.f, -1.f, true, 2},
        {"group end: the rear group reaches the tail", 3, 1.f, -1.f, true, 5},
        {"group end: from below 0", -1, 1.f, -1.f, true, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(line->FindStopIndex(k.from, k.wdist, k.speed, k.group), k.want);
    }
}

// The stop is left out of the moved run when going forward or back tailwards, but is included when
// going back headwards. A stop that lies on the wrong side of `from` is never met, so the run then
// reaches the end of the chain.
TEST_F(ChainTest, OnlyMoveMovesTheRunItIsTold) {
    struct Case {
        const char* what;
        int from;
        float speed;
        int stop;
        bool additional;
        std::vector<int> moved;
    };
    // The additional flag picks the direction of a backward move: with it, from 3 to stop 1 moves
    // 1, 2 and 3; without it, from 1 to stop 3 moves 1 and 2. An index outside the chain has to
    // move nothing instead of being clamped.
    const Case cases[] = {
        {"forward down to the ball behind the stop", 4, 0.5f, 1, false, {2, 3, 4}},
        {"forward with no stop: all", 4, 0.5f, -1, false, {0, 1, 2, 3, 4}},
        {"forward with a stop behind: down to 0", 2, 0.5f, 3, true, {0, 1, 2}},
        {"forward from beyond the chain: nothing", 5, 0.5f, -1, false, {}},
        {"forward from below 0: nothing", -1, 0.5f, -1, false, {}},
        {"back headwards to the stop, inclusive", 3, -0.5f, 1, true, {1, 2, 3}},
        {"back headwards, stop never met: down to 0", 3, -0.5f, 7, true, {0, 1, 2, 3}},
        {"back tailwards up to the stop", 1, -0.5f, 3, false, {1, 2}},
        {"back tailwards with no stop: to the tail", 1, -0.5f, -1, false, {1, 2, 3, 4}},
        {"back tailwards from below 0: nothing", -1, -0.5f, 2, false, {}},
        {"no speed: nothing", 4, 0.f, -1, false, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case gets a new chain of five at 500, so moves from an earlier case can't add up.
        // The list holds plain pointers and has to be cleared along with the destroyed balls.
        for (BallControl* b : line->GeneratedBalls) engine.destroy(&b->object());
        line->GeneratedBalls.clear();
        addGroup(500.f, 5);
        const std::vector<float> before = positions();
        line->OnlyMove(k.from, k.speed, k.stop, k.additional);
        const std::vector<float> after = positions();
        for (int i = 0; i < 5; ++i) {
            bool shouldMove = std::count(k.moved.begin(), k.moved.end(), i) > 0;
            // The speed is added in samples, so 0.5 shifts a ball by half a sample in a single
            // call. Balls outside the run are checked as well, with an expected change of 0.
            EXPECT_NEAR(after[size_t(i)] - before[size_t(i)], shouldMove ? k.speed : 0.f, kEps) << "ball " << i;
        }
    }
}

TEST_F(GappedChainTest, TheStopIndexMovesOnWhenTheGapCloses) {
    struct Case {
        const char* what;
        bool secondGapAhead;
        int wantAfter;
    };
    const Case cases[] = {{"no other gap: the chain is whole", false, -1},
                          {"a gap further ahead: it stops there", true, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (BallControl* b : line->GeneratedBalls) engine.destroy(&b->object());
        line->GeneratedBalls.clear();
        // The lone ball 30 samples ahead becomes index 0 and shifts the others up by one, so the
        // ball in front of the closing gap is 3 instead of 2. Once that gap closes, the next stop
        // is ball 0.
        if (k.secondGapAhead) addBall(1000.f + 30.f);
        const int front = k.secondGapAhead ? 3 : 2;
        addGroup(1000.f, 3);
        addGroup(1000.f - 2.f * kSpacing - 20.f, 3);
        // Size minus 2 is the last ball with a neighbour behind it. Starting from the tail would
        // return the tail itself, not the gap.
        line->IndexStop = line->FindStopIndex(static_cast<int>(line->GeneratedBalls.size()) - 2, 1.f, 1.f, false);
        ASSERT_EQ(line->IndexStop, front);
        line->BaseSpeed = 0.5f;
        const std::vector<float> start = positions();
        int steps = 0;
        // The 20 samples must shrink to about 6.8, which takes some 27 steps at 0.5 each. The
        // limit of 100 keeps a stop index that never changes from hanging the test.
        while (line->IndexStop == front && steps < 100) {
            line->onlineStep();
            ++steps;
        }
        EXPECT_EQ(line->IndexStop, k.wantAfter);
        // The part ahead stood while the rear caught up to within 1.01 spacings.
        for (int i = 0; i <= front; ++i) EXPECT_EQ(positions()[size_t(i)], start[size_t(i)]);
        // The comparison uses kBallDistance and not kSpacing, because gapBehind measures world
        // units.
        EXPECT_LT(line->gapBehind(front), 1.01f * MainStart::kBallDistance);
    }
}

TEST_F(ChainTest, SpeedsCloseToZeroMoveNothing) {
    addGroup(500.f, 3);
    const std::vector<float> before = positions();
    // A speed of 0.01 in either direction still counts as standing, so the limit belongs to the
    // dead zone. The positions are compared exactly, since even a tiny move per step would add up
    // to creeping.
    for (float speed : {0.005f, -0.005f, 0.01f, -0.01f}) {
        line->BaseSpeed = speed;
        line->onlineStep();
    }
    EXPECT_EQ(positions(), before);
}

TEST_F(ChainTest, TheEndBallGoingWithTheWinLeavesNoBallToPace) {
    // The speed control of that step must not look for a ball in the emptied list.
    addBall(300.f).isBallEnd = true;
    // The count is -1 once the end ball has been generated: the ordinary balls bring it down to 0
    // and the end ball takes one more.
    line->NumberOfBalls = -1;
    line->BaseSpeed = 0.5f;
    line->EndOfLine = false; // the empty start above counted as the level's end
    // Speed control is switched on here, after the set-up frame, so that this single step both
    // removes the last ball and reaches the control with an empty list.
    turret->Player_off = 0;
    line->onlineStep();
    EXPECT_TRUE(line->GeneratedBalls.empty());
    EXPECT_FLOAT_EQ(line->BaseSpeed, 0.5f);
}

// The outline colours of the win walk's floating scores, a few steps into it, in a fresh
// level run from `seed`.
std::vector<eng::Color> winWalkColours(uint64_t seed) {
    // Deriving from the fixture inside a function lets one test build and tear down two separate
    // levels. TestBody is pure virtual in gtest and needs a body before the type can be created by
    // hand.
    struct Run : test::ChainFixture {
        void TestBody() override {}
        std::vector<eng::Color> colours(uint64_t seedValue) {
            SetUp();
            makeLine(4000);
            eng::Object* score = engine.createObject("ScoreText");
            score->setActive(false);
            auto* floating = score->addComponent<ScoreInBall>();
            floating->co = score->addComponent<eng::TextRenderer>();
            floating->t_socres = floating->co; // a score without digits goes at once
            hud->scoresText = score;
            eng::Object* probe = engine.createObject("Probe");
            probe->setActive(false);
            line->BaseBallControl = probe->addComponent<BallControl>();
            line->BaseBallControl->ccObject = track;
            line->SaveFirstBall = 3000;
            // Seeding comes last before the start, so that random numbers drawn during set-up
            // can't shift the sequence the walk sees.
            engine.random().seed(seedValue);
            line->startRoutine(line->AddWinScore());
            runFrames(10);
            std::vector<eng::Color> out;
            // The colours are collected in render order, so the comparison covers their order as
            // well as their values.
            for (eng::WorldRenderer* r : eng::RenderRegistry::of(engine).sortedRenderers()) {
                if (auto* text = dynamic_cast<eng::TextRenderer*>(r)) out.push_back(text->outlineColor);
            }
            TearDown();
            return out;
        }
    };
    Run run;
    return run.colours(seed);
}

TEST(WinWalk, TheSameSeedGivesTheSameColours) {
    const std::vector<eng::Color> first = winWalkColours(9);
    // Two empty lists would also be equal. This makes sure that the walk has really shown scores
    // before they are compared.
    EXPECT_GE(first.size(), 5u);
    EXPECT_TRUE(first == winWalkColours(9));
}

TEST_F(ChainTest, ATailBackOffTheStartIsGeneratedAgain) {
    addGroup(20.f, 2);
    addBall(1.1f);
    eng::Ref<eng::Object> tail(&line->GeneratedBalls.back()->object());
    line->NumberOfBalls = 5;
    line->BaseSpeed = -0.5f;
    line->onlineStep();
    ASSERT_EQ(line->GeneratedBalls.size(), 2u);
    EXPECT_EQ(line->NumberOfBalls, 6);
    const BallControl& newTail = *line->GeneratedBalls.back();
    // c is the whole sample and t the fraction, so a new tail at 12.76 gives a c_distance of 1.276
    // world units. A value left over from the removed ball would misplace the next one.
    EXPECT_NEAR(line->c_distance, (float(newTail.c) + newTail.t) * kInterval, kEps);
    // The removed ball's object is checked after a further frame, since leaving the list and being
    // destroyed need not happen at the same moment.
    runFrames(1);
    EXPECT_FALSE(tail);
}

TEST_F(ChainTest, NormalizingPushesOverlapsApart) {
    addBall(300.f);
    line->NormalizeLine(0); // a chain of one ball
    EXPECT_EQ(positions(), std::vector<float>{300.f});

    addBall(300.f - 3.f);  // overlapping the head
    addBall(300.f - 3.f - kSpacing);
    addBall(200.f);        // far behind: stays
    line->GlobalNormalizeOfLine();
    const std::vector<float> p = positions();
    // Overlaps are solved towards the head: ball 1 keeps 297 and ball 0 is pushed from 300 to
    // 303.74. The ball at 200 shows that wide gaps are not pulled together.
    EXPECT_NEAR(line->gapBehind(0), MainStart::kBallDistance, kEps);
    EXPECT_NEAR(p[1], 297.f, kEps);
    EXPECT_NEAR(p[3], 200.f, kEps);
}

// ---- start and generation ----

class ChainStartTest : public ChainTest {
protected:
    // The templates and the Active flag are set after the base set-up has run its frame, so the
    // line doesn't start by itself and each test can adjust the counts before calling start().
    void SetUp() override {
        ChainTest::SetUp();
        ballTemplate = engine.createObject("SimpleBall");
        ballTemplate->setActive(false);
        ballTemplate->addComponent<eng::SpriteRenderer>();
        ballTemplate->addComponent<BallControl>();
        endTemplate = engine.createObject("BallEnd");
        endTemplate->setActive(false);
        endTemplate->addComponent<eng::SpriteRenderer>();
        endTemplate->addComponent<BallControl>()->isBallEnd = true;
        turret->SimpleBall = ballTemplate;
        hud->BallEnd = endTemplate;
        turret->Player_off = 0;
        line->Active = true;
        line->SetOfColorNum = {0, 1, 2, 3};
        // Entry i is the percentage for runs of i + 1 balls, so this gives single balls and pairs
        // in equal shares.
        line->continueSameBallPer = {50, 50, 0, 0, 0, 0, 0};
        line->BaseSpeed = 0.05f;
        line->StartSpeed = 2.f;
        line->starPushSpeed = 0.2f;
    }

    // Starts the line the way the engine does when its object starts.
    void start() {
        // Tests with several cases call start() repeatedly. Without this stop, the routines of the
        // previous start would go on working on the same line.
        line->stopAllRoutines();
        line->onStarted();
    }

    // Runs until the start effect is over and the generator has made `count` balls.
    void runUntilGenerated(size_t count, int maxFrames = 20000) {
        // The condition looks at the list size alone, and running out of frames raises no failure
        // here. Callers that index into the list or need an exact count must check the size
        // themselves.
        eng::HeadlessRunner(engine).runUntil([&] { return line->GeneratedBalls.size() >= count; }, maxFrames);
    }

    eng::Object* ballTemplate = nullptr;
    eng::Object* endTemplate = nullptr;
};

TEST_F(ChainStartTest, TheBallSpacingSplitsIntoWholeSamplesAndARest) {
    struct Case {
        float interval;
        float wantSamples;
        float wantRest;
    };
    // With 0.2 per sample, 0.674 holds 3 whole samples (0.6) and leaves 0.074 world units. The
    // last case is the edge where the spacing is exactly one sample and nothing is left.
    const Case cases[] = {{0.1f, 6.f, 0.074f}, {0.2f, 3.f, 0.074f}, {0.3f, 2.f, 0.074f}, {0.674f, 1.f, 0.f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.interval);
        track->interval = k.interval;
        start();
        EXPECT_EQ(line->ConvertTo.x, k.wantSamples);
        EXPECT_NEAR(line->ConvertTo.y, k.wantRest, 1e-5f);
        EXPECT_EQ(line->interval, k.interval);
        EXPECT_EQ(turret->CanThrow.z, 1.f);
    }
    line->EndStopAllCoroutunes();
}

TEST_F(ChainStartTest, StartBallsAreCutToTheBallsOfTheLevel) {
    line->NumberOfBalls = 4;
    line->StartBalls = 10;
    start();
    EXPECT_EQ(line->StartBalls, 4);
    EXPECT_EQ(track->SendTo.get(), line);
}

// Two runs of the same colour in a row would merge into a longer one. In the second case, where
// each run has 3 balls, such a repeat would show up as a run of 6, which is not among the allowed
// lengths.
TEST_F(ChainStartTest, RunsNeverRepeatAColourAcrossNeighbours) {
    struct Case {
        std::vector<int> percentages;
        std::vector<int> lengths; // run lengths that may occur
    };
    const Case cases[] = {
        {{50, 50, 0, 0, 0, 0, 0}, {1, 2}},
        {{0, 0, 100, 0, 0, 0, 0}, {3}},
        {{5, 20, 35, 25, 10, 5, 0}, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.percentages[0] * 100 + k.percentages[1] * 10 + k.percentages[2]);
        line->continueSameBallPer = k.percentages;
        // One ball more than the 120 generated keeps the count above 0, so the end ball with its
        // own colour index doesn't get into the measured runs.
        line->NumberOfBalls = 121;
        line->StartBalls = 120;
        line->tempRandomNum = 0;
        line->tempRandomColorIndex = -1;
        start();
        runUntilGenerated(120);
        ASSERT_EQ(line->GeneratedBalls.size(), 120u);

        std::vector<int> runs;
        for (size_t i = 0; i < line->GeneratedBalls.size(); ++i) {
            if (i == 0 || line->GeneratedBalls[i]->colorIndex != line->GeneratedBalls[i - 1]->colorIndex) {
                runs.push_back(1);
            } else {
                ++runs.back();
            }
        }
        runs.pop_back(); // the newest run may not be complete yet
        for (int run : runs) EXPECT_TRUE(std::count(k.lengths.begin(), k.lengths.end(), run)) << "run of " << run;
        // Every ball was placed one spacing behind the one before.
        for (int i = 0; i + 1 < static_cast<int>(line->GeneratedBalls.size()); ++i) {
            ASSERT_NEAR(line->gapBehind(i), MainStart::kBallDistance, kEps) << "gap behind ball " << i;
        }
        for (BallControl* b : line->GeneratedBalls) engine.destroy(&b->object());
        line->GeneratedBalls.clear();
        runFrames(1);
    }
}

// The line starts at StartSpeed with the turret locked (CanThrow.z is 1). When reg_start is set,
// the speed must have dropped from 2 to at most the push speed of 0.2, and the lock is released.
TEST_F(ChainStartTest, TheRushEndsInThePushAndUnlocksTheTurret) {
    line->NumberOfBalls = 20;
    line->StartBalls = 5;
    start();
    runUntilGenerated(5);
    EXPECT_EQ(line->BaseSpeed, line->StartSpeed);
    EXPECT_EQ(turret->CanThrow.z, 1.f);
    eng::HeadlessRunner(engine).runUntil([&] { return line->reg_start; }, 2000);
    EXPECT_EQ(turret->EndOfStartSpeed, 1);
    EXPECT_EQ(turret->CanThrow.z, 0.f);
    EXPECT_LE(line->BaseSpeed, line->starPushSpeed + kEps);
}

TEST_F(ChainStartTest, EndlessModesKeepTheBallCount) {
    struct Case {
        int gameMode;
        bool losing;
        bool counts;
    };
    // Modes 2 and 3 don't use up the count while the game goes on, but losing makes mode 2 count
    // again.
    const Case cases[] = {{0, false, true}, {1, false, true}, {2, false, false}, {3, false, false}, {2, true, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.gameMode * 10 + k.losing);
        GameHUDControl::gameMode = k.gameMode;
        GameHUDControl::isLose = k.losing;
        line->NumberOfBalls = 30;
        line->StartBalls = 30;
        start();
        runUntilGenerated(3);
        // Three balls bring 30 down to 27. This also relies on the run ending in the frame that
        // adds the third ball, before a fourth is made.
        EXPECT_EQ(line->NumberOfBalls, k.counts ? 27 : 30);
        for (BallControl* b : line->GeneratedBalls) engine.destroy(&b->object());
        line->GeneratedBalls.clear();
        runFrames(1);
    }
}

TEST_F(ChainStartTest, TheLastBallGeneratedIsTheEndBall) {
    line->NumberOfBalls = 3;
    line->StartBalls = 3;
    start();
    // Three ordinary balls take the count from 3 to 0, and the end ball takes it to -1, so the
    // list holds one ball more than NumberOfBalls asked for.
    runUntilGenerated(4);
    ASSERT_EQ(line->GeneratedBalls.size(), 4u);
    EXPECT_EQ(line->NumberOfBalls, -1);
    EXPECT_TRUE(line->GeneratedBalls.back()->isBallEnd);
    EXPECT_EQ(line->GeneratedBalls.back()->colorIndex, -10);
    runFrames(30);
    EXPECT_EQ(line->GeneratedBalls.size(), 4u); // nothing more once the end ball is out
    EXPECT_EQ(line->SaveFirstBall, line->GeneratedBalls.front()->c);
}

// Which layers chain balls meet is the level's layer table (tests/game/scenes/level_layers_test.cpp).
TEST_F(ChainStartTest, GeneratedBallsLieOnTheChainLayer) {
    line->NumberOfBalls = 3;
    line->StartBalls = 3;
    start();
    runUntilGenerated(2);
    ASSERT_FALSE(line->GeneratedBalls.empty());
    for (const BallControl* b : line->GeneratedBalls) EXPECT_EQ(b->object().layer, LevelLayers::kChain);
    line->EndStopAllCoroutunes();
}

TEST_F(ChainStartTest, TheOneColourFewerPropTrimsTheColourList) {
    // The flag has to be set before the component is added, because the trimmed list is expected
    // right away, without a frame in between.
    GameHUDControl::prop_select[1] = true;
    MainStart copy;
    copy.SetOfColorNum = {0, 1, 2};
    eng::Object* holder = engine.createObject("Holder");
    auto* made = holder->addComponent<MainStart>(copy);
    EXPECT_EQ(made->SetOfColorNum, (std::vector<int>{0, 1}));
}

// ---- the revive push-back ----

class ReviveTest : public ChainTest {
protected:
    void SetUp() override {
        ChainTest::SetUp();
        turret->Player_off = 0;
        line->saveBaseSpeed = 0.05f;
        // The line is not active here, so its movement routine is started by hand. Without it,
        // frames would pass and the chain would not move.
        line->startRoutine(line->OnlineSend());
    }

    // Adding 0.5 rounds to the nearest step, as the division may come out just below a whole
    // number and the cast would then lose a step.
    int physicsStepsOf(double seconds) const { return static_cast<int>(seconds / eng::Time::kPhysicsStep + 0.5); }
};

TEST_F(ReviveTest, WithoutAGapTheWholeChainRunsBack) {
    addGroup(500.f, 4);
    const std::vector<float> before = positions();
    GameHUDControl::isGamePause = true;
    line->MoveEndBack();
    EXPECT_EQ(turret->Player_off, -1);
    // Player_off is -1 during the push-back and returns to 0 at its end, which makes it the signal
    // to wait for. The pause flag and the saved speed are checked after that.
    eng::HeadlessRunner(engine).runUntil([&] { return turret->Player_off == 0; }, 600);
    EXPECT_FALSE(GameHUDControl::isGamePause);
    EXPECT_EQ(line->BaseSpeed, line->saveBaseSpeed);
    const std::vector<float> after = positions();
    // The chain goes back 0.2 samples per physics step for 5 seconds, 50 samples in all. The
    // tolerance of 0.25 below allows for one step more or less.
    const float back = 0.2f * float(physicsStepsOf(5.0));
    EXPECT_NEAR(after[0] - before[0], 0.1f - back, 0.25f); // the head is nudged first
    for (size_t i = 1; i < after.size(); ++i) EXPECT_NEAR(after[i] - before[i], -back, 0.25f) << "ball " << i;
}

TEST_F(ReviveTest, WithAGapTheChainStandsUntilThePushBackIsOver) {
    addGroup(500.f, 2);
    addGroup(500.f - kSpacing - 20.f, 2);
    // The stop index names the ball in front of the gap. With it set and no recoil, the push-back
    // moves nothing apart from the 0.1 nudge of the head.
    line->IndexStop = 1;
    const std::vector<float> before = positions();
    line->MoveEndBack();
    eng::HeadlessRunner(engine).runUntil([&] { return turret->Player_off == 0; }, 600);
    const std::vector<float> after = positions();
    EXPECT_NEAR(after[0], before[0] + 0.1f, kEps);
    for (size_t i = 1; i < after.size(); ++i) EXPECT_NEAR(after[i], before[i], kEps) << "ball " << i;
}

TEST_F(ReviveTest, WithARecoilTheFrontPartRunsBack) {
    addGroup(500.f, 2);
    // Ball 1 goes from 493.26 to about 443, still clear of the rear part's head at 413.26. In a
    // narrower gap the parts would meet and the rear could no longer be expected to stand still.
    addGroup(500.f - kSpacing - 80.f, 2); // wider than the 50 samples the push-back covers
    line->IndexStop = 1;
    line->isComeBackShock = true;
    const std::vector<float> before = positions();
    line->MoveEndBack();
    eng::HeadlessRunner(engine).runUntil([&] { return turret->Player_off == 0; }, 600);
    const std::vector<float> after = positions();
    EXPECT_LT(after[1], before[1] - 40.f);
    EXPECT_NEAR(after[2], before[2], kEps);
    EXPECT_NEAR(after[3], before[3], kEps);
}

TEST_F(ReviveTest, TheStopNoticeEndsThePushBack) {
    line->Active = true;
    line->onStarted(); // registers with the stop notice
    addGroup(500.f, 2);
    line->MoveEndBack();
    // Five frames leave the push-back well under way, so the notice has to break off a running
    // routine, not one that has already finished.
    runFrames(5);
    hud->delegateStopAllCoroutunes();
    EXPECT_EQ(engine.routines().liveCount(*line), 0u);
    // Taken after the notice, so that the 30 frames that follow would reveal a routine still
    // moving the balls.
    const std::vector<float> stopped = positions();
    runFrames(30);
    EXPECT_EQ(positions(), stopped);
}

} // namespace
} // namespace game

// The chain's own operations that shots, matches and props call: a ball taken out of the
// chain (scored or not), a shot joining it, and the pull-back that waits for one pulling
// already or, for a closing match, takes its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/chain/chain_fixture.h"

namespace game {
namespace {

constexpr float kSpacing = MainStart::kBallDistance / 0.1f; // samples between touching balls
constexpr float kSpeed = 0.05f;
constexpr int kBonus = 12;

class ChainOperationsTest : public test::ChainFixture {
protected:
    void SetUp() override {
        makeLine(4000);
        line->BaseSpeed = line->saveBaseSpeed = kSpeed;
        line->NumberOfBalls = 10;
        turret->Player_off = 0;
        hud->Score_Bonuse = kBonus;
        runFrames(1);
    }
    // Runs until the pull-back has pulled, at most ten seconds.
    void pullOut() {
        for (int frame = 0; frame < 600 && line->isComeBack; ++frame) runFrames(1);
    }
};

TEST_F(ChainOperationsTest, ARemovedBallLeavesTheChainAndScoresTheBonusOnlyWhenAsked) {
    const struct {
        const char* what;
        bool bonus;
        int scored;
    } cases[] = {{"a shot's hit", true, kBonus}, {"a match or a lightning strike", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        line->GeneratedBalls.clear();
        addBalls({1000.f, 1000.f - kSpacing, 1000.f - 2.f * kSpacing});
        BallControl* middle = line->GeneratedBalls[1];
        const int before = turret->Score;
        line->removeBall(*middle, c.bonus);
        EXPECT_EQ(line->GeneratedBalls.size(), 2u);
        EXPECT_EQ(std::count(line->GeneratedBalls.begin(), line->GeneratedBalls.end(), middle), 0);
        EXPECT_TRUE(middle->object().isDestroying());
        EXPECT_FALSE(middle->msScript) << "it no longer answers to the chain";
        EXPECT_EQ(turret->Score - before, c.scored);
        runFrames(1);
    }
}

TEST_F(ChainOperationsTest, APullBackWaitsForOnePullingAndAClosingTakesItsPlace) {
    addBall(1000.f, 3);
    addBall(1000.f - 3.f * kSpacing, 3);
    ASSERT_TRUE(line->startPullBack(0));
    EXPECT_TRUE(line->isComeBack);
    EXPECT_FALSE(line->startPullBack(0)) << "one is pulling already";

    line->restartPullBack(0);
    EXPECT_TRUE(line->isComeBack) << "the closing's pull-back runs in its place";
    pullOut();
    EXPECT_FALSE(line->isComeBack);
    EXPECT_LT(line->gapBehind(0), 1.05f * line->distance) << "the front part came back to the rear";

    line->GeneratedBalls.back()->c -= int(3.f * kSpacing);
    EXPECT_TRUE(line->startPullBack(0)) << "once pulled, another may start";
}

struct InsertCase {
    const char* what;
    std::vector<float> chain; // spacings from the head's place, head first, as the glide left them
    float shot;               // the shot's place, in the same spacings
    int at;
    float speed;              // below 0: the chain rolls back
    int indexStop;            // the ball with the gap behind it; -1 none
};

class ShotInsertTest : public ChainOperationsTest, public testing::WithParamInterface<InsertCase> {};

// Before the shot lands the gap is behind ball 1; where it lands moves that ball or not.
TEST_P(ShotInsertTest, TheStopIndexFollowsTheGapWhereverTheShotLands) {
    const InsertCase& c = GetParam();
    line->BaseSpeed = c.speed;
    int colour = 0;
    for (float p : c.chain) addBall(1000.f - p * kSpacing, colour++);
    line->IndexStop = 1;
    line->beginInsert(c.at - 1);
    BallControl& shot = makeBall(1000.f - c.shot * kSpacing, colour);
    line->insertShot(shot, c.at, 0.f, c.speed < 0.f);
    ASSERT_EQ(line->GeneratedBalls.size(), c.chain.size() + 1);
    EXPECT_EQ(line->GeneratedBalls[size_t(c.at)], &shot);
    EXPECT_EQ(line->IndexStop, c.indexStop);
    if (c.indexStop >= 0) {
        EXPECT_GE(line->gapBehind(c.indexStop), 1.05f * line->distance);
    }
    EXPECT_EQ(line->mode_IndexStop, -1) << "the insertion is over";
}

INSTANTIATE_TEST_SUITE_P(Places, ShotInsertTest,
                         testing::Values(InsertCase{"AheadOfTheGap", {-1.f, 1.f, 4.f, 5.f}, 0.f, 1, kSpeed, 2},
                                         InsertCase{"AtTheHead", {0.f, 1.f, 4.f, 5.f}, -1.f, 0, kSpeed, 2},
                                         InsertCase{"BehindTheGap", {0.f, 1.f, 3.f, 5.f}, 4.f, 3, kSpeed, 1},
                                         InsertCase{"AsTheTail", {0.f, 1.f, 4.f, 5.f}, 6.f, 4, kSpeed, 1},
                                         InsertCase{"IntoTheGapClosingIt", {0.f, 1.f, 3.f}, 2.f, 2, kSpeed, -1},
                                         InsertCase{"AheadOfTheGapRollingBack", {-1.f, 1.f, 4.f, 5.f}, 0.f, 1, -kSpeed, 2},
                                         InsertCase{"BehindTheGapRollingBack", {0.f, 1.f, 3.f, 5.f}, 4.f, 3, -kSpeed, 1}),
                         [](const testing::TestParamInfo<InsertCase>& param) { return std::string(param.param.what); });

} // namespace
} // namespace game

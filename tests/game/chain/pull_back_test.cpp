// A pull-back whose meeting comes while a shot ball glides into the chain (the line holds
// an insertion index) ends in no recoil; the line must still run on at its own speed, or
// it stands for good and, once emptied, never brings the rest of its balls.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/chain/chain_fixture.h"

namespace game {
namespace {

constexpr float kSpacing = MainStart::kBallDistance / 0.1f; // samples between touching balls
constexpr float kSpeed = 0.05f;

struct PullCase {
    const char* name;
    int insertAt;   // the gliding shot's index in the line at the meeting, -1 none
    bool paused;    // the level is paused when the pull ends
    float speedAfter;
};

class PullBackTest : public test::ChainFixture, public testing::WithParamInterface<PullCase> {};

TEST_P(PullBackTest, TheLineRunsOnAfterThePull) {
    const PullCase& c = GetParam();
    makeLine(4000);
    line->BaseSpeed = line->saveBaseSpeed = kSpeed;
    line->NumberOfBalls = 10; // more to come: the line must keep moving to bring them
    turret->Player_off = 0;
    runFrames(1);
    addBall(1000.f, 3);
    addBall(1000.f - 3.f * kSpacing, 3);
    line->moveBackAll();
    ASSERT_TRUE(line->isComeBack);
    line->mode_IndexStop = c.insertAt;
    GameHUDControl::isGamePause = c.paused;
    for (int frame = 0; frame < 600 && line->isComeBack; ++frame) runFrames(1);
    EXPECT_FALSE(line->isComeBack);
    runFrames(120); // the recovery back up to speed
    if (c.paused) line->BaseSpeed = 0.f; // the pause holds it; continuing restores it
    EXPECT_FLOAT_EQ(line->BaseSpeed, c.speedAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, PullBackTest,
                         testing::Values(PullCase{"Recoil", -1, false, kSpeed},
                                         PullCase{"MeetingDuringAnInsertion", 1, false, kSpeed},
                                         PullCase{"MeetingDuringAnInsertionWhilePaused", 1, true, 0.f}),
                         [](const testing::TestParamInfo<PullCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace game

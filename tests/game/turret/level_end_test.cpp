// The turret's end processes: a declined revive waits for the last shot, the lines rush
// into the hole, then the result panel opens; a two-line level is won with both cleared.
#include <gtest/gtest.h>

#include "game/chain/ball_color.h"
#include "tests/game/chain/chain_fixture.h"

namespace game {
namespace {

class LevelEndTest : public test::ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        makeLine(4000);
        for (int i = 0; i < 5; ++i) addBall(2000.f - 7.f * float(i), i % 3);
        losePanel = engine.createObject("Lose Panel");
        losePanel->setActive(false);
        hud->p_lose = losePanel;
        winPanel = engine.createObject("Win Panel");
        winPanel->setActive(false);
        hud->p_win = winPanel;
        runFrames(1);
        losePanel->setActive(false); // the HUD hides its panels when it starts
    }

    eng::Object* losePanel = nullptr;
    eng::Object* winPanel = nullptr;
};

TEST_F(LevelEndTest, ADeclinedReviveEndsTheLevelOnceNoShotIsInFlight) {
    eng::Object* shot = engine.createObject("throw ball");
    turret->LastBall = shot;
    hud->click_cancelMoveBack();
    EXPECT_EQ(turret->Player_off, 1);
    EXPECT_EQ(turret->CanThrow.z, 1.f);

    runFrames(3);
    EXPECT_EQ(turret->Player_off, 1) << "the shot still flies";
    EXPECT_FALSE(GameHUDControl::isLose);

    engine.destroy(shot);
    runFrames(2);
    EXPECT_EQ(turret->Player_off, -1);
    EXPECT_TRUE(line->EndOfLine);
    EXPECT_TRUE(GameHUDControl::isLose);
    EXPECT_EQ(line->NumberOfBalls, 0);
    EXPECT_EQ(line->BaseSpeed, 2.f);

    // The lines are held at the rush speed until they are empty; then the panel opens.
    line->BaseSpeed = 0.f;
    runFrames(2);
    EXPECT_EQ(line->BaseSpeed, 2.f);
    EXPECT_FALSE(losePanel->activeSelf());
    line->GeneratedBalls.clear();
    runFrames(2);
    EXPECT_TRUE(losePanel->activeSelf());
    EXPECT_FALSE(winPanel->activeSelf());
}

TEST_F(LevelEndTest, ATwoLineLevelIsWonOnlyWhenBothLinesAreCleared) {
    auto* second = camera->addComponent<MainStart>();
    second->Active = true;
    turret->SetOfLines.push_back(second);
    line->Active = true;

    turret->WinProcess(*line);
    EXPECT_FALSE(line->Active);
    EXPECT_EQ(turret->CanThrow, (eng::Vec3{}));
    EXPECT_FALSE(winPanel->activeSelf());

    turret->WinProcess(*second);
    EXPECT_EQ(turret->CanThrow, (eng::Vec3{1.f, 1.f, 1.f}));
    EXPECT_TRUE(winPanel->activeSelf());
}

} // namespace
} // namespace game

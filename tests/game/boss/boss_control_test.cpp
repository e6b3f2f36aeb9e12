// The boss of a boss level on a straight test track: its bullets stun the turret for the
// turret's stun time, shot balls that reach it cost it health and never reach the chain,
// its death wins the level once, and a pause holds it where it is until play resumes.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <utility>

#include "engine/core/headless_runner.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "game/boss/boss_bullet_control.h"
#include "game/boss/boss_control.h"
#include "game/chain/ball_control.h"
#include "game/chain/main_start.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_boss.h"
#include "game/scenes/level_scene.h"
#include "game/shell/framework_init.h"
#include "game/turret/control_of_pl.h"
#include "tests/game/chain/straight_map.h"
#include "tests/game/data/data_test_support.h"

namespace game {
namespace {

constexpr int kLevelNumber = 10;

class BossTest : public test::PlayerStateFixture {
protected:
    void SetUp() override {
        start();
        LevelData level = test::plainLevel(kLevelNumber, 1);
        level.gameMode = 3;
        level.ballNum = 30;
        level.StartBalls = 5;
        level.BaseSpeed = 0.02f; // slow: the chain stays far from the hole while the boss is fought
        level.reward = 50;
        engine_.scenes().registerNumbered("Level ", [level](eng::Scene& scene, int) {
            LevelScene::buildFromMap(scene, test::straightMap(), level);
        });
        GameBean::currentLevelID = kLevelNumber - 1;
        engine_.scenes().loadNow("Level " + std::to_string(kLevelNumber));
        eng::Object* camera = engine_.find("Main Camera");
        ASSERT_NE(camera, nullptr);
        turret = camera->getComponent<ControlOfPl>();
        ASSERT_NE(turret, nullptr);
        boss = turret->boss.get();
        ASSERT_NE(boss, nullptr) << "a boss level builds its boss, which tells the turret";
        hud = GameHUDControl::instance;
        ASSERT_NE(hud, nullptr);
        runner.runFrames(2);
    }

    // Until the chain's start rush is over and the turret may fire.
    void waitForPlay() {
        runner.runUntil([&] { return turret->CanThrow == eng::Vec3{}; }, 3000);
        ASSERT_EQ(turret->CanThrow, eng::Vec3{});
    }

    // A tap above the turret: sliding, the turret moves under it and fires straight up.
    void fireAt(float x) {
        const eng::Camera* camera = eng::Camera::main(engine_);
        ASSERT_NE(camera, nullptr);
        const eng::Vec2 screen = camera->worldToScreen({x, 2.f});
        engine_.input().queueTouchDown(0, screen);
        runner.runFrames(1);
        engine_.input().queueTouchUp(0, screen);
        runner.runFrames(1);
    }

    int chainBalls() const {
        int n = 0;
        for (const eng::Ref<MainStart>& line : turret->SetOfLines) n += line ? int(line->GeneratedBalls.size()) : 0;
        return n;
    }
    int propsHeld() const { return std::accumulate(GameBean::playerProp.begin(), GameBean::playerProp.end(), 0); }

    eng::HeadlessRunner runner{engine_};
    ControlOfPl* turret = nullptr;
    BossControl* boss = nullptr;
    GameHUDControl* hud = nullptr;
};

TEST_F(BossTest, TheBossWaitsForTheStartRushThenPatrolsAboveTheTrack) {
    EXPECT_EQ(boss->object().name, "boss");
    EXPECT_EQ(boss->hpMax, 5.f);
    EXPECT_EQ(boss->state(), BossControl::State::Inactive);
    EXPECT_EQ(turret->CanThrow.z, 1.f);
    waitForPlay();
    EXPECT_TRUE(boss->isActivation);
    EXPECT_EQ(boss->state(), BossControl::State::Moving);
    runner.runUntil([&] { return boss->bulletsInFlight() > 0; }, 900);
    EXPECT_EQ(boss->bulletsInFlight(), 1) << "one bullet after the first move";
    const float x = boss->object().position().x;
    EXPECT_GE(x, -LevelBoss::kPatrolHalfWidth);
    EXPECT_LE(x, LevelBoss::kPatrolHalfWidth);
    EXPECT_FLOAT_EQ(boss->object().position().y, LevelBoss::kHighestY);
}

TEST_F(BossTest, ABulletThatReachesTheTurretStunsItForItsStunTime) {
    ASSERT_EQ(turret->CanThrow.x, 0.f);
    boss->createBullet();
    ASSERT_EQ(boss->bulletsInFlight(), 1);
    runner.runUntil([&] { return turret->CanThrow.x != 0.f; }, 600);
    ASSERT_EQ(turret->CanThrow.x, -1.f) << "the bullet flew at the turret's base and stunned it";
    const BallControl* held = turret->SaveComponent.get();
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->object().activeSelf()) << "a stunned turret hides its balls";
    EXPECT_EQ(boss->bulletsInFlight(), 1) << "the bullet flies on after the stun";

    runner.runSeconds(turret->timeStopPlayer - 0.2);
    EXPECT_EQ(turret->CanThrow.x, -1.f);
    runner.runSeconds(0.4);
    EXPECT_EQ(turret->CanThrow.x, 0.f) << "released after its stun time";
    EXPECT_TRUE(turret->SaveComponent->object().activeSelf());
}

TEST_F(BossTest, ShotBallsThatReachTheBossCostItHealthAndNeverJoinTheChain) {
    waitForPlay();
    const int shotsBefore = chainBalls();
    for (int hit = 1; hit <= 2; ++hit) {
        fireAt(boss->object().position().x);
        runner.runUntil([&] { return boss->hp == boss->hpMax - float(hit); }, 120);
        ASSERT_EQ(boss->hp, 5 - hit);
        EXPECT_FLOAT_EQ(boss->i_hp->localScale.x, float(5 - hit) / 5.f) << "the health bar shows hp / hpMax";
        EXPECT_FALSE(turret->LastBall) << "the ball that hit the boss is used up";
        runner.runUntil([&] { return turret->CanThrow == eng::Vec3{}; }, 200);
    }
    EXPECT_LE(chainBalls(), shotsBefore + 1) << "no shot went into the chain"; // the chain may generate one more
    EXPECT_NE(boss->state(), BossControl::State::Dying);
}

TEST_F(BossTest, TheBossDyingWinsTheLevelOnceWithThreeStarsAndTwoProps) {
    waitForPlay();
    boss->hp = 1;
    const int goldBefore = GameBean::playerGolds;
    const int propsBefore = propsHeld();
    fireAt(boss->object().position().x);
    runner.runUntil([&] { return boss->hp == 0; }, 120);
    ASSERT_EQ(boss->state(), BossControl::State::Dying);
    EXPECT_TRUE(GameHUDControl::isGamePause) << "the chain stands while the boss dies";

    runner.runUntil([&] { return hud->p_win->activeSelf(); }, 600);
    ASSERT_TRUE(hud->p_win->activeSelf());
    EXPECT_EQ(boss->state(), BossControl::State::Dead);
    EXPECT_FALSE(boss->object().activeSelf());
    EXPECT_EQ(turret->CanThrow, (eng::Vec3{1.f, 1.f, 1.f}));
    EXPECT_EQ(hud->currLevelStar, 3);
    EXPECT_EQ(GameBean::levelBeanList[size_t(kLevelNumber - 1)].levelStar, 3);
    EXPECT_EQ(GameBean::currentLevelID, kLevelNumber);
    EXPECT_EQ(propsHeld(), propsBefore + 2);
    // The win panel shows the two drawn props' icons.
    for (auto [icon, drawn] : {std::pair{hud->i_prop1.get(), hud->_getProp1Index}, std::pair{hud->i_prop2.get(), hud->_getProp2Index}}) {
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->activeSelf());
        for (int prop = 0; prop < 6; ++prop) {
            const eng::Object* shown = icon->findChild("Prop " + std::to_string(prop));
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->activeSelf(), prop == drawn) << "prop " << prop;
        }
    }
    const int goldAfterWin = GameBean::playerGolds;
    EXPECT_EQ(goldAfterWin, goldBefore + 50);

    // Nothing records it again: later frames, a bullet left over, another hit.
    boss->createBullet();
    runner.runSeconds(5.0);
    EXPECT_EQ(GameBean::currentLevelID, kLevelNumber);
    EXPECT_EQ(propsHeld(), propsBefore + 2);
    EXPECT_EQ(GameBean::playerGolds, goldAfterWin);
    EXPECT_EQ(turret->CanThrow, (eng::Vec3{1.f, 1.f, 1.f})) << "a won turret is not stunned";
}

// Both ways play goes on after a pause set the boss going again: the revive and the
// HUD's resume.
struct ResumeCase {
    const char* name;
    void (*resume)(GameHUDControl&);
};

class BossResumeTest : public BossTest, public testing::WithParamInterface<ResumeCase> {};

TEST_P(BossResumeTest, APauseHoldsTheBossUntilPlayGoesOn) {
    waitForPlay();
    runner.runFrames(30);
    ASSERT_EQ(boss->state(), BossControl::State::Moving);
    hud->startRoutine(hud->pauseBall());
    runner.runFrames(1);
    EXPECT_TRUE(boss->isPaused());
    const float heldAt = boss->object().position().x;
    runner.runSeconds(10.0);
    EXPECT_FLOAT_EQ(boss->object().position().x, heldAt) << "neither its move nor a next move runs";
    EXPECT_EQ(boss->state(), BossControl::State::Moving);
    EXPECT_EQ(boss->bulletsInFlight(), 0);

    GetParam().resume(*hud);
    runner.runFrames(1);
    EXPECT_FALSE(boss->isPaused());
    runner.runUntil([&] { return boss->state() != BossControl::State::Moving; }, 300);
    EXPECT_EQ(boss->state(), BossControl::State::Attacking) << "the move it was on ends and it attacks";
}

INSTANTIATE_TEST_SUITE_P(Paths, BossResumeTest,
                         testing::Values(ResumeCase{"revive", [](GameHUDControl& h) { h.revive(); }},
                                         ResumeCase{"continueBall", [](GameHUDControl& h) { h.startRoutine(h.continueBall()); }}),
                         [](const testing::TestParamInfo<ResumeCase>& c) { return std::string(c.param.name); });

// A hit that gets through while the boss is held still kills it all the same.
TEST_F(BossTest, ABossHeldStillDiesOfItsLastHit) {
    waitForPlay();
    boss->hp = 1;
    boss->pause();
    fireAt(boss->object().position().x);
    runner.runUntil([&] { return boss->state() == BossControl::State::Dead; }, 600);
    EXPECT_EQ(boss->state(), BossControl::State::Dead);
}

// The wait after a shot is a timed call; a pause holds it too, so the boss never sets off
// while the level stands.
TEST_F(BossTest, APauseAlsoHoldsTheNextMove) {
    waitForPlay();
    runner.runUntil([&] { return boss->state() == BossControl::State::Waiting; }, 900);
    ASSERT_EQ(boss->state(), BossControl::State::Waiting);
    hud->startRoutine(hud->pauseBall());
    runner.runSeconds(BossControl::kLongestPause + 2.0);
    EXPECT_EQ(boss->state(), BossControl::State::Waiting);
    boss->resame();
    runner.runSeconds(BossControl::kLongestPause + 0.1);
    EXPECT_NE(boss->state(), BossControl::State::Waiting);
}

} // namespace
} // namespace game

#include "game/chain/throw_ball.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/circle_collider.h"
#include "game/chain/ball_color.h"
#include "game/chain/ball_state.h"
#include "game/shell/music_control.h"
#include "game/shell/sound_play.h"
#include "tests/game/chain/chain_fixture.h"

namespace game {
namespace {

constexpr float kSpacing = MainStart::kBallDistance / 0.1f; // samples between touching balls
constexpr float kRadius = MainStart::kBallDistance / 2.f;

// A still chain (no sequences run) on a straight track along +x, shot at from below.
class ShotTest : public test::ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        BonuseCenter::isGoInline = false;
        makeLine(4000);
        turret->Player_off = 0;
        hud->Score_OneBall = 12;
        hud->Score_Bonuse = 12;
        hud->Score_Combo = 0.25f;
        runFrames(1); // the engine's starts are done; the line is not Active and stands
    }

    void addEndBall(float at) {
        BallControl& b = chainBall(at, kEndBallIndex);
        b.isBallEnd = true;
    }

    // A fired shot ball of `colour`, flying straight up at sample position `x` of the track.
    ThrowBall& shoot(float x, int colour, float below = 1.2f) {
        eng::Object* o = engine.createObject(std::string(BallState::throwBall));
        o->localPosition = {x * kInterval, -below, 0.f};
        o->addComponent<eng::SpriteRenderer>();
        auto* body = o->addComponent<BallControl>();
        body->colorIndex = colour;
        body->setEnabled(false);
        auto* collider = o->addComponent<eng::CircleCollider>();
        collider->radius = kRadius;
        collider->setEnabled(false);
        auto* shot = o->addComponent<ThrowBall>();
        shot->ballSpeed = 5.f; // slow enough to meet one ball at a time
        return *shot;
    }

    std::vector<int> colours() const {
        std::vector<int> out;
        for (const BallControl* b : line->GeneratedBalls) out.push_back(b->colorIndex);
        return out;
    }
    // No overlaps, and no gap wider than the last glide step (a still chain keeps that
    // step; a moving one closes it as the rear part catches up).
    void expectTouching() const {
        for (int i = 0; i + 1 < static_cast<int>(line->GeneratedBalls.size()); ++i) {
            SCOPED_TRACE("gap behind ball " + std::to_string(i));
            EXPECT_GE(line->gapBehind(i), 0.99f * line->distance);
            EXPECT_LE(line->gapBehind(i), (1.f + 1.2f / float(ThrowBall::kGlideSteps)) * line->distance);
        }
    }
};

struct PlaceCase {
    const char* what;
    float aimAt;            // samples from the centre of ball `near` the shot flies at
    int near;
    std::vector<int> want;  // colours of the chain afterwards, head first (the shot is 6)
    float headMoves;        // samples the head ball moves on
};

class ShotPlaceTest : public ShotTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(ShotPlaceTest, AnOrdinaryShotGlidesIntoItsPlace) {
    const PlaceCase& k = GetParam();
    addRun(1000.f, {0, 1, 2});
    const float headBefore = positions().front();
    const BallControl& near = *line->GeneratedBalls[size_t(k.near)];
    shoot(float(near.c) + near.t + k.aimAt, 6);
    runFrames(90);
    EXPECT_EQ(colours(), k.want);
    expectTouching();
    EXPECT_FALSE(BonuseCenter::isGoInline);
    EXPECT_EQ(line->mode_IndexStop, -1);
    EXPECT_NEAR(positions().front(), headBefore + k.headMoves, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Places, ShotPlaceTest,
                         ::testing::Values(PlaceCase{"InFrontOfAMiddleBall", 1.6f, 1, {0, 6, 1, 2}, kSpacing},
                                           PlaceCase{"BehindAMiddleBall", -1.6f, 1, {0, 1, 6, 2}, kSpacing},
                                           PlaceCase{"InFrontOfTheHead", 1.6f, 0, {6, 0, 1, 2}, kSpacing},
                                           PlaceCase{"BehindTheTail", -1.6f, 2, {0, 1, 2, 6}, 0.f}),
                         [](const auto& param) { return std::string(param.param.what); });

TEST_F(ShotTest, AShotThatJoinedTheChainNoLongerHoldsUpTheLevelsEnd) {
    addRun(1000.f, {0, 1, 2});
    shoot(1000.f - kSpacing + 1.6f, 6);
    runFrames(90);
    ASSERT_EQ(colours(), (std::vector<int>{0, 6, 1, 2}));
    EXPECT_FALSE(turret->LastBall) << "the turret still counts a chain ball as its shot in flight";
    // A declined revive ends the level; the turret's end check must not wait for the shot.
    turret->Player_off = 1;
    runFrames(1);
    EXPECT_EQ(turret->Player_off, -1);
}

TEST_F(ShotTest, AShotIntoAGapJoinsTheBallItHit) {
    addRun(1000.f, {0, 1});
    addRun(1000.f - kSpacing - 2.6f * kSpacing, {2, 3}); // 2.6 spacings from ball 1 to ball 2
    const BallControl& hit = *line->GeneratedBalls[2];
    shoot(float(hit.c) + hit.t + 1.6f, 6);
    runFrames(90);
    EXPECT_EQ(colours(), (std::vector<int>{0, 1, 6, 2, 3}));
    EXPECT_LE(line->gapBehind(2), 1.08f * line->distance);
    // The shot takes the room in front of the ball it hit; the part ahead stays put.
    EXPECT_NEAR(line->gapBehind(1), 1.6f * line->distance, 0.08f * line->distance);
    EXPECT_NEAR(positions().front(), 1000.f, 1e-3f);
}

TEST_F(ShotTest, AContactNearTheEndOfTheTrackIsSpent) {
    addRun(3997.f, {0});
    ThrowBall& shot = shoot(3997.f - 1.6f, 6);
    runFrames(30);
    EXPECT_TRUE(shot.once);
    EXPECT_EQ(colours(), (std::vector<int>{0}));
}

// Aim at `aimAt` samples from the centre of ball `near`.
float aim(const MainStart& line, int near, float aimAt) {
    const BallControl& b = *line.GeneratedBalls[size_t(near)];
    return float(b.c) + b.t + aimAt;
}

// A shot that goes while it glides in must not leave the chain waiting for it: the next
// pull-back's meeting still matches its run.
TEST_F(ShotTest, AShotGoneBeforeItJoinedLeavesTheMatchingToThePullBacks) {
    const struct {
        const char* what;
        bool chainEmpties; // else the shot ball is destroyed
    } cases[] = {{"the chain emptied under the gliding shot", true}, {"the gliding shot was destroyed", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        addRun(1000.f, {0, 1, 2});
        ThrowBall& shot = shoot(aim(*line, 1, 1.6f), 6);
        for (int frame = 0; frame < 90 && !BonuseCenter::isGoInline; ++frame) runFrames(1);
        ASSERT_TRUE(BonuseCenter::isGoInline) << "the shot glides in";
        if (c.chainEmpties) {
            const std::vector<BallControl*> chain = line->GeneratedBalls;
            for (BallControl* b : chain) line->removeBall(*b, false);
        } else {
            engine.destroy(&shot.object());
        }
        runFrames(2);
        ASSERT_EQ(engine.find(BallState::throwBall), nullptr);
        EXPECT_EQ(line->mode_IndexStop, -1);
        EXPECT_FALSE(BonuseCenter::isGoInline);

        for (BallControl* b : line->GeneratedBalls) engine.destroy(&b->object());
        runFrames(1);
        addRun(2000.f, {3});
        addRun(2000.f - 3.f * kSpacing, {3, 3});
        ASSERT_TRUE(line->startPullBack(0));
        runFrames(150);
        EXPECT_TRUE(colours().empty()) << "the three reds met and stayed";
        EXPECT_FALSE(line->isComeBack);
    }
}

TEST_F(ShotTest, ARunOfThreeIsDestroyedForItsScore) {
    addRun(1000.f, {1, 0, 0, 2});
    shoot(aim(*line, 2, -1.6f), 0);
    runFrames(90);
    EXPECT_EQ(colours(), (std::vector<int>{1, 2}));
    EXPECT_EQ(turret->Score, 3 * 12);
    EXPECT_EQ(line->currComboNum, 0);
    EXPECT_FALSE(line->isComeBack); // green in front of the gap, orange behind: nothing pulls
}

TEST_F(ShotTest, AClosingGapMatchesAgainAsACombo) {
    addRun(1000.f, {0, 0, 3, 3, 0, 1});
    shoot(aim(*line, 3, -1.6f), 3);
    runFrames(150);
    EXPECT_EQ(colours(), (std::vector<int>{1}));
    EXPECT_EQ(line->currComboNum, 1);
    // Three reds after the shot, three blues as combo 1 at (0.25 + 1) x 12 each.
    EXPECT_EQ(turret->Score, 3 * 12 + 3 * 15);
    EXPECT_FALSE(line->isComeBack);
}

TEST_F(ShotTest, TheShotsMatchAndTheComboSoundTheirNotes) {
    eng::Object* holder = engine.createObject("Audio Player");
    auto* player = holder->addComponent<MusicControl>();
    auto* pool = holder->addComponent<SoundPlay>();
    player->sPlay = pool;
    std::vector<std::shared_ptr<const eng::AudioClip>> clips;
    for (SoundName name : {SoundName::destroy_ball, SoundName::comboDestroy_ball_1, SoundName::comboDestroy_ball_2}) {
        auto c = std::make_shared<eng::AudioClip>();
        c->sampleRate = 8000;
        c->frames = 8000 * 10;
        *player->clipOf(name) = c;
        clips.push_back(c);
    }
    runFrames(1);
    auto played = [&](const std::shared_ptr<const eng::AudioClip>& c) {
        return std::any_of(pool->SoundSourceList.begin(), pool->SoundSourceList.end(),
                           [&](const auto& source) { return source->clip == c && source->isPlaying(); });
    };

    addRun(1000.f, {0, 0, 3, 3, 0, 1});
    shoot(aim(*line, 3, -1.6f), 3);
    runFrames(150);
    EXPECT_TRUE(played(clips[0])) << "the shot's match";
    EXPECT_TRUE(played(clips[1])) << "the first closing's combo";
    EXPECT_FALSE(played(clips[2]));
}

TEST_F(ShotTest, ARunAtTheHeadStartsNoPullBack) {
    addRun(1000.f, {3, 3, 0, 1});
    const float third = positions()[2];
    shoot(aim(*line, 0, 1.6f), 3);
    runFrames(90);
    EXPECT_EQ(colours(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(line->isComeBack);
    EXPECT_NEAR(positions().front(), third, 1e-3f);
}

TEST_F(ShotTest, TheEndBallPullsTheFrontPartBackWhateverItsColour) {
    addRun(1000.f, {0, 3, 3});
    addEndBall(1000.f - 3.f * kSpacing);
    shoot(aim(*line, 2, -1.6f), 3);
    runFrames(150);
    EXPECT_EQ(colours(), (std::vector<int>{0, kEndBallIndex}));
    EXPECT_NEAR(line->gapBehind(0), line->distance, 0.05f * line->distance);
    EXPECT_FALSE(line->isComeBack);
}

TEST_F(ShotTest, AMulticolourBallTakesTheRunsOnBothSides) {
    addRun(1000.f, {0, 2, 2, 1, 4});
    shoot(aim(*line, 2, -1.6f), kMultiColorIndex);
    runFrames(90);
    EXPECT_EQ(colours(), (std::vector<int>{0, 4}));
    EXPECT_EQ(turret->Score, 4 * 12);
}

TEST_F(ShotTest, TheDestroyBallRemovesTheBallItHits) {
    addRun(1000.f, {0, 1, 2});
    ThrowBall& shot = shoot(aim(*line, 1, 0.f), kDestroyBallIndex);
    shot.This_destroyBall = true;
    runFrames(60);
    EXPECT_EQ(colours(), (std::vector<int>{0, 2}));
    EXPECT_EQ(turret->Score, 12);
    EXPECT_EQ(engine.find(BallState::throwBall), nullptr);
}

TEST_F(ShotTest, TheDestroyBallStartsAPullBackOnlyWithAThirdBallOfTheColour) {
    struct Case {
        std::vector<int> chain;
        std::vector<int> after; // a pull-back closes the hole and its blues go as a combo
    };
    const Case cases[] = {{{1, 0, 4, 0, 2}, {1, 0, 0, 2}}, {{0, 0, 4, 0, 2}, {2}}, {{1, 0, 4, 0, 0, 2}, {1, 2}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::PrintToString(k.chain));
        line->GeneratedBalls.clear();
        line->isComeBack = false;
        line->stopAllRoutines();
        // Well apart from the previous case's track stretch.
        addRun(3000.f - 400.f * float(&k - cases), k.chain);
        ThrowBall& shot = shoot(aim(*line, 2, 0.f), kDestroyBallIndex);
        shot.This_destroyBall = true;
        runFrames(150);
        EXPECT_EQ(colours(), k.after) << ::testing::PrintToString(positions());
        for (BallControl* b : line->GeneratedBalls) engine.destroy(&b->object());
        runFrames(1);
    }
}

TEST_F(ShotTest, TheDestroyColourBallRemovesEveryOpenBallOfTheHitColour) {
    addRun(1000.f, {0, 1, 0, 2, 0});
    line->GeneratedBalls[4]->object().name = std::string(BallState::ballOff);
    ThrowBall& shot = shoot(aim(*line, 2, 0.f), 7);
    shot.This_DestroyColor = true;
    runFrames(60);
    EXPECT_EQ(colours(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(turret->Score, 2 * 12);
}

TEST_F(ShotTest, TheBombRemovesEveryOpenBallWithinItsRadius) {
    std::vector<int> run(24, 5);
    addRun(1000.f, run);
    BallControl& hidden = *line->GeneratedBalls[10];
    hidden.object().name = std::string(BallState::ballOff);
    const float centre = aim(*line, 12, 0.f);
    ThrowBall& shot = shoot(centre, kBombBallIndex);
    shot.This_BombBall = true;
    runFrames(60);
    EXPECT_EQ(engine.find(BallState::throwBall), nullptr);
    bool hiddenLeft = false;
    for (const BallControl* b : line->GeneratedBalls) {
        hiddenLeft |= b == &hidden;
        const float away = std::fabs(float(b->c) + b->t - centre) * kInterval;
        if (b != &hidden) {
            EXPECT_GT(away, 4.f) << "a ball " << away << " from the blast is left";
        }
    }
    EXPECT_TRUE(hiddenLeft);
    EXPECT_LT(line->GeneratedBalls.size(), run.size() - 10);
    EXPECT_GT(line->GeneratedBalls.size(), 3u);
}

TEST_F(ShotTest, ThePenetratingBallRemovesEveryBallItPasses) {
    addRun(1000.f, {0, 1, 2, 3, 4});
    line->GeneratedBalls[1]->object().name = std::string(BallState::ballUnderOff);
    line->GeneratedBalls[3]->object().name = std::string(BallState::ballOff);
    // Along the track from behind the tail, towards the head.
    ThrowBall& shot = shoot(1000.f - 4.f * kSpacing - 15.f, kPenetratingBallIndex, 0.f);
    shot.This_ChuanTouBall = true;
    shot.object().setRotation(-90.f);
    runFrames(120);
    EXPECT_EQ(colours(), (std::vector<int>{3}));
    EXPECT_FALSE(shot.once);
}

TEST_F(ShotTest, AShotOutOfPlayInAHidingZoneMakesNoContact) {
    addRun(1000.f, {1, 2, 3});
    ThrowBall& shot = shoot(1000.f - kSpacing, 1);
    shot.object().name = std::string(BallState::throwBallOff);
    runFrames(60); // it flies up through the middle ball
    EXPECT_EQ(colours(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(shot.once);
    EXPECT_TRUE(shot.object().getComponent<ThrowBall>());
}

TEST_F(ShotTest, AChainDownToItsEndBallCountsOffTheTrackAndIsWon) {
    addEndBall(3900.f);
    line->NumberOfBalls = -1;
    line->SaveFirstBall = 3900;
    line->BaseBallControl = baseBall->getComponent<BallControl>();
    line->BaseBallControl->ccObject = track;
    line->Active = true;
    line->onlineStep();
    EXPECT_TRUE(line->GeneratedBalls.empty());
    runFrames(120); // 14 bonus steps of 7 samples up to sample 3998, then a second
    EXPECT_EQ(turret->Score, 14 * 12);
    EXPECT_FALSE(line->Active);
    EXPECT_EQ(turret->CanThrow, (eng::Vec3{1.f, 1.f, 1.f}));
}

} // namespace
} // namespace game

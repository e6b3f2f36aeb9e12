/*
 * Drives the turret through queued touches, mouse hovers and direct calls on a small scene, then
 * reads back its slots, shot count, barrel angle and base position. Input queued by a test takes
 * effect in the frames run after it, so each gesture is a queue call followed by frames. A shot
 * moves the next ball up into the firing slot, refills the queue and starts a lock of half a
 * second, which is why many tests wait about 40 to 60 frames between gestures. Game mode, pause
 * and chosen props are static state shared with the turret.
 */
#include "game/turret/control_of_pl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/camera.h"
#include "engine/render/render_registry.h"
#include "game/chain/ball_color.h"
#include "game/chain/ball_state.h"
#include "game/chain/throw_ball.h"
#include "game/data/game_data.h"
#include "tests/game/chain/chain_fixture.h"

namespace game {
namespace {

// A turret on its base at the bottom of the screen over a shooting area, beside a still
// chain line, set up from a record the way a level scene sets it up.
class TurretTest : public test::ChainFixture {
protected:
    static constexpr eng::Vec3 kBaseAt{0.f, -5.f, 0.f};

    // The whole scene is wired inside the build scope, so that the turret finds its record, line,
    // slots and ball templates in place when it sets itself up.
    void SetUp() override {
        ChainFixture::SetUp();
        {
            eng::Engine::BuildScope scope(engine);
            makeLine(4000);
            LevelData level;
            level.levelColorList1 = {0, 1, 2};
            level.ballNum = 30;
            turret->sceneLevel = level;
            makeAimingField();

            base = engine.createObject("Player_base");
            base->localPosition = kBaseAt;
            eng::Object* player = engine.createObject("Player", base);
            player->localRotation = 90.f; // the barrel (+x) points up
            // The layer and the collider let a touch be recognised as one on the turret, which
            // swaps or drags where a touch elsewhere fires.
            player->layer = turret->PlayerInputLayer;
            player->addComponent<eng::CircleCollider>()->radius = 0.7f;
            eng::Object* held = heldTemplate("CurrentBall", player);
            held->localRotation = -90.f; // a held ball's up runs along the barrel
            turret->Player = player;
            turret->PivotForNewBalls = engine.createObject("PivotOfNB", player);
            turret->PivotForNewBalls2 = engine.createObject("PivotOfNB2", player);
            turret->CurrentBall = held;
            hud->ChuanTouBall = heldTemplate("ChuanTouBall");
            hud->ChuanTouBall->getComponent<ThrowBall>()->This_ChuanTouBall = true;
            hud->BombBall = heldTemplate("BombBall");
            hud->BombBall->getComponent<ThrowBall>()->This_BombBall = true;
        }
        // After this frame the first two slots hold balls, which the tests read at once.
        runFrames(1);
    }

    eng::Object* heldTemplate(const std::string& name, eng::Object* parent = nullptr) {
        eng::Object* held = engine.createObject(name, parent);
        // The object is inactive before its components are added and they are then disabled, so a
        // template does not act as a live ball.
        held->setActive(false);
        held->addComponent<eng::SpriteRenderer>();
        held->addComponent<BallControl>()->setEnabled(false);
        held->addComponent<eng::CircleCollider>()->setEnabled(false);
        held->addComponent<ThrowBall>()->setEnabled(false);
        return held;
    }

    void frames(int n) { runFrames(n); }
    // Touches are given in screen pixels, so world points go through the camera and the tests do
    // not depend on its size.
    eng::Vec2 screenOf(eng::Vec3 world) { return eng::Camera::main(engine)->worldToScreen({world.x, world.y}); }
    // Worked out on each call because mode 1 moves the base; a stored point would miss the turret
    // after a drag.
    eng::Vec2 onTurret() { return screenOf(base->position()); }
    // Screen point up and to the right of the turret, well inside the shooting area.
    static constexpr eng::Vec2 kAim{500.f, 900.f};

    // A frame passes between press and release, so the turret sees both. The whole tap lasts
    // heldFrames + 1 frames, which the lock tests count on.
    void tap(eng::Vec2 at, int heldFrames = 1) {
        engine.input().queueTouchDown(0, at);
        frames(heldFrames);
        engine.input().queueTouchUp(0, at);
        frames(1);
    }
    // Counts the balls gathered under the object that holds fired shots, so a shot that has since
    // been destroyed is no longer included.
    int fired() const { return static_cast<int>(engine.find("Will Create")->children().size()); }

    eng::Object* base = nullptr;
};

TEST_F(TurretTest, TheRecordSetsTheLineAndTheQueueHoldsTwoBallsOfItsColours) {
    EXPECT_EQ(line->NumberOfBalls, 30);
    EXPECT_EQ(line->StartSpeed, 2.f);
    EXPECT_EQ(turret->CollorOfBallsNum, (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(turret->SaveComponent);
    ASSERT_TRUE(turret->SaveComponent2);
    // The third slot stays empty until the prop for it is chosen.
    EXPECT_FALSE(turret->SaveComponent3);
    for (BallControl* b : {turret->SaveComponent.get(), turret->SaveComponent2.get()}) {
        EXPECT_GE(b->colorIndex, 0);
        EXPECT_LE(b->colorIndex, 2);
        EXPECT_EQ(b->object().name, BallState::throwBall);
    }
    // The slots lie along the barrel, the firing slot farthest out.
    const eng::Object* third = engine.find("PivotOfNB3");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(turret->PivotForNewBalls3.get(), third);
    // The barrel points straight up here, so a greater y means farther out along it.
    EXPECT_GT(turret->PivotForNewBalls->position().y, turret->PivotForNewBalls2->position().y);
    EXPECT_GT(turret->PivotForNewBalls2->position().y, third->position().y);
}

TEST_F(TurretTest, AHeldTouchAimsAndFiresOnce) {
    // Both balls are noted before the touch, because the shot changes what the two slots hold.
    BallControl* first = turret->SaveComponent.get();
    BallControl* second = turret->SaveComponent2.get();
    engine.input().queueTouchDown(0, kAim);
    frames(60); // a second: the lock has long cleared, but it is still the same touch
    EXPECT_EQ(turret->shootBallCount, 1);
    EXPECT_EQ(fired(), 1);
    EXPECT_EQ(turret->SaveComponent.get(), second); // the queue moved up
    // The slot behind the firing one was refilled after its ball moved up, so the queue again
    // holds two.
    EXPECT_NE(turret->SaveComponent2.get(), nullptr);
    // The shot flies towards the touch: up and to the right of the turret.
    const eng::Vec3 at = first->object().position();
    EXPECT_GT(at.y, kBaseAt.y + 1.f);
    EXPECT_GT(at.x, 0.5f);
    // The x part is 0 outside a stun and the z part is back at 0 once the lock after the shot has
    // cleared.
    EXPECT_EQ(turret->CanThrow, (eng::Vec3{0.f, 1.f, 0.f}));
}

// A second touch begun during the 0.5 s after a shot fires once the lock clears if it is
// still held then; lifted before, it fires nothing.
TEST_F(TurretTest, ASecondTouchWithinTheLockFiresOnlyIfHeldUntilItClears) {
    struct Case {
        int heldFrames;
        int shots;
    };
    for (const Case k : {Case{60, 2}, Case{10, 1}}) {
        SCOPED_TRACE(k.heldFrames);
        const int before = turret->shootBallCount;
        // This touch fires on its first frame and takes four frames in all, about 0.07 s, so the
        // next one begins well within the lock.
        tap(kAim, 3);
        tap(kAim, k.heldFrames); // begins about 0.07 s after the shot
        // A second without touches clears the lock for the next case and would also bring to light
        // a shot fired late by the lifted touch.
        frames(60);
        // Sixty held frames outlast the lock and give a second shot. Ten end about 0.23 s after
        // the first shot and give none. The count runs on across the cases, hence the difference.
        EXPECT_EQ(turret->shootBallCount - before, k.shots);
    }
}

TEST_F(TurretTest, ModeZeroATouchBegunOnTheTurretSwapsAtOnceAndNeitherAimsNorFires) {
    BallControl* first = turret->SaveComponent.get();
    BallControl* second = turret->SaveComponent2.get();
    const float aim = turret->Player->rotation();
    engine.input().queueTouchDown(0, onTurret());
    frames(1);
    EXPECT_EQ(turret->SaveComponent.get(), second);
    EXPECT_EQ(turret->SaveComponent2.get(), first);
    // The swap moves the ball objects between the slots as well as the references to them.
    EXPECT_EQ(second->object().parent(), turret->PivotForNewBalls.get());
    // The same touch slides to a point that would aim and fire if a touch began there. What a
    // touch does is settled where it begins, and 40 frames are long enough for a shot to show.
    engine.input().queueTouchMove(0, kAim);
    frames(40);
    EXPECT_EQ(turret->shootBallCount, 0);
    EXPECT_FLOAT_EQ(turret->Player->rotation(), aim);
    engine.input().queueTouchUp(0, kAim);
    frames(1);
    // A second swap brings the first ball back, since two slots simply trade places.
    tap(onTurret());
    EXPECT_EQ(turret->SaveComponent.get(), first);
}

// Mode 1: a touch begun on the turret drags the base; it swaps the balls only when it
// ends on the very pixel where it began.
TEST_F(TurretTest, ModeOneDragsTheBaseAndSwapsOnlyOnReleaseAtTheStartingPixel) {
    GameHUDControl::gameMode = 1;
    struct Case {
        float releaseOffset; // pixels right of the starting pixel
        bool swaps;
    };
    for (const Case k : {Case{0.f, true}, Case{1.f, false}, Case{120.f, false}}) {
        SCOPED_TRACE(k.releaseOffset);
        BallControl* first = turret->SaveComponent.get();
        // Taken afresh for each case, because the 120 pixel release leaves the base in a new
        // place.
        const eng::Vec2 start = onTurret();
        engine.input().queueTouchDown(0, start);
        frames(2);
        // The upward part of the move is there to show that it is ignored: the base follows the x
        // and keeps its y.
        engine.input().queueTouchMove(0, start + eng::Vec2{150.f, 300.f});
        frames(2);
        EXPECT_NEAR(base->position().x, eng::Camera::main(engine)->screenToWorld(start + eng::Vec2{150.f, 0.f}).x, 1e-3f);
        EXPECT_EQ(base->position().y, kBaseAt.y);
        EXPECT_EQ(turret->shootBallCount, 0) << "a drag fires nothing";
        // In the first case the finger returns to its start after a wide drag and still swaps, so
        // the end point decides and not the distance travelled. One pixel off is enough to prevent
        // it.
        const eng::Vec2 end = start + eng::Vec2{k.releaseOffset, 0.f};
        engine.input().queueTouchMove(0, end);
        frames(2);
        engine.input().queueTouchUp(0, end);
        frames(1);
        EXPECT_EQ(turret->SaveComponent.get() != first, k.swaps);
        EXPECT_FALSE(turret->isDragBase);
        EXPECT_FALSE(turret->touchDown);
    }
}

TEST_F(TurretTest, ADraggedBaseStopsAtTheSideLimits) {
    GameHUDControl::gameMode = 1;
    for (const float side : {-1.f, 1.f}) {
        engine.input().queueTouchDown(0, onTurret());
        frames(1);
        // Far beyond either limit, so the base must be clamped: it stops at -6.5 and then, dragged
        // from there, at 6.5.
        engine.input().queueTouchMove(0, onTurret() + eng::Vec2{side * 5000.f, 0.f});
        frames(2);
        EXPECT_FLOAT_EQ(base->position().x, side * turret->paotaiX);
        EXPECT_FLOAT_EQ(turret->paotaiX, 6.5f);
        engine.input().queueTouchUp(0, onTurret());
        frames(1);
    }
}

TEST_F(TurretTest, ModeOneFiresStraightFromUnderTheTouch) {
    GameHUDControl::gameMode = 1;
    const float aim = turret->Player->rotation();
    tap(kAim);
    EXPECT_EQ(turret->shootBallCount, 1);
    // In this mode the base slides under the touch and the barrel keeps its angle, whereas mode 0
    // turns the barrel.
    EXPECT_FLOAT_EQ(turret->Player->rotation(), aim);
    EXPECT_NEAR(base->position().x, eng::Camera::main(engine)->screenToWorld(kAim).x, 1e-3f);
}

TEST_F(TurretTest, TheTenthShotLoadsAPenetratingBallAndTheSecondSlotKeepsItsBall) {
    GameHUDControl::prop_select[0] = true;
    // The next tap is the tenth shot. It takes the counter back to 0 where an ordinary shot would
    // leave 10.
    turret->shootBallCount = 9;
    tap(kAim);
    EXPECT_EQ(turret->shootBallCount, 0);
    BallControl* waiting = turret->SaveComponent2.get();
    ASSERT_TRUE(turret->SaveComponent);
    EXPECT_EQ(turret->SaveComponent->colorIndex, kPenetratingBallIndex);
    EXPECT_TRUE(turret->SaveComponent->object().getComponent<ThrowBall>()->This_ChuanTouBall);
    // The request is used up by loading the ball, so the following shot does not load another.
    EXPECT_FALSE(props->Fire_ball);

    // Forty frames are about 0.67 s, enough to outlast the lock; an earlier tap would be lost.
    frames(40);
    tap(kAim); // the penetrating ball flies; the waiting ball moves up as usual
    EXPECT_EQ(turret->shootBallCount, 1);
    EXPECT_EQ(turret->SaveComponent.get(), waiting);
}

TEST_F(TurretTest, ThePoolNarrowsOnceNothingIsLeftToGenerateAndStaleHeldBallsAreReplaced) {
    props->Bomb_ball = true;
    // Bonus balls are loaded in two steps: a flag on the props asks for one, and this call puts it
    // in the firing slot.
    turret->updateBonuseBall();
    ASSERT_TRUE(turret->isHaveBoomBall());
    BallControl* bomb = turret->SaveComponent.get();
    EXPECT_EQ(bomb->colorIndex, kBombBallIndex);
    // Colour 2 is missing from the chain added below, so this held ball goes stale as soon as the
    // pool narrows.
    turret->SaveComponent2->colorIndex = 2;
    addBall(1000.f, 1);
    addBall(993.f, 1);
    addBall(986.f, 0);
    // With balls still to come, a colour missing from the chain may yet appear, so the pool must
    // keep it.
    line->NumberOfBalls = 3;
    turret->SearchAvCollors(); // still generating: nothing changes
    EXPECT_EQ(turret->CollorOfBallsNum, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(turret->SaveComponent2->colorIndex, 2);

    line->NumberOfBalls = -1;
    turret->SearchAvCollors();
    // The pool follows the chain's order of first appearance and drops the repeat: 1, 1, 0 becomes
    // {1, 0}.
    EXPECT_EQ(turret->CollorOfBallsNum, (std::vector<int>{1, 0}));
    EXPECT_EQ(turret->SaveComponent.get(), bomb); // special balls stay while colours are left
    // The replacement may be either remaining colour, so the test rules out just the stale one.
    EXPECT_NE(turret->SaveComponent2->colorIndex, 2);

    turret->resetBallColorNum();
    // The rebuilt pool lists the three colours twice over, so its size must not be taken for the
    // number of distinct colours.
    EXPECT_EQ(turret->CollorOfBallsNum, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST_F(TurretTest, AStunHidesTheHeldBallsAndBlocksInputUntilItEnds) {
    turret->setPaotaiHit();
    // Checked before a frame has run: the stun hides the balls within the call.
    EXPECT_FALSE(turret->SaveComponent->object().activeSelf());
    tap(kAim);
    EXPECT_EQ(turret->shootBallCount, 0);
    // The stun time is in seconds and becomes frames at 60 a second; two more cover the part cut
    // off by the conversion and the step at which it ends.
    frames(int(turret->timeStopPlayer * 60.f) + 2);
    EXPECT_EQ(turret->CanThrow.x, 0.f);
    EXPECT_TRUE(turret->SaveComponent->object().activeSelf());
    tap(kAim);
    EXPECT_EQ(turret->shootBallCount, 1);
}

TEST_F(TurretTest, NoInputIsReadOutOfPlay) {
    // Any test that expects input to work needs Player_off to be left at its value for play.
    turret->Player_off = -1;
    engine.input().queueTouchDown(0, kAim);
    frames(10);
    EXPECT_EQ(turret->shootBallCount, 0);
}

// A mouse moving with no button held turns the cannon towards it in the aiming levels,
// and only while play is on; it never fires.
TEST_F(TurretTest, AHoveringPointerTurnsTheCannonOnlyInAimingLevelsInPlay) {
    struct Case {
        const char* what;
        int mode;
        bool paused;
        bool stunned;
        bool turns;
    };
    const eng::Vec2 world = eng::Camera::main(engine)->screenToWorld(kAim);
    // The barrel turns about the base, so the expected angle is measured from there, in degrees
    // with 0 along +x.
    const float towards = std::atan2(world.y - kBaseAt.y, world.x - kBaseAt.x) * eng::kRadToDeg;
    for (const Case k : {Case{"aiming level", 0, false, false, true}, Case{"endless aiming", 2, false, false, true},
                         Case{"slide level", 1, false, false, false}, Case{"boss slide level", 3, false, false, false},
                         Case{"paused", 0, true, false, false}, Case{"stunned", 0, false, true, false}}) {
        SCOPED_TRACE(k.what);
        GameHUDControl::gameMode = k.mode;
        GameHUDControl::isGamePause = k.paused;
        turret->CanThrow.x = k.stunned ? -1.f : 0.f;
        // Each case starts from straight up; otherwise the angle left by an earlier case could
        // pass for a turn, or hide one.
        turret->Player->setRotation(90.f);
        engine.input().queuePointerHover(kAim);
        frames(2);
        EXPECT_NEAR(turret->Player->rotation(), k.turns ? towards : 90.f, 1e-3f);
        EXPECT_EQ(turret->shootBallCount, 0);
        EXPECT_EQ(fired(), 0);
    }
    // The pause flag is static and would otherwise stay as the last case set it.
    GameHUDControl::isGamePause = false;
    turret->CanThrow.x = 0.f;
}

TEST_F(TurretTest, TheCameraSizeFollowsTheWholeQuotientOfTheScreen) {
    struct Case {
        eng::Vec2 screen;
        float size;
    };
    auto* view = camera->getComponent<eng::Camera>();
    // Both portrait screens have a quotient that cuts to the same whole number, so both get 7.
    // Turned on its side the first one gives another whole number and 7 - 2 / 1.78, about 5.88.
    for (const Case k : {Case{{750.f, 1334.f}, 7.f}, Case{{1080.f, 1920.f}, 7.f}, Case{{1334.f, 750.f}, 7.f - 2.f / 1.78f}}) {
        eng::RenderRegistry::of(engine).setScreenSize(k.screen);
        // A size that none of the cases expects, so a call that changed nothing would fail.
        view->orthographicSize = 3.f;
        turret->SettingOfCameraSize();
        EXPECT_FLOAT_EQ(view->orthographicSize, k.size);
    }
}

TEST_F(TurretTest, WithTheThirdSlotTheBallsRotateAndMoveUpThroughAllThree) {
    GameHUDControl::prop_select[2] = true;
    // The prop is chosen after the turret was set up, so the third ball has to be made by hand.
    turret->CreateNewBall3();
    BallControl* a = turret->SaveComponent.get();
    BallControl* b = turret->SaveComponent2.get();
    BallControl* c = turret->SaveComponent3.get();
    ASSERT_TRUE(c);
    turret->changeBall();
    // From a, b, c the balls go to b, c, a: each moves one slot forward and the one at the front
    // goes to the back.
    EXPECT_EQ(turret->SaveComponent.get(), b);
    EXPECT_EQ(turret->SaveComponent2.get(), c);
    EXPECT_EQ(turret->SaveComponent3.get(), a);
    EXPECT_EQ(a->object().parent(), turret->PivotForNewBalls3.get());

    // Firing b leaves c in front and a behind it, and a new ball takes the third slot.
    tap(kAim);
    EXPECT_EQ(turret->SaveComponent.get(), c);
    EXPECT_EQ(turret->SaveComponent2.get(), a);
    EXPECT_EQ(a->object().parent(), turret->PivotForNewBalls2.get());
    ASSERT_TRUE(turret->SaveComponent3);
    EXPECT_NE(turret->SaveComponent3.get(), a);
    frames(10); // the glide into the slots is over
    // The glide has to end exactly in the slot and at full size, since a ball that stopped short
    // would sit off the barrel.
    EXPECT_EQ(a->object().localPosition, (eng::Vec3{}));
    EXPECT_EQ(a->object().localScale, (eng::Vec3{1.f, 1.f, 1.f}));
}

TEST_F(TurretTest, TheStopNoticeEndsTheTurretsSequences) {
    tap(kAim);
    ASSERT_EQ(turret->CanThrow.z, 1.f);
    GameHUDControl::EndStopAllCoroutunes.raise();
    // A second is twice the length of the lock, so the lock would have cleared had its sequence
    // still been running.
    frames(60);
    EXPECT_EQ(turret->CanThrow.z, 1.f) << "the lock's clearing was stopped with the rest";
}

// The second line runs only while the second track object is active; a line that does
// not run leaves the turret at start, and its track is hidden.
TEST(TurretSetUp, TheSecondLineRunsOnlyWhileTheSecondTrackIsActive) {
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active);
        // There is no fixture here to clear the static state, so each pass does it before building
        // its engine.
        GameHUDControl::resetStatics();
        eng::Engine engine;
        ControlOfPl* turret = nullptr;
        MainStart* lines[2] = {};
        eng::Object* tracks[2] = {};
        eng::Object* balls = nullptr;
        {
            eng::Engine::BuildScope scope(engine);
            eng::Object* camera = engine.createObject("Main Camera");
            turret = camera->addComponent<ControlOfPl>();
            LevelData level;
            level.levelColorList1 = {0, 1};
            level.levelColorList2 = {2, 3};
            turret->sceneLevel = level;
            balls = engine.createObject("Balls");
            for (int i = 0; i < 2; ++i) {
                tracks[i] = engine.createObject("Track " + std::to_string(i));
                auto* probe = engine.createObject("TimeBall")->addComponent<BallControl>();
                probe->ccObject = tracks[i]->addComponent<CurveCreator>();
                lines[i] = camera->addComponent<MainStart>();
                lines[i]->Active = false;
                lines[i]->TimeBall = probe;
                turret->SetOfLines.push_back(lines[i]);
            }
            lines[0]->BaseBall = engine.createObject("BaseBall", balls);
            turret->SetOfLinesCC2 = tracks[1];
            // Set before the scope closes, because that is when the turret decides whether the
            // second line runs.
            tracks[1]->setActive(active);
        }
        // No frame has run yet, so these results come from the set-up and not from the start. The
        // second line gets its colours and base ball even when it will not run.
        EXPECT_EQ(lines[1]->enabled(), active);
        EXPECT_EQ(lines[1]->SetOfColorNum, (std::vector<int>{2, 3}));
        ASSERT_TRUE(lines[1]->BaseBall);
        EXPECT_NE(lines[1]->BaseBall.get(), lines[0]->BaseBall.get());
        EXPECT_EQ(lines[1]->BaseBall->parent(), balls);

        // The track is shown again in both passes, so that finding it hidden afterwards proves the
        // turret hid it at start.
        tracks[1]->setActive(true);
        eng::HeadlessRunner(engine).runFrames(1);
        EXPECT_EQ(turret->SetOfLines.size(), active ? 2u : 1u);
        EXPECT_EQ(tracks[1]->activeSelf(), active);
        // The colours of a line that does not run are left out, or the turret would load balls
        // that match nothing on the track.
        EXPECT_EQ(turret->FullSetOfCollorsNum, active ? (std::vector<int>{0, 1, 2, 3}) : (std::vector<int>{0, 1}));
    }
}

// A scene named "Level 0" built without a record plays the tutorial's.
TEST(TurretLevelRecord, LevelZeroPlaysTheTutorialRecord) {
    eng::Engine engine;
    ControlOfPl* turret = nullptr;
    MainStart* line = nullptr;
    // The builder gives the turret no record, which leaves the scene's name as the means of
    // choosing one. It runs inside loadNow, so the two captured pointers are null until then.
    engine.scenes().registerBuilder("Level 0", [&](eng::Scene& scene, int) {
        eng::Object* camera = scene.createObject("Main Camera");
        turret = camera->addComponent<ControlOfPl>();
        line = camera->addComponent<MainStart>();
        line->Active = false;
        turret->SetOfLines.push_back(line);
    });
    engine.scenes().loadNow("Level 0");
    const LevelData& tutorial = GameData::instance().levelGuideData;
    EXPECT_EQ(turret->_levelData, tutorial);
    EXPECT_EQ(line->NumberOfBalls, tutorial.ballNum);
    EXPECT_EQ(line->SetOfColorNum, tutorial.levelColorList1);
    EXPECT_EQ(line->BaseSpeed, tutorial.BaseSpeed);
}

} // namespace
} // namespace game

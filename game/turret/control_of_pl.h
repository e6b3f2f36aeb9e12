// The level's turret controller on "Main Camera": sets the level up from its record, keeps
// the state of play and the turret locks, reads the touch and a hovering mouse (aim, fire,
// swap, move the base), keeps the held balls' queue and colour pool, and the level score.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/physics_world.h"
#include "game/chain/ball_sprites_data.h"
#include "game/data/level_data.h"
#include "game/scenes/level_layers.h"

namespace eng {
class Camera;
class SkeletonPlayer;
} // namespace eng

namespace game {

class ScoreInBall;

class BallControl;
class BonuseCenter;
class BossControl;
class MainStart;

class ControlOfPl : public eng::Component {
public:
    // The HUD starts first; the turret is created and started before the chain lines.
    static constexpr int startOrder = -10;
    static constexpr double kFireLockSeconds = 0.5;
    static constexpr double kSlotMoveSeconds = 0.1; // a held ball gliding into its slot
    static constexpr float kHeldBallRoll = 0.1f;    // held balls roll this much each frame
    static constexpr int kPenetratingEvery = 10;    // shots per penetrating ball with its prop
    // Second-slot colours of the demonstration mode.
    static constexpr std::array<int, 11> fixedBalls = {3, 5, 4, 3, 5, 3, 2, 4, 4, 1, 1};

    // Display colour of each ordinary colour index, also the floating score colours.
    static const std::array<eng::Color, 7> colorOfBall;

    // ---- scene values ----
    bool EditCameraSize = false;                 // fit the camera size to the screen at start
    std::vector<eng::Ref<MainStart>> SetOfLines; // the chain lines; after start the enabled ones
    eng::Ref<eng::Object> SetOfLinesCC2;         // the second track: line 1 runs while it is active
    // Layers the input casts test one at a time; none is a layer of balls or zones.
    int ShotInputLayer = LevelLayers::kShotInput;     // the shooting area
    int PlayerInputLayer = LevelLayers::kTurretInput; // the turret itself: tap to swap, drag to move
    int PlayerBaseLayer = LevelLayers::kBaseSpot;     // the base spots the turret jumps to (modes 0 and 2)
    int PlayerGuideLayer = LevelLayers::kGuide;       // the tutorial's shooting target
    std::shared_ptr<const BallSpritesData> ballSpritesData; // ball frames by colour index
    eng::Ref<eng::Object> Player;      // the turret body; it turns. Its parent is the base; it moves
    eng::Ref<eng::Object> SimpleBall;  // template of a chain ball: a fired ball takes its scale
    // Template of an ordinary held ball, and the held balls' orientation and drawing order.
    eng::Ref<eng::Object> CurrentBall;
    eng::Ref<eng::Object> PivotForNewBalls;  // firing slot
    eng::Ref<eng::Object> PivotForNewBalls2; // second slot
    eng::Ref<eng::Object> PivotForNewBalls3; // third slot (made at set-up when missing)
    float paotaiX = 6.5f;       // the base moves between -paotaiX and +paotaiX
    float timeStopPlayer = 2.f; // seconds a stun lasts
    // The record the scene was built for; without one the scene's name picks it.
    std::optional<LevelData> sceneLevel;

    // ---- state ----
    // Locks: x stunned or won, y the touch has fired, z not ready. A shot needs all three 0.
    eng::Vec3 CanThrow;
    int EndOfStartSpeed = 0; // lines that have finished their start rush
    // 0 playing; 1 end as lost once no shot is in flight; -1 ending, or pushed back after a revive.
    int Player_off = 0;
    int Score = 0;
    eng::Ref<eng::Object> LastBall;       // the shot ball fired last, while it flies
    std::vector<int> CollorOfBallsNum;    // colour pool the held balls are drawn from
    std::vector<int> FullSetOfCollorsNum; // every line's colour list, line 0 first
    eng::Vec2 ToTouch;                    // shooting-area point under the touch
    eng::Vec3 WorldTouch;                 // the touch in the world, at the turret's depth
    eng::Ref<BallControl> SaveComponent;  // body of the firing-slot ball
    eng::Ref<BallControl> SaveComponent2; // body of the second-slot ball
    eng::Ref<BallControl> SaveComponent3; // body of the third-slot ball
    eng::Ref<BonuseCenter> currentBc;     // the props beside the turret
    eng::Ref<BossControl> boss;           // the boss of a boss level, set by the boss itself
    eng::Ref<eng::Camera> mainCamera;
    int shootBallCount = 0; // shots since the last penetrating ball was loaded
    LevelData _levelData;   // the record in play
    int fixedBallIndex = 0;
    eng::Ref<eng::SkeletonPlayer> spine_PlayerAnimation; // the equipped skin
    bool touchDown = false;     // the held touch began on the turret or a base spot
    eng::Vec2 tempTouchPoint;   // where the touch began (modes 1 and 3)
    bool isDragBase = false;    // the held touch drags the base

    ControlOfPl() = default;
    ControlOfPl(const ControlOfPl&) = default;

    void visitRefs(eng::RefRemap& remap) override;
    void onCreated() override;
    void onStarted() override;
    void onDestroyed() override;
    void update() override;

    // The level's stop notice: every timed sequence of the turret ends.
    void EndStopAllCoroutunes();

    // ---- shooting and the queue ----
    // Firing: the firing-slot ball flies, the queue moves up, the lock clears after 0.5 s.
    eng::Routine Will();
    void MoveBall2Up();
    // New held balls: the firing slot takes a pending special-ball request first.
    void CreateNewBall();
    void CreateNewBall2();
    void CreateNewBall3();
    // The held balls move round one slot (firing and second swap with two slots).
    void changeBall();
    // The firing-slot ball is made again, so that a pending request takes effect.
    void updateBonuseBall();
    bool isHaveBoomBall() const;
    // The base follows the touch sideways, within ±paotaiX.
    void movePlayerBase(eng::Vec2 screen);
    // A colour from the pool, or from line 0's list when the pool is empty.
    int drawColor();
    // Once nothing is left to generate, the pool keeps only colours still on the lines.
    void SearchAvCollors();
    // Every line's colour list joins the full set again (earlier colours gain weight).
    void resetBallColorNum();

    // ---- stun, readiness, score ----
    // A boss bullet: no input and hidden held balls for timeStopPlayer seconds.
    void setPaotaiHit();
    void releasePaotai();
    // A line has ended its start rush: the turret is ready once every line has, and a
    // boss level's boss sets off.
    void AccessToThrow();
    // Points for balls that left a chain, with a floating score; white adds nothing. A
    // score close to the last one shown, while that one still rises, adds to its number
    // instead of a text of its own, so quick scores side by side stay readable.
    void AddScoreGlobal(int score, eng::Color color, eng::Vec3 position);
    static constexpr float kScoreTextGap = 1.0f;      // world units between two score texts
    static constexpr double kScoreTextMerge = 0.8;    // seconds a shown score takes new points
    // Camera size from the screen's whole-number width-to-height quotient (7 on portrait).
    void SettingOfCameraSize();

    // ---- end processes (control_of_pl_end.cpp) ----
    // A line has walked its win bonus; the level is won once no line is active.
    void WinProcess(MainStart& GetScript);
    // The boss is dead: the chain pauses, the turret locks, the win shows 2 s later.
    void bossWin();
    eng::Routine IE_BossWin();
    // The losing end: the lines rush into the hole, then the result panel opens.
    void IsGameOver();
    eng::Routine AwaitForLose();
    // The frame step's end check while Player_off is set: a declined revive ends the
    // level as lost once no fired ball is in flight.
    void checkLevelEnd();

    // The level record of a scene by the number after the first space of its name: an
    // endless record in endless play, the tutorial for 0, else the chapter level; null
    // when the tables hold no such record.
    static const LevelData* levelRecord(std::string_view sceneName);
    // The score text colour of a colour index (negative indexes use colour 0).
    static eng::Color colorOfIndex(int colorIndex);

private:
    void setUpLevel();
    void handleAimingTouch(eng::Vec2 screen, bool overInterface);
    void handleSlidingTouch(eng::Vec2 screen, bool overInterface);
    // The barrel (and the skin) turns to a world point.
    void turnTowards(eng::Vec2 world);
    void followPointer(eng::Vec2 screen);
    std::optional<eng::CastHit> cast(eng::Vec2 screen, int layer);
    eng::Object* newHeldBall(eng::Object& slot, const eng::Object& original, int colour);
    void placeInSlot(BallControl& ball, eng::Object& slot, int order);
    int heldOrder() const;
    void playSkin(const char* animation);
    void showHeldBalls(bool shown);
    eng::Routine releaseLater();
    eng::Routine animateHeldBall(eng::Ref<BallControl> ControlOfPl::*slot);

    eng::RoutineHandle release_;
    // The score text shown last: where it appeared, when, and the points it shows.
    eng::Ref<ScoreInBall> lastScoreText_;
    eng::Vec2 lastScoreAt_;
    double lastScoreTime_ = 0.0;
    int lastScorePoints_ = 0;
    float skinTurn_ = 0.f; // the skin's rotation less the body's, kept as the body turns
    bool subscribed_ = false;
};

} // namespace game

// The chain controller of one track: generates the level's balls in runs of one colour,
// pushes them along the samples each physics step (parts ahead of a gap stand), runs
// the speed profile with the start and end-line effects, and pushes back after a revive.
//
// Sections: fields | lifecycle | chain operations | sequences. Ball 0 is nearest the
// hole; speeds are samples per physics step, positive towards the hole.
#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace game {

class BallControl;
class BonuseCenter;
class ControlOfPl;
class CurveCreator;

class MainStart : public eng::Component {
public:
    static constexpr float kBallDistance = 0.674f; // world units between neighbouring balls
    static constexpr std::array<int, 34> fixedLine = {0, 0, 0, 0, 0, 0, 0, 3, 5, 5, 5, 2, 2, 1, 2, 4, 0,
                                                      0, 0, 3, 3, 3, 3, 3, 3, 3, 5, 5, 2, 2, 2, 4, 4, 0};

    // ---- scene values and level parameters ----
    bool debug_isStopBall = false;
    bool Active = true;
    eng::Ref<eng::Object> BaseBall;     // its parent holds the generated balls
    eng::Ref<BallControl> TimeBall;     // probe on this chain's track; gives balls their track and chain
    eng::Ref<eng::Object> LoseGlow;     // danger glow near the end hole
    int NumberOfBalls = 0;              // still to generate; -1 once the end ball is out
    float BaseSpeed = 0.f;
    int StartBalls = 0;                 // balls generated during the start rush
    float StartSpeed = 2.f;
    float dampingStartValue = 2.f;      // rush deceleration, samples per step per second
    float EndSpeed = 0.05f;
    float finishProgress = 0.9f;        // track fraction where the glow shows and the chain slows
    float starProgress = 0.2f;          // track fraction up to which the push speed holds
    float starPushSpeed = 0.2f;
    std::vector<int> SetOfColorNum;     // colour indexes the runs draw from
    std::vector<int> continueSameBallPer; // entry k-1: percent chance of a run of k balls

    // ---- state ----
    eng::Ref<BallControl> BaseBallControl; // probe that places the effects
    eng::Ref<eng::Object> PSStart;      // the start effect while it runs
    std::vector<BallControl*> GeneratedBalls; // balls leave this list before they are destroyed
    float distance = kBallDistance;
    float interval = 0.1f;
    eng::Vec2 ConvertTo;                // whole samples in `distance`, and the rest in world units
    eng::Ref<eng::Object> NewBall;
    float c_distance = 0.f, d_distance = 0.f;
    float saveBaseSpeed = 0.f;
    bool EndOfLine = false;
    eng::Ref<ControlOfPl> GetOnce;
    eng::Ref<BonuseCenter> currBc;
    bool reg_start = false;
    bool speed_start = false;
    int IndexStop = -1;
    int mode_IndexStop = -1;
    int SaveFirstBall = 0;
    int tempRandomColorIndex = -1;
    int tempRandomNum = 0;
    int countNum = 0;
    eng::Ref<eng::Object> eff_endLine;
    bool isShowEndLine = false;
    // Matching and pull-back state.
    int C_from = 0;
    int destoryIndex = 0;
    int currComboNum = 0;
    float distanceSize = 1.25f;
    eng::RoutineHandle c_collisionInline;
    bool isComeBack = false;
    bool isComeBackShock = false;
    eng::RoutineHandle generateLineRoutine; // the running generator and mover
    eng::RoutineHandle onlineSendRoutine;

    MainStart() = default;
    MainStart(const MainStart&) = default;

    void visitRefs(eng::RefRemap& remap) override;
    void onCreated() override;
    void onStarted() override;
    void onDestroyed() override;

    // ---- chain operations ----
    int FindStopIndex(int fromIndex, float Wdist, float newBaseSpeed, bool additional_find) const;
    void OnlyMove(int fromIndex, float newBaseSpeed, int SIndex, bool additional_move);
    void NormalizeLine(int fromIndex);
    void GlobalNormalizeOfLine();
    void MoveEndBack();
    void EndStopAllCoroutunes();
    // World units between ball i and the ball behind it.
    float gapBehind(int i) const;
    // Matching: destroys a run of three or more around ball `index` (a closing's check
    // when thisCombo) and pulls the front part back when both sides of the gap match.
    void FindOfColors(int index, bool thisCombo);
    void CreateDestroyBall(const BallControl& forball);
    // Takes `ball` out of the chain with its burst; with `bonus` it scores the HUD's bonus
    // points in its colour. Its object goes at the frame's end.
    void removeBall(BallControl& ball, bool bonus);
    // IndexStop for the chain as it now stands, the group holding its tail moving at `speed`.
    void updateIndexStop(float speed);
    // The chain rolls back at its own pace (time back), from the group at its head.
    void runBack();
    // The chain rolls on at its own pace again once a prop has changed it.
    void runAtOwnSpeed();
    // Starts one pull-back at the first far-apart pair of same-coloured neighbours.
    void moveBackAll();
    // Pulls the part ahead of the gap behind ball B_from back to it, unless a pull-back is
    // pulling already; whether it started.
    bool startPullBack(int B_from);
    // The same for a closing match: the last pull-back started, if it still runs, gives way.
    void restartPullBack(int B_from);
    // A shot glides in behind ball `mode`: until it has joined, a pull-back that meets
    // leaves the matching to the shot.
    void beginInsert(int mode);
    // The shot `ball` joins the chain as ball `at` and takes its last glide step of
    // `lastStep` samples; its run is matched, IndexStop is found for the chain as it now
    // stands (from the head when rolling back) and the head's spacing is put right.
    void insertShot(BallControl& ball, int at, float lastStep, bool isMoveBack);
    // The shot went before it could join (the chain emptied, or the ball was destroyed).
    void cancelInsert();
    // Takes `ball` out of the list alone, with no burst and no score: it has left the
    // track or is going.
    void dropBall(const BallControl& ball);
    CurveCreator* track() const;

    // ---- sequences ----
    eng::Routine iStart();
    eng::Routine GenerateLine();
    eng::Routine OnlineSend();
    eng::Routine ShowEndLine();
    eng::Routine endBack();
    eng::Routine CollisionInline(int B_from);
    eng::Routine AddWinScore();

    // One pass of each per-step sequence (the sequences loop over these).
    void generateStep();
    void onlineStep();

private:
    void endRush();
    void generateBall();
    void chooseColor(BallControl& body);
    void checkClosedGap();
    void controlSpeed();
    void placeProbeEffect(eng::Object& effect, int sample);
    bool subscribed_ = false;
    bool winScoreStarted_ = false;
    // Scratch of the run check, kept to spare allocations.
    std::vector<int> runAhead_, runBehind_;
    std::vector<BallControl*> runBalls_;
};

} // namespace game

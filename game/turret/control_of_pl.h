// The level's turret controller on "Main Camera": the state of play, the turret locks,
// the chain lines it unlocks once their start rush is over, the level's ball templates,
// and the shooting itself: aiming at a touch, firing, the queue of held balls.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include <random>
#include "game/chain/ball_sprites_data.h"
#include "game/data/level_data.h"
#include <string_view>

namespace game {

class BallControl;
class MainStart;

class ControlOfPl : public eng::Component {
public:
    // The HUD starts first; the turret is created and started before the chain lines.
    static constexpr int startOrder = -10;

    // Display colour of each ordinary colour index, also the floating score colours.
    static const std::array<eng::Color, 7> colorOfBall;

    std::vector<eng::Ref<MainStart>> SetOfLines;    // the chain lines of the level
    std::shared_ptr<const BallSpritesData> ballSpritesData; // ball frames by colour index
    eng::Ref<eng::Object> SimpleBall;                // template of a chain ball
    // Locks: x stunned or won, y the touch has fired, z not ready. A shot needs all three 0.
    eng::Vec3 CanThrow;
    int EndOfStartSpeed = 0; // lines that have finished their start rush
    // 0 playing; 1 end as lost once no shot is in flight; -1 ending, or pushed back after a revive.
    int Player_off = 0;
    int Score = 0;
    eng::Ref<eng::Object> LastBall;      // the shot ball fired last
    std::vector<int> CollorOfBallsNum;   // colour pool the held balls are drawn from
    std::vector<int> FullSetOfCollorsNum; // every line's colour list, line 0 first

    // Shooting: the turret, its two slots, the held-ball template and the shooting area.
    eng::Ref<eng::Object> Player;            // turns to aim; fired balls fly along its up
    eng::Ref<eng::Object> PivotForNewBalls;  // firing slot
    eng::Ref<eng::Object> PivotForNewBalls2; // second slot
    eng::Ref<eng::Object> CurrentBall;       // template of a held ball (body, collider, ThrowBall)
    int ShotInputLayer = 8;                  // layer of the shooting area's collider
    int PlayerInputLayer = 9;                // layer of the turret's own collider: a touch swaps
    eng::Ref<BallControl> SaveComponent;     // body of the firing-slot ball
    eng::Ref<BallControl> SaveComponent2;    // body of the second-slot ball
    bool touchDown = false;                  // the held touch began on the turret or its base
    int shootBallCount = 0;
    static constexpr double kFireLockSeconds = 0.5;

    ControlOfPl() = default;
    ControlOfPl(const ControlOfPl&) = default;

    void visitRefs(eng::RefRemap& remap) override;
    void onStarted() override;
    void update() override;

    // A line has ended its start rush: the turret is ready once every line has.
    void AccessToThrow();
    // Points for balls that left a chain; white marks points that do not count.
    void AddScoreGlobal(int score, eng::Color color, eng::Vec3 position);
    // Once nothing is left to generate, the pool keeps only colours still on the lines.
    void SearchAvCollors();
    // Every line's colour list joins the full set again (earlier colours gain weight).
    void resetBallColorNum();
    // A line has walked its win bonus; the level is won once no line is active.
    void WinProcess(MainStart& GetScript);
    // The level record of a scene by the number after the first space of its name: an
    // endless record in endless play, the tutorial for 0, else the chapter level; null
    // when the tables hold no such record.
    static const LevelData* levelRecord(std::string_view sceneName);
    // Firing: the firing-slot ball flies, the queue moves up, the lock clears after 0.5 s.
    eng::Routine Will();
    void MoveBall2Up();
    // The firing and second-slot balls change places.
    void changeBall();
    void CreateNewBall();
    void CreateNewBall2();
    // A colour from the pool, or from line 0's list when the pool is empty.
    int drawColor();
    // The score text colour of a colour index (negative indexes use colour 0).
    static eng::Color colorOfIndex(int colorIndex);
private:
    eng::Object* makeHeldBall(eng::Object& slot, int colour, int order);
    std::mt19937 random_{std::random_device{}()};
};

} // namespace game

// A shot ball: flies along its up direction once fired and, on its first contact with a
// chain ball, glides into the chain (ordinary balls) or removes balls (special kinds).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {
class CircleCollider;
class Collider;
} // namespace eng

namespace game {

class BallControl;
class ControlOfPl;
class MainStart;

class ThrowBall : public eng::Component {
public:
    using ReusedAs = ThrowBall;

    static constexpr float kFlightSpeed = 20.f;   // world units per second
    static constexpr int kGlideSteps = 15;        // physics steps of the glide into a chain
    static constexpr float kBombRadius = 5.f;

    // Kind, set on the template; all clear for an ordinary ball.
    bool This_destroyBall = false;
    bool This_ChuanTouBall = false;
    bool This_DestroyColor = false;
    bool This_BombBall = false;

    eng::Ref<MainStart> mainStart;   // the chain that was hit
    int mode = 0;                    // index of the ball in front of the insertion place (-1: ahead of ball 0)
    int dmode = 0;                   // 0 normal; -1 in front of the hit ball across a gap; 1 behind it across a gap
    bool once = false;
    eng::Ref<BallControl> timeBall;  // the hit chain's probe
    int StopIndex2 = -1;
    float ballSpeed = kFlightSpeed;
    std::vector<eng::Ref<eng::Object>> normalTailList; // trails by colour index 0 to 6
    std::vector<eng::Ref<eng::Object>> speedTailList;
    eng::Ref<eng::Object> eff_collider; // hit effect template
    eng::Ref<BallControl> currentBc;
    eng::Ref<BallControl> otherBallControl;
    bool isCreateBombEff = false;

    ThrowBall() = default;
    ThrowBall(const ThrowBall&) = default;

    void visitRefs(eng::RefRemap& remap) override;
    void onStarted() override;
    void onTriggerBegin(eng::Collider& other) override;
    void onDestroyed() override;

    void createEff(eng::Vec3 ball);
    void createEffDestroy();
    void offTail();

    eng::Routine WillActivate();
    eng::Routine WillMove();
    eng::Routine GoInLine(int sortOrder, bool isMoveBack);
    eng::Routine bombFisinh(eng::Ref<BallControl> other);

private:
    ControlOfPl* turret() const;
    void joinChainOf(BallControl& touched);
    // Takes a touched ball out of its chain for points, as the special balls do.
    void removeHitBall(BallControl& ball);
    void insertOrdinary(BallControl& touched);
    void hitWithDestroyBall(BallControl& touched);
    void hitWithDestroyColor(BallControl& touched);
    // Probe or shot ball target: one spacing behind ball `behindOf`, or ahead of `aheadOf`.
    void placeAtTarget(int& c, float& t, bool behind, float extraStep) const;

    eng::RoutineHandle willMove_;
    bool gliding_ = false;
};

} // namespace game

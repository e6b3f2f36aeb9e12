#include "game/automation/shot_counter.h"

#include "game/turret/control_of_pl.h"

namespace game {

void ShotCounter::observe(const ControlOfPl* turret) {
    if (!turret || turret->shootBallCount == lastCount_) return;
    // The turret's count starts again at each penetrating ball; shots are half a second
    // apart, so a fall between two frames is one shot.
    shots_ += turret->shootBallCount > lastCount_ ? turret->shootBallCount - lastCount_ : 1;
    lastCount_ = turret->shootBallCount;
}

} // namespace game

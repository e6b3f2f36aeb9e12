// Counts the balls the turret fires in a run, looking at the turret between frames.
#pragma once

namespace game {

class ControlOfPl;

class ShotCounter {
public:
    void observe(const ControlOfPl* turret);
    int shots() const { return shots_; }

private:
    int lastCount_ = 0;
    int shots_ = 0;
};

} // namespace game

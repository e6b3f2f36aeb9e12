// The level's props and buffs on "Main Camera": what the chain lines need to know of a
// running prop (a time-back moving them backwards) and the turret beside it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/turret/control_of_pl.h"

namespace game {

class BonuseCenter : public eng::Component {
public:
    static inline bool isGoInline = false; // a shot ball is gliding into a chain
    bool Back_move = false;             // a time-back is running (or about to)
    float SaveSpeed = 0.f;              // chain speed a timed prop restores; 0 when none runs
    // Special-ball requests the turret's next firing-slot ball takes.
    bool Fire_ball = false;    // penetrating ball
    bool Bomb_ball = false;
    bool Buff_5_Multi = false; // multicolour ball
    eng::Ref<ControlOfPl> currentCop;   // the turret on the same object

    BonuseCenter() = default;
    BonuseCenter(const BonuseCenter&) = default;

    void visitRefs(eng::RefRemap& remap) override { remap(currentCop); }
    void onCreated() override { currentCop = object().getComponent<ControlOfPl>(); }
};

} // namespace game

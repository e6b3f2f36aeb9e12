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
    bool Back_move = false;             // a time-back is running (or about to)
    eng::Ref<ControlOfPl> currentCop;   // the turret on the same object

    BonuseCenter() = default;
    BonuseCenter(const BonuseCenter&) = default;

    void visitRefs(eng::RefRemap& remap) override { remap(currentCop); }
    void onCreated() override { currentCop = object().getComponent<ControlOfPl>(); }
};

} // namespace game

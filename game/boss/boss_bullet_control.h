// A boss bullet: flies straight in the direction it was fired, stuns the turret when it
// meets the turret's hit zone ("TriggerPlayer") and flies on until the screen boundary
// ("DestroyColliders") removes it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace game {

class ControlOfPl;

class BossBulletControl : public eng::Component {
public:
    static constexpr const char* kTurretHitZone = "TriggerPlayer";
    static constexpr const char* kBoundary = "DestroyColliders";

    eng::Vec3 targetPos; // direction of flight, not normalised
    float speed = 5.f;   // world units per second
    eng::Ref<ControlOfPl> cop;
    bool isFlying = false;

    BossBulletControl() = default;
    BossBulletControl(const BossBulletControl&) = default;

    void visitRefs(eng::RefRemap& remap) override { remap(cop); }
    // Sets the direction and the turret and starts the flight.
    void setFire(eng::Vec3 direction, ControlOfPl* turret);
    void physicsStep() override;
    void onTriggerBegin(eng::Collider& other) override;
};

} // namespace game

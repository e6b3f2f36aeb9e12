/*
 * On start, switches on the child effect picked by colorIndex and leaves the object's removal to a
 * timed routine.
 */
#include "game/chain/effect_for_destroy_ball.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace game {

void EffectForDestroyBall::visitRefs(eng::RefRemap& remap) { remap(effList); }

void EffectForDestroyBall::onStarted() { playEff(); }

void EffectForDestroyBall::playEff() {
    // An index outside the list and an empty reference in it both give null, so neither leaves an
    // object waiting with nothing to show.
    eng::Object* burst = colorIndex >= 0 && colorIndex < static_cast<int>(effList.size())
                             ? effList[size_t(colorIndex)].get()
                             : nullptr;
    if (!burst) {
        engine().destroy(&object());
        return;
    }
    burst->setActive(true);
    startRoutine(DestroyPlay());
}

eng::Routine EffectForDestroyBall::DestroyPlay() {
    co_await eng::seconds(kLingerSeconds);
    engine().destroy(&object());
}

} // namespace game

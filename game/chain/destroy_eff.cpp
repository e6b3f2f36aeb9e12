/*
 * Waits out `time` in a routine and then destroys the whole object; being disabled destroys it
 * without the wait.
 */
#include "game/chain/destroy_eff.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace game {

void DestroyEff::onStarted() { startRoutine(removeLater()); }

void DestroyEff::onDisabled() { engine().destroy(&object()); }

eng::Routine DestroyEff::removeLater() {
    co_await eng::seconds(time);
    engine().destroy(&object());
}

} // namespace game

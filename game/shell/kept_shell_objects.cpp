/*
 * Builds the reminder object and the crash log object and marks both to outlive scene loads.
 */
#include "game/shell/kept_shell_objects.h"

#include "game/shell/crashes.h"
#include "game/shell/exception_handler.h"
#include "game/shell/framework_init.h"
#include "game/shell/game_push_notification.h"

namespace game {

KeptShellObjects createKeptShellObjects(eng::Engine& engine) {
    // Values are set before the created callbacks run.
    eng::Engine::BuildScope scope(engine);
    KeptShellObjects made;

    made.reminders = engine.createObject("GamePushNotification");
    auto* push = made.reminders->addComponent<GamePushNotification>();
    push->title = "Marble Journey";
    // Without this a scene load would destroy the object, and onDestroyed() would schedule
    // reminders while the player is still playing.
    engine.keepAcrossLoads(made.reminders);

    made.crashLog = engine.createObject("Crash Log");
    auto* handler = made.crashLog->addComponent<ExceptionHandler>();
    handler->IsHandler = false;
    // Read once, here: changing isDebug later neither adds nor removes Crashes.
    if (FrameworkInit::isDebug) made.crashLog->addComponent<Crashes>();
    engine.keepAcrossLoads(made.crashLog);
    return made;
}

} // namespace game

// The shell's objects that live across every scene load besides FrameworkInit: the
// reminders for a player who leaves, and the crash log (the quit-on-error listener,
// switched off as shipped, and, when isDebug, the crash report list of the debug display).
#pragma once

#include "engine/core/engine.h"

namespace game {

struct KeptShellObjects {
    eng::Object* reminders = nullptr; // carries GamePushNotification
    eng::Object* crashLog = nullptr;  // carries ExceptionHandler, and Crashes when isDebug
};

// Call once at start-up, from the first scene.
KeptShellObjects createKeptShellObjects(eng::Engine& engine);

} // namespace game

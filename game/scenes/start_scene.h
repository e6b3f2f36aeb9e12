// "StartHUD", the first scene of the app: the start-up object (FrameworkInit with the
// tutorial keeper), the audio player, the native SDK's receivers, the reminders and the
// crash log, all kept across every later scene change, and a black camera for the one
// frame before the start-up decision brings the next scene.
//
//   registerStartScene(engine.scenes());
//   if (!openStartScene(engine, "Level 3")) std::puts(FrameworkInit::startError.c_str());
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace game {

void registerStartScene(eng::SceneManager& scenes);

// Builds "StartHUD" now; a scene the command line names is built straight after it, in
// place of the start-up decision. False when the start failed: FrameworkInit::startError
// says why (the tables or the save could not be read, or a level names a missing map or
// one of the wrong kind).
bool openStartScene(eng::Engine& engine, const std::string& firstScene = "");

} // namespace game

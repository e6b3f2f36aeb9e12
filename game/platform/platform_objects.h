// The scene objects the native SDK sends its answers to, made once at start-up and kept
// across every scene change, so an answer finds its receiver whatever scene is open.
//
//   createPlatformObjects(engine); // once, by the start-up keeper
#pragma once

namespace eng {
class Engine;
}

namespace game {

// Makes "VornPlatform" (carrying VornPlatform) and "GooglePlaySaveControl" (carrying
// GooglePlaySaveControl) unless they exist already: a second receiver would take every
// answer twice and pay every reward twice.
void createPlatformObjects(eng::Engine& engine);

} // namespace game

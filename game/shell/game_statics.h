// The game's static state in one place: every class-level value that outlives a scene
// (instances, build switches, the player state, notices) put back to its start value.
// Tests run it before and after each test; a new class with statics adds one line to
// resetGameStatics() in game_statics.cpp calling its own resetStatics().
#pragma once

namespace game {

// Every static of the game back to its value before the first scene: the player state
// and its save queue, the tables, the build switches and back-key stack, the scene
// names, the level's map and ball art choice, the tutorial step, the in-level flags and
// every scene service's instance; every notice's listeners are dropped.
void resetGameStatics();

} // namespace game

// "Gallery": the living catalogue of the engine's look. Every interface widget, a
// skeletal cannon with a skin switch and its "shot" event, a particle burst, one value
// animation of each kind, the eight interface languages, and a click sound.
#pragma once

#include "engine/core/scene.h"

namespace game {

inline constexpr const char* kGalleryScene = "Gallery";

void registerGalleryScene(eng::SceneManager& scenes);

} // namespace game

// "Sandbox": a preview scene of the drawing layer (sprites in sorting orders, a sorting
// group, a rotated sprite, an SVG sprite, the road mesh with its shadow, world texts in
// Latin, Chinese and Turkish). The start scene until the game's own scenes exist.
#pragma once

#include "engine/core/scene.h"

namespace app {

inline constexpr const char* kSandboxScene = "Sandbox";

void registerSandboxScene(eng::SceneManager& scenes);

} // namespace app

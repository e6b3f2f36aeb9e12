// The desktop run: a portrait window, input from the mouse, fingers and keys, and a
// main loop paced to the engine's target frame rate on real frame time.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/engine.h"

namespace app {

struct WindowedRunOptions {
    std::string title;
    // Asked after every frame: a new title when the scene in play has changed.
    std::function<std::optional<std::string>()> retitle;
    bool fullscreen = false;
    int frames = 0; // quit after this many frames; 0 runs until the window closes
    // Drawable pixels the player asked for; 0 fits the phone shape to the display.
    int width = 0;
    int height = 0;
};

// Runs until the window closes or the game asks to quit; returns the process exit code.
int runWindowed(eng::Engine& engine, const WindowedRunOptions& options);

} // namespace app

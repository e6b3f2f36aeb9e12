// The desktop run: a portrait window, input from the mouse, fingers and keys, and a
// main loop paced to the engine's target frame rate on real frame time.
#pragma once

#include <string>

#include "engine/core/engine.h"

namespace app {

struct WindowedRunOptions {
    std::string title;
    bool fullscreen = false;
    int frames = 0; // quit after this many frames; 0 runs until the window closes
};

// Runs until the window closes or the game asks to quit; returns the process exit code.
int runWindowed(eng::Engine& engine, const WindowedRunOptions& options);

} // namespace app

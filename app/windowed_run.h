// The desktop run: a portrait window, input from the mouse, fingers and keys, and a
// main loop paced to the engine's target frame rate on real frame time.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/device/window.h"
#include "engine/render/screen_layout.h"

namespace app {

struct WindowedRunOptions {
    std::string title;
    // Asked after every frame: a new title when the scene in play has changed.
    std::function<std::optional<std::string>()> retitle;
    // Asked after every frame with the window and where the game's screen sits in it (the
    // report for tools); false ends the run with exit code 1, having said why.
    std::function<bool(const eng::Window&, const eng::ScreenLayout&)> afterFrame;
    bool fullscreen = false;
    int frames = 0; // quit after this many frames; 0 runs until the window closes
    // Drawable pixels the player asked for; 0 fits the phone shape to the display.
    int width = 0;
    int height = 0;
};

// Runs until the window closes or the game asks to quit; returns the process exit code.
int runWindowed(eng::Engine& engine, const WindowedRunOptions& options);

} // namespace app

// The headless screenshot: renders frames of the running scene offscreen on the fixed
// headless frame time and writes frame N as a PNG.
#pragma once

#include <filesystem>
#include <functional>

#include "engine/core/engine.h"

namespace app {

struct ScreenshotOptions {
    std::filesystem::path file;
    int frame = 1;     // which frame to keep (1 = the first)
    int width = 750;   // pixels of the offscreen screen
    int height = 1334;
    uint64_t seed = 1;
    std::function<void()> beforeFrame; // e.g. the bot queueing its touches; may be empty
};

// Returns the process exit code; problems are written to stderr.
int runScreenshot(eng::Engine& engine, const ScreenshotOptions& options);

} // namespace app

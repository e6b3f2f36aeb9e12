// The game without a window: plays the loaded scene on fixed frames, with an input
// script and/or the autoplay bot, and prints the level report as one JSON object.
#pragma once

#include "app/app_options.h"
#include "engine/core/engine.h"

namespace app {

// Returns the process exit code: 0, or 1 when the script, the level's map or the dump
// file fails.
int runHeadless(eng::Engine& engine, const AppOptions& options);

} // namespace app

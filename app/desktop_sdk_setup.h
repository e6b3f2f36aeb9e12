// The game's command-line switches of the desktop SDK (--sdk fault modes, --sdk-delay)
// and its installation as the native bridge's backend for a run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/engine.h"
#include "sdk/desktop_sdk.h"
#include "sdk/sdk_faults.h"

namespace app {

struct SdkCommandLine {
    std::string modes;   // fault modes, "no-video,purchase-fail"
    int delayFrames = 30; // without a window: frames until an ad or a purchase answers
};

void addSdkOptions(CLI::App& cli, SdkCommandLine& line);

// The fault modes asked for; nullopt (after printing why, with every mode) when a name is unknown.
std::optional<sdk::SdkFaults> parseSdkModes(const SdkCommandLine& line);

// Installs the desktop SDK on the engine's bridge, keeping its files in `dataDir`; with
// `overlays` it shows ads and the store sheet on screen.
sdk::DesktopSdk& installDesktopSdk(eng::Engine& engine, const sdk::SdkFaults& faults, const SdkCommandLine& line,
                                   const std::filesystem::path& dataDir, bool overlays);

} // namespace app

/*
 * Turns the two SDK switches into a running backend. The option definitions bind to an
 * SdkCommandLine that parsing fills; its mode text is then turned into fault settings, and both go
 * into the DesktopSdk handed to the engine's native bridge. The calls must come in that order,
 * since the bound fields hold only their defaults until the command line has been parsed.
 */
#include "app/desktop_sdk_setup.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "engine/device/native_bridge.h"
#include "game/platform/platform_names.h"

namespace app {

void addSdkOptions(CLI::App& cli, SdkCommandLine& line) {
    cli.add_option("--sdk", line.modes,
                   "fault modes of the desktop SDK, joined by commas:\n" + sdk::SdkFaults::describeModes())
        ->type_name("MODE[,MODE...]");
    cli.add_option("--sdk-delay", line.delayFrames,
                   "without a window: frames until a video, an interstitial or a purchase answers (default 30)")
        ->check(CLI::NonNegativeNumber);
}

std::optional<sdk::SdkFaults> parseSdkModes(const SdkCommandLine& line) {
    try {
        return sdk::SdkFaults::parse(line.modes);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "--sdk: %s\n", e.what());
        return std::nullopt;
    }
}

sdk::DesktopSdk& installDesktopSdk(eng::Engine& engine, const sdk::SdkFaults& faults, const SdkCommandLine& line,
                                   const std::filesystem::path& dataDir, bool overlays) {
    sdk::DesktopSdkOptions options;
    options.dataFolder = dataDir;
    options.className = std::string(game::kVornJavaClass);
    options.vornObject = std::string(game::kVornPlatformObjectName);
    options.cloudObject = std::string(game::kGooglePlaySaveObjectName);
    options.overlays = overlays;
    options.answerDelayFrames = line.delayFrames;
    options.faults = faults;
    auto owned = std::make_unique<sdk::DesktopSdk>(engine, options);
    // The reference is taken before the move leaves `owned` empty. The bridge then owns the SDK,
    // so the returned reference is good only while the bridge keeps this backend.
    sdk::DesktopSdk& installed = *owned;
    eng::NativeBridge::of(engine).setBackend(std::move(owned));
    return installed;
}

} // namespace app

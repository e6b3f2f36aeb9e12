#include "app/headless_run.h"

#include <cstdio>
#include <fstream>

#include "engine/device/native_bridge.h"
#include "game/automation/automation_run.h"
#include "game/data/save_keeper.h"
#include "sdk/desktop_sdk.h"

namespace app {

int runHeadless(eng::Engine& engine, const AppOptions& options) {
    game::AutomationOptions run;
    run.autoplay = options.autoplay;
    if (options.autoplayRevive) run.revive = game::AutoplayBot::ReviveChoice::revive;
    run.maxFrames = options.frames;
    run.maxSeconds = options.seconds;
    // The script's `sdk` steps answer through the desktop SDK, and the report lists its journal.
    if (auto* desktop = dynamic_cast<sdk::DesktopSdk*>(eng::NativeBridge::of(engine).backend())) {
        run.injectNative = [desktop](const std::string& message, const std::optional<std::string>& text) {
            desktop->inject(message, text); // a refusal stops the script at its line
        };
        run.sdkJournal = [desktop] { return desktop->journalLines(); };
    }
    nlohmann::ordered_json report;
    try {
        if (!options.script.empty()) run.script = eng::InputScript::load(options.script);
        report = game::runAutomation(engine, std::move(run));
    } catch (const eng::InputScriptError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const game::LevelLoadError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // A script that went wrong still leaves its report: the screen it stopped on and what
    // could be pressed there.
    const bool scriptFailed = report.contains("scriptError");
    if (scriptFailed) std::fprintf(stderr, "%s\n", report["scriptError"].get<std::string>().c_str());
    const std::string text = report.dump(2);
    if (options.dump.empty()) {
        std::printf("%s\n", text.c_str());
    } else {
        std::ofstream out(options.dump, std::ios::binary | std::ios::trunc);
        out << text << '\n';
        if (!out) {
            std::fprintf(stderr, "%s: cannot write the level report\n", options.dump.c_str());
            return 1;
        }
    }
    if (scriptFailed) return 1;
    // Progress the disk never took is a failed run, whatever the level's outcome.
    if (game::SaveKeeper::hasUnsaved()) {
        std::fprintf(stderr, "The progress of this run could not be saved: %s\n", game::SaveKeeper::lastReason().c_str());
        return 1;
    }
    return 0;
}

} // namespace app

/*
 * Drives a loaded scene frame by frame without a player and returns a JSON report. Each turn of
 * the loop queues the script's due steps, lets the bot act, runs one engine frame, then checks for
 * a quit, a broken level, an outcome or a finished script. Script errors end the loop but are kept
 * for the report, while a broken level throws and leaves no report.
 */
#include "game/automation/automation_run.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/headless_runner.h"
#include "engine/core/input_script_player.h"
#include "engine/render/camera.h"
#include "engine/ui/reachable_controls.h"
#include "game/automation/autoplay_bot.h"
#include "game/automation/level_report.h"
#include "game/automation/screens_report.h"
#include "game/automation/shot_counter.h"
#include "game/data/save_keeper.h"

namespace game {

int AutomationOptions::frameLimit() const {
    // An explicit frame count wins over any time limit.
    if (maxFrames > 0) return maxFrames;
    const double seconds = maxSeconds > 0.0 ? maxSeconds : (script || autoplay ? kDefaultPlaySeconds : 0.0);
    if (seconds <= 0.0) return kDefaultFrames;
    // Rounds up, so 0.02 seconds at 1/60 a frame is 1.2 and gives 2 frames. The small subtraction
    // keeps floating-point error on a whole count from adding a frame.
    return int(std::ceil(seconds / eng::HeadlessRunner::kFrameSeconds - 1e-9));
}

eng::InputScriptPlayer scriptPlayer(eng::Engine& engine, eng::InputScript script,
                                    std::function<void(const std::string&, const std::optional<std::string>&)> injectNative) {
    eng::InputScriptPlayer player(std::move(script), [&engine](eng::Vec2 world) {
        // The camera is looked up for each world point, so a scene change during the script is
        // followed. The lambdas hold the engine by reference, and the player must not outlive it.
        const eng::Camera* camera = eng::Camera::main(engine);
        if (!camera) throw eng::InputScriptError("the script names a world point, but the scene has no camera");
        return camera->worldToScreen(world);
    });
    player.setLocateElement([&engine](std::string_view name) -> std::optional<eng::Vec2> {
        if (auto found = eng::findReachable(engine, name)) return found->centre;
        return std::nullopt;
    });
    if (injectNative) player.setInjectNative(std::move(injectNative));
    return player;
}

nlohmann::ordered_json runAutomation(eng::Engine& engine, AutomationOptions options) {
    const int limit = options.frameLimit();
    std::optional<eng::InputScriptPlayer> player;
    if (options.script) player.emplace(scriptPlayer(engine, std::move(*options.script), options.injectNative));
    std::optional<AutoplayBot> bot;
    if (options.autoplay) bot.emplace(engine, options.revive);

    // A level that failed to load has nothing to play: stop before its time limit.
    auto stopOnBrokenLevel = [&engine] {
        if (std::optional<std::string> broken = brokenLevelMessage(engine)) throw LevelLoadError(*broken);
    };
    stopOnBrokenLevel();
    ShotCounter shots;
    std::optional<std::string> scriptError;
    for (int frame = 0; frame < limit; ++frame) {
        const eng::Time& time = engine.time();
        if (player) {
            try {
                // Passes the number and time of the frame about to run, so its input is queued
                // before runFrame.
                player->queueDue(engine.input(), time.frameCount + 1, time.unscaledTime + eng::HeadlessRunner::kFrameSeconds);
            } catch (const eng::InputScriptError& e) {
                // The run stops where the script went wrong; the report still says where that was.
                scriptError = e.what();
                break;
            }
        }
        if (bot) bot->beforeFrame();
        engine.runFrame(eng::HeadlessRunner::kFrameSeconds);
        if (engine.quitRequested()) break; // the quit dialog's yes
        stopOnBrokenLevel();
        shots.observe(levelTurret(engine));
        // A script may go on past the end of the level (its result panel, the next scene).
        if (levelOutcome(engine) != LevelOutcome::Playing && (!player || player->finished())) break;
        // With a bot as well, the end of the script leaves the bot playing on to an outcome or the
        // limit.
        if (player && player->finished() && !bot) break;
    }
    // What waits for the disk gets its last try before the report says whether it landed.
    SaveKeeper::retry();
    RunFacts facts;
    facts.shots = shots.shots();
    facts.frames = engine.time().frameCount;
    facts.seconds = engine.time().unscaledTime;
    nlohmann::ordered_json report = levelReport(engine, facts);
    if (bot) report["bot"] = {{"taps", bot->taps()}, {"swaps", bot->swaps()}, {"props", bot->props()}};
    addScreensReport(engine, report);
    if (scriptError) report["scriptError"] = *scriptError;
    // The sdk key is present even without a journal, as an empty array, unlike bot and
    // scriptError, which appear only when they apply.
    report["sdk"] = options.sdkJournal ? options.sdkJournal() : nlohmann::ordered_json::array();
    return report;
}

} // namespace game

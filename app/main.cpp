// The `game` executable: reads the command line, opens the player's data, and
// runs the game in a window or headless.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/desktop_sdk_setup.h"
#include "app/headless_run.h"
#include "game/data/save_keeper.h"
#include "game/scenes/gallery_scene.h"
#include "game/scenes/level_scene.h"
#include "app/sandbox_scene.h"
#include "app/screenshot_run.h"
#include "app/window_report_dump.h"
#include "app/windowed_run.h"
#include "engine/assets/asset_error.h"
#include "engine/assets/asset_root.h"
#include "engine/assets/raster_cache.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sdl/mixer_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/device/crash_reports.h"
#include "engine/device/desktop_notification_backend.h"
#include "engine/device/kept_crash_reports.h"
#include "engine/device/local_notifications.h"
#include "engine/device/window.h"
#include "engine/store/player_files.h"
#include "game/automation/automation_run.h"
#include "game/automation/autoplay_bot.h"
#include "engine/core/headless_runner.h"
#include "engine/core/input_script.h"
#include "game/scenes/loading_scene.h"
#include "game/scenes/lobby_scene.h"
#include "game/scenes/realm_table.h"
#include "game/screens/level_infor_control.h"
#include "game/screens/level_select_control.h"
#include "game/scenes/start_scene.h"
#include "game/scenes/title_scene.h"
#include "game/shell/build_switches.h"
#include "game/shell/framework_init.h"
#include "game/shell/window_title.h"
#include "sdk/sdk_demo_scene.h"

namespace {

constexpr const char* kGameFolder = "marble-journey"; // data, cache and installed asset folders
constexpr const char* kGameName = "Marble Journey";

} // namespace

// Setup problems return 2 and a run that fails returns 1. Locals are destroyed in reverse order of
// declaration and the early returns rely on that, so the order of `crashes`, `engine`,
// `forgetReporter`, `save` and `endScenes` matters as much as the order of the calls.
int main(int argc, char** argv) {
    app::AppOptions options;
    CLI::App cli{"Marble Journey: roll, match and clear chains of marbles."};
    // Each option is bound by reference to the variable it fills, so those variables must stay
    // alive until the parse, and they hold their defaults before it.
    cli.add_flag("--headless", options.headless, "run without a window, on a fixed frame time");
    cli.add_option("--scene", options.scene, "scene to start in, e.g. \"Level 3\"");
    cli.add_option("--frames", options.frames, "frames to run (headless default 60, or 10 minutes of play with --script/--autoplay; windowed: until closed)");
    cli.add_option("--seed", options.seed, "seed of the game's random numbers");
    cli.add_option("--data-dir", options.dataDir, "folder of the player's data");
    cli.add_option("--assets", options.assetsDir,
                   "folder of the game's assets (default: beside the executable, its ../share/marble-journey "
                   "when installed, or $MJ_ASSETS)");
    bool showVersion = false;
    cli.add_flag("--version", showVersion, "print the game's name, version and asset folder, and stop");
    cli.add_flag("--reset-save", options.resetSave, "move a damaged save aside and start a new player");
    cli.add_option("--screenshot", options.screenshot,
                   "render frame --frames (default 1) offscreen and write it to this PNG file");
    cli.add_flag("--fullscreen", options.fullscreen, "start the window fullscreen (F11 toggles)");
    cli.add_option("--window", options.window,
                   "the window's size in pixels, e.g. 750x1334 (with --screenshot, the picture's)")
        ->type_name("WxH");
    cli.add_option("--seconds", options.seconds, "headless: simulated seconds to run at most (when --frames is not given)");
    cli.add_option("--script", options.script, "headless: play the touches and keys of this script file");
    std::string autoplayRevive; // empty: the bot's default, decline
    // The value is optional, so the string stays empty both for a bare `--autoplay` and when the
    // option is absent. Whether the bot plays is therefore read from the option's count after the
    // parse.
    cli.add_option("--autoplay", autoplayRevive,
                   "headless: the bot plays the level; it declines the revive offer unless given \"revive\"")
        ->expected(0, 1)
        ->type_name("[revive|decline]")
        ->check(CLI::IsMember({"revive", "decline"}));
    cli.add_option("--dump", options.dump,
                   "headless: write the level report (JSON) to this file, not stdout; in a window: rewrite it "
                   "there a few times a second, with the window's place and each button's centre");
    // ---- the build switches: `--switch NAME=VALUE`, listed with their desktop values ----
    std::vector<std::string> switches;
    // Only the raw NAME=VALUE texts are collected here; they are checked and applied after the
    // parse, so a bad name is reported there and not by CLI11.
    cli.add_option("--switch", switches,
                   "set a build switch, e.g. isShowGuide=true (repeatable; bools take true/false/1/0, timeScale 1 to " +
                       std::to_string(game::BuildSwitches::kMaxTimeScale) + ", startScene a scene name)")
        ->type_name("NAME=VALUE");
    cli.footer("Build switches and their desktop values:\n" + game::BuildSwitches::describe());
    // ----
    app::SdkCommandLine sdkLine; // ---- the desktop SDK's switches (installed below)
    app::addSdkOptions(cli, sdkLine);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help prints and ends well; any malformed option is a bad command line (2).
        return cli.exit(e) == 0 ? 0 : 2;
    }
    // An installed game reads the assets installed beside it, wherever the prefix is.
    std::string assetError;
    // The error is kept instead of ending the run at once, because `--version` prints it in place
    // of the asset folder. Other runs stop on it just below.
    try {
        eng::AssetRoot::global().locate(eng::AssetRootSearch::fromEnvironment(options.assetsDir, kGameFolder));
    } catch (const eng::AssetError& e) {
        assetError = e.what();
    }
    // Answered before the remaining options are checked and before the player's data is opened, so
    // it works even when the assets cannot be found.
    if (showVersion) {
        std::printf("%s %s\nassets: %s\n", kGameName, MJ_VERSION,
                    assetError.empty() ? eng::AssetRoot::global().folder().c_str() : assetError.c_str());
        return 0;
    }
    if (!assetError.empty()) {
        std::fprintf(stderr, "%s\n", assetError.c_str());
        return 2;
    }
    options.autoplay = cli.count("--autoplay") > 0;
    // A bare `--autoplay` and `--autoplay decline` both leave this false; only the word "revive"
    // sets it.
    options.autoplayRevive = autoplayRevive == "revive";
    const std::optional<sdk::SdkFaults> sdkFaults = app::parseSdkModes(sdkLine);
    if (!sdkFaults) return 2;
    // Switches are applied in the order given, and the first bad one ends the run. This has to
    // happen before the start scene is checked and opened, because `startScene` is itself a
    // switch.
    for (const std::string& assignment : switches) {
        try {
            game::BuildSwitches::apply(assignment);
        } catch (const std::invalid_argument& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 2;
        }
    }
    // Stays empty when no size was asked for, so that the screenshot and window options below keep
    // their own default sizes.
    std::optional<eng::WindowSize> windowSize;
    if (!options.window.empty()) {
        std::string error;
        windowSize = eng::WindowSize::parse(options.window, error);
        if (!windowSize) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        // `--headless` together with `--screenshot` is let through, because the offscreen picture
        // has a size of its own.
        if (options.headless && options.screenshot.empty()) {
            std::fprintf(stderr, "--window sizes a window or a screenshot: drop --headless or add --screenshot.\n");
            return 2;
        }
    }
    // This also covers `--screenshot`: a picture of a script or of the bot needs `--headless` too.
    // The screenshot branch is tested before the headless one further down, so the picture is
    // still taken.
    if (!options.headless && (!options.script.empty() || options.autoplay)) {
        std::fprintf(stderr, "--script and --autoplay run without a window: add --headless.\n");
        return 2;
    }

    // Opened only after the checks above, so an option they reject ends the run before the
    // player's folder is opened.
    const eng::DataFolder data = eng::openDataFolder(options.dataDir, kGameFolder);
    if (!data.error.empty()) {
        std::fprintf(stderr, "%s\n", data.error.c_str());
        return 2;
    }
    const std::filesystem::path& dataDir = data.path;
    // Declared before the engine so that it outlives it: the engine's KeptCrashReports is given
    // this object's address below.
    eng::CrashReports crashes(dataDir / "crashes");
    if (const std::string error = eng::installCrashReports(crashes); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    eng::Engine engine;
    if (const std::string error = eng::openLogFile(engine.log(), dataDir / "game.log"); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // Pictures rasterised on an earlier start are read back from the player's cache folder.
    eng::RasterCache::shared().setFolder(eng::RasterCache::defaultFolder(kGameFolder));
    // The cache is shared by the whole process while the lambda refers to a local engine, so the
    // reporter has to be removed before that engine is gone.
    eng::RasterCache::shared().setReporter([&engine](const std::string& line) { engine.log().warning(line); });
    // Being declared after `engine`, this guard is destroyed before it, on the early returns as
    // well as at the normal end.
    struct ForgetReporter {
        ~ForgetReporter() { eng::RasterCache::shared().setReporter(nullptr); }
    } forgetReporter;

    // ---- reminders and kept crash reports (before any scene: the reminder component
    // cancels the last run's timers as it is created) ----
    eng::KeptCrashReports::of(engine).use(&crashes);
    if (!options.headless && options.screenshot.empty()) {
        // A window has a player who can leave; headless runs keep the recording default.
        eng::DesktopNotificationOptions reminders;
        reminders.scheduleFile = dataDir / "reminders.json";
        eng::LocalNotifications::of(engine).setBackend(
            std::make_unique<eng::DesktopNotificationBackend>(reminders, engine.log()));
    }
    // ----
    // ---- the desktop SDK stands in for the phone's, before any scene (the game asks it
    // for pending purchases as it starts); windows and screenshots show its overlays ----
    sdk::DesktopSdk& desktopSdk =
        app::installDesktopSdk(engine, *sdkFaults, sdkLine, dataDir, !options.headless || !options.screenshot.empty());
    sdk::registerSdkDemoScene(engine.scenes());
    // ----
    const eng::SaveOpening save = eng::openSave(dataDir / "save.db", options.resetSave, engine.log());
    // The message is printed whether or not a store was opened; only a missing store ends the run.
    if (!save.message.empty()) std::fprintf(stderr, "%s\n", save.message.c_str());
    if (!save.store) return 2;
    // The engine gets a plain pointer while `save` keeps ownership, so `save` must stay alive as
    // long as scenes may use the store.
    engine.setStore(save.store.get());
    // ---- the app's end: every scene goes, newest first, then the start-up object (which
    // stores "logOutTime"), while the save is still open ----
    struct EndScenes {
        // Declared after `save`, so its destructor shuts the engine down before the store is
        // released. That also covers the returns below, such as an unknown scene name.
        eng::Engine& engine;
        ~EndScenes() { engine.shutdown(); }
    } endScenes{engine};
    // ----

    app::registerSandboxScene(engine.scenes());
    // The scene names must be registered before the checks below, since hasBuilder is what decides
    // whether a requested scene exists.
    game::registerGalleryScene(engine.scenes());
    game::registerLevelScenes(engine.scenes());
    game::LevelSelectControl::registerScene(engine.scenes());
    game::LevelInforControl::registerScene(engine.scenes());
    // ---- start-up: the first scene's keeper loads the tables and the player's state and
    // opens the tutorial or the start scene; a scene on the command line comes instead ----
    game::registerStartScene(engine.scenes());
    game::registerLoadingScene(engine.scenes());
    game::registerLobbyScene(engine.scenes());
    game::registerTitleScene(engine.scenes());
    if (!options.scene.empty() && !engine.scenes().hasBuilder(options.scene)) {
        std::fprintf(stderr, "There is no scene called \"%s\".\n", options.scene.c_str());
        return 2;
    }
    // Checked even when `--scene` names another scene, so a wrong `startScene` value is reported
    // and not left unnoticed.
    if (!engine.scenes().hasBuilder(game::FrameworkInit::startScene)) {
        std::fprintf(stderr, "There is no scene called \"%s\" (--switch startScene) in this build.\n",
                     game::FrameworkInit::startScene.c_str());
        return 2;
    }
    // A realm without its pictures would stop its chapter's levels one by one: say so now.
    if (const std::string error = game::RealmTable::checkArt(); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // Seeded before the first scene opens, so that random numbers drawn while it is being set up
    // follow `--seed` too.
    engine.random().seed(options.seed);
    if (!game::openStartScene(engine, options.scene)) {
        std::fprintf(stderr, "%s\n", game::FrameworkInit::startError.c_str());
        return 2;
    }
    // ----

    if (!options.screenshot.empty()) {
        app::ScreenshotOptions shot;
        shot.file = options.screenshot;
        // A frame count of 0 means that none was given, which here selects the first frame;
        // `--frames 30` keeps the thirtieth. In a headless run the same 0 leaves the length open
        // instead.
        shot.frame = options.frames > 0 ? options.frames : 1;
        shot.seed = options.seed;
        if (windowSize) {
            shot.width = windowSize->width;
            shot.height = windowSize->height;
        }
        // With the bot the picture shows a level in play; with a script, the screen it leads to.
        std::optional<game::AutoplayBot> bot;
        // The bot and the script are optional and independent: either, both or neither may drive
        // the frames. They are declared in this block so that they outlive the callback that
        // refers to them.
        if (options.autoplay) {
            bot.emplace(engine, options.autoplayRevive ? game::AutoplayBot::ReviveChoice::revive
                                                       : game::AutoplayBot::ReviveChoice::decline);
        }
        std::optional<eng::InputScriptPlayer> script;
        try {
            // The script is loaded before the offscreen run begins, so one that cannot be loaded
            // returns 1 without a picture being written.
            if (!options.script.empty()) {
                script.emplace(game::scriptPlayer(engine, eng::InputScript::load(options.script),
                                                  [&desktopSdk](const std::string& message,
                                                                const std::optional<std::string>& text) {
                                                      // Passes the script's native messages to the
                                                      // installed SDK, just as a headless run does. The
                                                      // reference stays usable because the engine's bridge
                                                      // owns the SDK.
                                                      desktopSdk.inject(message, text);
                                                  }));
            }
        } catch (const eng::InputScriptError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        // The captures are references to locals, which is sound because runScreenshot returns
        // before this block ends.
        shot.beforeFrame = [&engine, &bot, &script] {
            const eng::Time& time = engine.time();
            // The callback runs before the frame advances, so the script is asked for what is due
            // in the coming frame: with frameCount at 4 it queues the steps for frame 5, at a time
            // one fixed step ahead. Script input is queued before the bot acts.
            if (script) script->queueDue(engine.input(), time.frameCount + 1, time.unscaledTime + eng::HeadlessRunner::kFrameSeconds);
            if (bot) bot->beforeFrame();
        };
        return app::runScreenshot(engine, shot); // a script that stops is reported there
    }
    if (!options.headless) {
        // The window plays through the sound card; a machine without one still plays, silently.
        try {
            eng::AudioSystem::of(engine).setBackend(std::make_unique<eng::MixerAudioBackend>());
        } catch (const std::exception& e) {
            engine.log().warning(std::string("no sound: ") + e.what());
        }
        app::WindowedRunOptions windowed;
        windowed.title = game::WindowTitle::forScene(options.scene);
        // The lambda holds the WindowTitle through a shared pointer, so the same object answers
        // each call and copies of the callback share it.
        windowed.retitle = [title = std::make_shared<game::WindowTitle>()] { return title->update(); };
        // Declared outside the `if` because the callback keeps a reference to it, and runWindowed
        // calls that callback after the `if` has ended.
        std::optional<app::WindowReportDump> dump;
        if (!options.dump.empty()) {
            dump.emplace(engine, options.dump);
            windowed.afterFrame = [&dump](const eng::Window& window, const eng::ScreenLayout& layout) {
                return dump->afterFrame(window, layout);
            };
        }
        windowed.fullscreen = options.fullscreen;
        windowed.frames = options.frames;
        if (windowSize) {
            windowed.width = windowSize->width;
            windowed.height = windowSize->height;
        }
        const int result = app::runWindowed(engine, windowed);
        // A failed retry replaces the window's own exit code with 1, so a run that otherwise ended
        // well still reports progress that was not stored. It comes before `endScenes` shuts the
        // engine down.
        if (!game::SaveKeeper::retry()) {
            std::fprintf(stderr, "Your progress could not be saved: %s\n", game::SaveKeeper::lastReason().c_str());
            return 1;
        }
        return result;
    }
    // Reached only with `--headless` and no `--screenshot`. The window size needs no passing on,
    // since that combination with `--window` was refused earlier.
    return app::runHeadless(engine, options);
}

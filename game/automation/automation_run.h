// A headless run of the loaded scene for tests, bots and replays: fixed 1/60 s frames,
// touches, clicks and SDK answers from a script and/or the autoplay bot, until the level
// is won or lost, the script has run out, the game asks to quit, or the frame limit;
// then the report of the level and the screens around it.
//
//   AutomationOptions options;
//   options.autoplay = true;
//   nlohmann::ordered_json report = runAutomation(engine, options);
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/input_script.h"
#include "engine/core/input_script_player.h"
#include "game/automation/autoplay_bot.h"

namespace game {

// The level of the run could not be loaded; the message is one line naming the scene,
// the map file and what is wrong.
class LevelLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AutomationOptions {
    static constexpr int kDefaultFrames = 60;                // a plain look at a scene
    static constexpr double kDefaultPlaySeconds = 10 * 60.0; // a script or the bot, unless told

    std::optional<eng::InputScript> script;
    bool autoplay = false;
    AutoplayBot::ReviveChoice revive = AutoplayBot::ReviveChoice::decline; // the bot's answer to the revive offer
    int maxFrames = 0;       // 0: from maxSeconds, else the defaults above
    double maxSeconds = 0.0;
    // The native SDK of the run: takes the script's `sdk` steps, and gives its journal
    // lines of this run for the report's "sdk". Either may be empty.
    std::function<void(const std::string& method, const std::optional<std::string>& text)> injectNative;
    std::function<nlohmann::ordered_json()> sdkJournal;

    int frameLimit() const;
};

// Plays `script` into the engine's input as a player would: world points through the
// main camera, clicks at the centre of the named element a touch can reach, `sdk` steps
// through `injectNative` (may be empty).
eng::InputScriptPlayer scriptPlayer(eng::Engine& engine, eng::InputScript script,
                                    std::function<void(const std::string&, const std::optional<std::string>&)> injectNative);

// Throws LevelLoadError at once when the loaded level, or one the run comes to, could not
// be built from its map.
// A script step that cannot be played (a world point and no camera to place it with, a
// click on an element no touch can reach, an SDK answer without an SDK) stops the run
// there; the report then carries "scriptError" with the script's file, line and why.
nlohmann::ordered_json runAutomation(eng::Engine& engine, AutomationOptions options);

} // namespace game

// The game's command line, shared by the window and the headless runs.
#pragma once

#include <cstdint>
#include <string>

namespace app {

struct AppOptions {
    bool headless = false;
    std::string scene;        // start here instead of the game's start scene
    int frames = 0;           // headless: frames to run (0: until the scene ends it)
    double seconds = 0.0;     // headless: simulated seconds to run at most (when frames is 0)
    uint64_t seed = 1;
    std::string dataDir;      // player data; default $XDG_DATA_HOME/marble-journey
    std::string assetsDir;    // override the asset root
    bool resetSave = false;   // move a damaged save aside and start a fresh player
    std::string screenshot;   // render frame `frames` (default 1) offscreen and write it here as PNG
    bool fullscreen = false;  // start the window fullscreen (F11 toggles)
    std::string window;       // the window's size in pixels, "WIDTHxHEIGHT" (with --screenshot, the picture's)
    std::string script;       // headless: touches and keys to play (see README, Options)
    bool autoplay = false;    // headless: the bot plays the level
    bool autoplayRevive = false; // the bot takes the revive offer by video (`--autoplay revive`)
    std::string dump;         // the level report's file: headless, at the end; in a window, rewritten as it plays
};

} // namespace app

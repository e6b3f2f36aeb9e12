// FrameworkInit's build switches by name, for the command line: `--switch NAME=VALUE`
// sets one before start-up, and the help lists each with the value it has now (before
// any is set, the desktop build's).
//
//   BuildSwitches::apply("isShowGuide=true");   // throws std::invalid_argument naming the problem
#pragma once

#include <string>
#include <string_view>

namespace game {

class BuildSwitches {
public:
    static constexpr int kMaxTimeScale = 20; // beyond this a frame is mostly physics steps

    // "NAME=VALUE": a bool takes true, false, 1 or 0; timeScale a whole number from 1 to
    // kMaxTimeScale; startScene a scene name. Anything else throws std::invalid_argument
    // whose message names the switch or the value.
    static void apply(std::string_view assignment);
    // One line per switch: NAME=VALUE with its current value.
    static std::string describe();
};

} // namespace game

// Hears every message of the engine's log and, when switched on, ends the app as soon
// as an error, a failed assertion or an exception is logged, so testers never play on
// in a broken state. The shipped build places it switched off.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/device/log.h"

namespace game {

class ExceptionHandler : public eng::Component {
public:
    bool IsHandler = false;          // the listener is installed when created
    bool IsQuitWhenException = true; // end the app on an error
    std::string LogPath;             // carried, not used
    std::string BugExePath;          // carried, not used
    std::string logType;             // kind of the last message heard: "Error", "Warning", ...

    void onCreated() override;
    void onDestroyed() override;

    void Handler(std::string_view logString, std::string_view stackTrace, eng::LogLevel type);

    bool listening() const { return listener_ != 0; }

private:
    int listener_ = 0;
};

} // namespace game

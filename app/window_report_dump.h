// The windowed run's report for tools that drive the window from outside (--dump FILE):
// the headless run's report, plus where the window sits on the desktop and each reachable
// button's centre in it, rewritten whole a few times a second (a temporary file renamed).
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/device/window.h"
#include "engine/render/screen_layout.h"
#include "game/automation/shot_counter.h"

namespace app {

class WindowReportDump {
public:
    static constexpr double kPeriodSeconds = 0.2; // real seconds between two writes

    WindowReportDump(eng::Engine& engine, std::filesystem::path file);

    // After every frame: counts the shots, and writes once the period has passed. False
    // when the first write fails (said on stderr); a later failure is logged once and the
    // next period tries again.
    bool afterFrame(const eng::Window& window, const eng::ScreenLayout& layout);
    // Writes now; false with `error` naming the file and the cause.
    bool write(const eng::Window& window, const eng::ScreenLayout& layout, std::string& error);

private:
    eng::Engine& engine_;
    std::filesystem::path file_;
    std::filesystem::path temporary_;
    game::ShotCounter shots_;
    double lastWrite_ = 0.0;
    int writes_ = 0;
    bool warned_ = false;
};

} // namespace app

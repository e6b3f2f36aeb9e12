/*
 * Turns the running level into a JSON report that lands on disk in one step. Each frame feeds the
 * shot counter first; then, if a write is due, the engine's facts, the screens, the window's place
 * and the SDK journal are gathered into one object, dumped to a temporary file and renamed over
 * the target. The count of successful writes decides how a failure is treated: fatal before the
 * first one, tolerated after it.
 */
#include "app/window_report_dump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/device/native_bridge.h"
#include "game/automation/level_report.h"
#include "game/automation/screens_report.h"
#include "sdk/desktop_sdk.h"

namespace app {

// temporary_ is built from file_, so file_ must stay declared first. Both share a directory, which
// keeps the rename within one.
WindowReportDump::WindowReportDump(eng::Engine& engine, std::filesystem::path file)
    : engine_(engine), file_(std::move(file)), temporary_(file_.string() + ".tmp") {}

bool WindowReportDump::afterFrame(const eng::Window& window, const eng::ScreenLayout& layout) {
    // Runs before the period check, so frames that write nothing still count their shots.
    shots_.observe(game::levelTurret(engine_));
    const double now = engine_.time().unscaledTime;
    // With no write yet the period is skipped: the first frame writes at once. After a write at
    // 10.0 s, a frame at 10.1 s returns here.
    if (writes_ > 0 && now - lastWrite_ < kPeriodSeconds) return true;
    // Set before the attempt, so a failed write also waits a full period.
    lastWrite_ = now;
    std::string error;
    if (write(window, layout, error)) return true;
    if (writes_ == 0) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    // warned_ is never cleared, so a later success does not re-arm the warning.
    if (!warned_) engine_.log().warning(error);
    warned_ = true;
    return true;
}

bool WindowReportDump::write(const eng::Window& window, const eng::ScreenLayout& layout, std::string& error) {
    game::RunFacts facts;
    facts.shots = shots_.shots();
    facts.frames = engine_.time().frameCount;
    facts.seconds = engine_.time().unscaledTime;
    nlohmann::ordered_json report = game::levelReport(engine_, facts);
    game::addScreensReport(engine_, report, [&](eng::Vec2 screen) { return window.toWindow(screen, layout); });
    const eng::Rect place = window.desktopRect();
    report["window"] = {{"x", int(place.x)}, {"y", int(place.y)}, {"width", int(place.width)}, {"height", int(place.height)}};
    // Null when another backend is installed; the report then carries an empty array.
    auto* desktop = dynamic_cast<sdk::DesktopSdk*>(eng::NativeBridge::of(engine_).backend());
    report["sdk"] = desktop ? desktop->journalLines() : nlohmann::ordered_json::array();

    // A reader sees the last whole report or the new one, never half of one.
    {
        // Cleared so that an older error is not reported as the cause; if it stays 0, the message
        // falls back to plain words.
        errno = 0;
        std::ofstream out(temporary_, std::ios::binary | std::ios::trunc);
        out << report.dump(2) << '\n';
        // Closing flushes the buffer, so a full disk shows up in the check below, before the
        // rename.
        out.close();
        if (!out) {
            const int cause = errno;
            error = file_.string() + ": cannot write the window's report (" +
                    (cause ? std::strerror(cause) : "the write failed") + " at " + temporary_.string() + ")";
            std::error_code ignored;
            std::filesystem::remove(temporary_, ignored);
            return false;
        }
    }
    std::error_code renamed;
    std::filesystem::rename(temporary_, file_, renamed);
    if (renamed) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        error = file_.string() + ": cannot write the window's report (" + renamed.message() + ")";
        return false;
    }
    ++writes_;
    return true;
}

} // namespace app

#include "game/shell/crashes.h"

#include <stdexcept>
#include <string>

#include "engine/core/debug_draw.h"
#include "engine/core/engine.h"
#include "engine/device/kept_crash_reports.h"

namespace game {

void Crashes::onDebugDraw(eng::DebugDraw& draw) {
    draw.text(kHeading, "Crash reports:", eng::kWhite);
    const eng::CrashReports* reports = eng::KeptCrashReports::of(engine()).reports();
    if (!reports) return;
    const auto kept = reports->list();
    for (size_t i = 0; i < kept.size(); ++i) {
        const int row = static_cast<int>(i);
        // The label sits level with the buttons' text.
        const eng::Vec2 label{kHeading.x, kFirstRowTop + kRowHeight * float(row) + 6.f};
        draw.text(label, "Crash: " + kept[i].time.toText(), eng::kWhite);
        const bool logIt = draw.button(logButton(row), kButtonSize, "Log");
        const bool removeIt = draw.button(removeButton(row), kButtonSize, "Remove");
        // A report another run is removing or cannot read is named in the log, not fatal.
        try {
            if (logIt) {
                if (auto text = reports->read(kept[i].id)) engine().log().info(*text);
            }
            if (removeIt) reports->remove(kept[i].id);
        } catch (const std::runtime_error& e) {
            engine().log().warning(e.what());
        }
    }
}

} // namespace game

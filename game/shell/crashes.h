// For testers: a plain list, on the debug display, of the crash reports kept from
// earlier runs; each row shows the report's time, writes it to the log or removes it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class Crashes : public eng::Component {
public:
    // Layout in screen pixels from the top-left corner: the heading, then one row per report.
    static constexpr eng::Vec2 kHeading{12.f, 12.f};
    static constexpr float kFirstRowTop = 44.f;
    static constexpr float kRowHeight = 36.f;
    static constexpr eng::Vec2 kButtonSize{84.f, 28.f};
    static constexpr float kLogLeft = 330.f;
    static constexpr float kRemoveLeft = 424.f;

    // Where row `row`'s buttons are (their top-left corners).
    static constexpr eng::Vec2 logButton(int row) { return {kLogLeft, kFirstRowTop + kRowHeight * float(row)}; }
    static constexpr eng::Vec2 removeButton(int row) {
        return {kRemoveLeft, kFirstRowTop + kRowHeight * float(row)};
    }

    void onDebugDraw(eng::DebugDraw& draw) override;
};

} // namespace game

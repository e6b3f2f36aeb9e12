// Immediate-mode debug display: components draw into it from onDebugDraw when
// the debug overlay is on, above the world and the interface. The renderer provides
// the real implementation; a button answers the first touch of the frame it is drawn in.
//
//   if (draw.button({10, 40}, {80, 28}, "Remove")) reports.remove(id);
#pragma once

#include <string_view>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace eng {

class DebugDraw {
public:
    virtual ~DebugDraw() = default;
    virtual void line(Vec2 from, Vec2 to, Color color) = 0;
    virtual void circle(Vec2 centre, float radius, Color color) = 0;
    // Screen-space text in pixels from the top-left corner.
    virtual void text(Vec2 screenPosition, std::string_view text, Color color) = 0;
    // A labelled rectangle in screen pixels from the top-left corner; true on the frame
    // the first touch begins inside it.
    virtual bool button(Vec2 topLeft, Vec2 size, std::string_view label) = 0;
};

} // namespace eng

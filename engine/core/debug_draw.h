// Immediate-mode debug display: components draw into it from onDebugDraw when
// the debug overlay is on. The renderer provides the real implementation.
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
};

} // namespace eng

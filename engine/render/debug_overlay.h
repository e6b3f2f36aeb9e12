// The debug display drawn into a frame's list: lines and circles in world units
// through a camera, texts in screen pixels from the top-left corner.
#pragma once

#include "engine/core/debug_draw.h"
#include "engine/render/draw_list.h"

namespace eng {

class Camera;
class TextPainter;

class DebugOverlay : public DebugDraw {
public:
    DebugOverlay(DrawList& list, const Camera* camera, TextPainter& text, Vec2 screenSize)
        : list_(list), camera_(camera), text_(text), screenSize_(screenSize) {}

    void line(Vec2 from, Vec2 to, Color color) override;
    void circle(Vec2 centre, float radius, Color color) override;
    void text(Vec2 screenPosition, std::string_view text, Color color) override;

    static constexpr float kLineWidth = 2.f;
    static constexpr float kTextSize = 16.f;

private:
    DrawList& list_;
    const Camera* camera_;
    TextPainter& text_;
    Vec2 screenSize_;
};

} // namespace eng

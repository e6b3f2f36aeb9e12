// The debug display drawn into a frame's list: lines and circles in world units
// through a camera, texts and buttons in screen pixels from the top-left corner.
// Buttons read the first touch of the frame from `input` (null: nothing is pressed).
#pragma once

#include "engine/core/debug_draw.h"
#include "engine/render/draw_list.h"

namespace eng {

class Camera;
class Input;
class TextPainter;

class DebugOverlay : public DebugDraw {
public:
    DebugOverlay(DrawList& list, const Camera* camera, TextPainter& text, Vec2 screenSize,
                 const Input* input = nullptr)
        : list_(list), camera_(camera), text_(text), screenSize_(screenSize), input_(input) {}

    void line(Vec2 from, Vec2 to, Color color) override;
    void circle(Vec2 centre, float radius, Color color) override;
    void text(Vec2 screenPosition, std::string_view text, Color color) override;
    bool button(Vec2 topLeft, Vec2 size, std::string_view label) override;

    static constexpr float kLineWidth = 2.f;
    static constexpr float kTextSize = 16.f;
    static constexpr Color kButtonFill{0.15f, 0.15f, 0.18f, 0.85f};
    static constexpr Color kButtonEdge{0.85f, 0.85f, 0.9f, 1.f};

private:
    DrawList& list_;
    const Camera* camera_;
    TextPainter& text_;
    Vec2 screenSize_;
    const Input* input_;
};

} // namespace eng

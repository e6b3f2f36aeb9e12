/*
 * Draws debug shapes, texts and buttons straight into the list it was given. Lines and circles
 * pass through the camera and are skipped without one, while their line width stays in pixels.
 * Texts and buttons need no camera; their y is flipped, as the list counts from the bottom.
 */
#include "engine/render/debug_overlay.h"

#include "engine/core/input.h"
#include "engine/render/camera.h"
#include "engine/render/text_painter.h"

namespace eng {

void DebugOverlay::line(Vec2 from, Vec2 to, Color color) {
    if (!camera_) return;
    list_.line(camera_->worldToScreen(from), camera_->worldToScreen(to), kLineWidth, color);
}

void DebugOverlay::circle(Vec2 centre, float radius, Color color) {
    if (!camera_) return;
    list_.strokeCircle(camera_->worldToScreen(centre), radius * camera_->pixelsPerUnit(), kLineWidth, color);
}

void DebugOverlay::text(Vec2 screenPosition, std::string_view content, Color color) {
    TextStyle style;
    style.size = kTextSize;
    style.color = color;
    style.outlineWidth = 1.f;
    style.align = TextAlign::Left;
    style.verticalAlign = TextVerticalAlign::Top;
    // Given from the top-left corner; the list counts from the bottom-left.
    Rect box{screenPosition.x, 0.f, screenSize_.x - screenPosition.x, screenSize_.y - screenPosition.y};
    // The box's top edge is where the text starts: at y = 20 on a 1334 pixel high screen the box
    // is 1314 high.
    text_.drawInBox(list_, content, style, box);
}

bool DebugOverlay::button(Vec2 topLeft, Vec2 size, std::string_view label) {
    const Rect box{topLeft.x, screenSize_.y - topLeft.y - size.y, size.x, size.y};
    list_.fillRect(box, kButtonFill);
    list_.line({box.x, box.y}, {box.xMax(), box.y}, 1.f, kButtonEdge);
    list_.line({box.xMax(), box.y}, {box.xMax(), box.yMax()}, 1.f, kButtonEdge);
    list_.line({box.xMax(), box.yMax()}, {box.x, box.yMax()}, 1.f, kButtonEdge);
    list_.line({box.x, box.yMax()}, {box.x, box.y}, 1.f, kButtonEdge);
    TextStyle style;
    style.size = kTextSize;
    style.color = kWhite;
    style.align = TextAlign::Centre;
    style.verticalAlign = TextVerticalAlign::Middle;
    text_.drawInBox(list_, label, style, box);
    // True just in the frame the touch begins, so holding a finger down does not repeat the press.
    return input_ && input_->touchBegan() && box.contains(input_->touchPosition());
}

} // namespace eng

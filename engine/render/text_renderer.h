// A text in the world (floating scores): drawn at its object, rotated and scaled
// with it, in world units of line height, with an outline colour.
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/render/text_style.h"
#include "engine/render/world_renderer.h"

namespace eng {

class TextRenderer : public WorldRenderer {
public:
    using ReusedAs = TextRenderer;
    // Lines are laid out at this many pixels per world unit and scaled as a whole, so a
    // wrapped text breaks the same at every zoom and window size.
    static constexpr float kLayoutPixelsPerUnit = 100.f;

    std::string text;
    float fontSize = 0.5f;     // world units from line to line
    Color color = kWhite;
    Color outlineColor = kBlack;
    float outlineWidth = 0.f;  // world units; 0 draws none
    bool bold = false;
    TextAlign align = TextAlign::Centre;
    float wrapWidth = 0.f;     // world units; 0: lines break only at '\n'
    Vec2 pivot{0.5f, 0.5f};    // of the text block, 0..1 from the bottom-left

    TextRenderer() = default;
    explicit TextRenderer(std::string t) : text(std::move(t)) {}
    TextRenderer(const TextRenderer&) = default;

    void drawWorld(WorldDrawContext& context) override;
    // The style used at `pixelsPerUnit` screen pixels per world unit.
    TextStyle styleAt(float pixelsPerUnit) const;
};

} // namespace eng

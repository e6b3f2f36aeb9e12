// An interface text: UTF-8 with '\n' breaks, wrapped to its rectangle's width, aligned in
// the rectangle (left/centre/right x top/middle/bottom), with an outline, and optionally
// shrunk until it fits (best fit). Sizes are reference units: lines and best fit are worked
// out there and the block is scaled as a whole, painted at the canvas's scale so it stays
// sharp, so no window size changes where a line breaks.
//
//   Text* title = RectLayout::create(*panel, "Title")->object().addComponent<Text>("Level 12");
//   title->fontSize = 56; title->bold = true; title->outlineWidth = 3;
#pragma once

#include <string>

#include "engine/render/text_style.h"
#include "engine/ui/graphic.h"

namespace eng {

class Text final : public Graphic {
public:
    std::string text;
    float fontSize = 32.f;
    Color outlineColor = kBlack;
    float outlineWidth = 0.f; // 0 draws none
    bool bold = false;
    TextAlign align = TextAlign::Centre;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    bool wrap = true;          // break lines at the rectangle's width
    float lineSpacing = 1.f;
    bool bestFit = false;      // shrink (down to minFontSize) until it fits the rectangle
    float minFontSize = 10.f;

    Text() = default;
    explicit Text(std::string t, float size = 32.f, Color c = kWhite) : text(std::move(t)), fontSize(size) { color = c; }
    Text(const Text&) = default;

    // The size it is drawn at in reference units: fontSize, or what best fit chose for the
    // rectangle (the same on every screen).
    float shownFontSize(TextPainter& painter, Vec2 rectSize);
    // The block's size in reference units at fontSize (no best fit), wrapped at `wrapWidth`
    // reference units when above 0.
    Vec2 preferredSize(float wrapWidth = 0.f);
    // The painter's style for this text drawn at `canvasScale`.
    TextStyle styleAt(float canvasScale, float fontSizeShown, float wrapWidth) const;

    void drawUi(UiDrawContext& context) override;
    const void* batchKey() const override { return this; } // every text is its own texture

private:
    // What best fit last chose, and for what.
    struct Fit {
        std::string text;
        float fontSize = 0.f, minFontSize = 0.f, outlineWidth = 0.f, lineSpacing = 0.f;
        Vec2 rectSize;
        bool bold = false, wrap = false;
        float chosen = 0.f;
    };
    bool fitMatches(Vec2 rectSize) const;
    // The fill colour as drawn, before the groups' alpha.
    Color shownColor() const;
    Fit fit_;
};

} // namespace eng

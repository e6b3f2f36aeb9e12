#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/text_painter.h"

namespace eng {

TextStyle Text::styleAt(float canvasScale, float fontSizeShown, float wrapWidth) const {
    TextStyle style;
    style.size = fontSizeShown * canvasScale;
    style.color = shownColor();
    style.outlineColor = drawsGrey() ? greyOf(outlineColor) : outlineColor;
    style.outlineWidth = outlineWidth * canvasScale;
    style.bold = bold;
    style.align = align;
    style.verticalAlign = verticalAlign;
    style.wrapWidth = wrapWidth > 0.f ? wrapWidth * canvasScale : 0.f;
    style.lineSpacing = lineSpacing;
    style.layoutScale = canvasScale; // laid out in reference units, so no screen moves a break
    return style;
}

Color Text::shownColor() const {
    Color c = lookOf(color);
    return drawsGrey() ? greyOf(c) : c;
}

bool Text::fitMatches(Vec2 rectSize) const {
    return fit_.chosen > 0.f && fit_.text == text && fit_.fontSize == fontSize && fit_.minFontSize == minFontSize &&
           fit_.outlineWidth == outlineWidth && fit_.lineSpacing == lineSpacing && fit_.rectSize == rectSize &&
           fit_.bold == bold && fit_.wrap == wrap;
}

float Text::shownFontSize(TextPainter& painter, Vec2 rectSize) {
    if (!bestFit || text.empty()) return fontSize;
    if (fitMatches(rectSize)) return fit_.chosen;
    const float wrapWidth = wrap ? rectSize.x : 0.f;
    // Chosen in reference units, so every screen shows the same size and the same lines;
    // half a unit of slack: sizes are whole units.
    auto fits = [&](float size) {
        const TextMetrics m = painter.measure(text, styleAt(1.f, size, wrapWidth));
        return m.width <= rectSize.x + 0.5f && m.height <= rectSize.y + 0.5f;
    };
    float chosen = fontSize;
    if (!fits(fontSize)) {
        // The largest whole size that fits, or the smallest allowed when none does.
        int lo = std::max(1, int(std::ceil(minFontSize)));
        int hi = int(std::ceil(fontSize)) - 1;
        chosen = float(std::min(lo, std::max(hi, 1)));
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (fits(float(mid))) {
                chosen = float(mid);
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    fit_ = {text, fontSize, minFontSize, outlineWidth, lineSpacing, rectSize, bold, wrap, chosen};
    return chosen;
}

Vec2 Text::preferredSize(float wrapWidth) {
    const TextMetrics m = TextPainter::shared().measure(text, styleAt(1.f, fontSize, wrapWidth));
    return {m.width, m.height};
}

void Text::drawUi(UiDrawContext& ctx) {
    if (text.empty()) return;
    const float s = ctx.canvasScale;
    const Rect r = ctx.rect;
    TextStyle style = styleAt(s, shownFontSize(ctx.text, r.size()), wrap ? r.width : 0.f);
    style.color = ctx.tint(style.color);
    if (style.color.a <= 0.f) return;

    // The block's pivot sits on the matching point of the rectangle.
    const float px = align == TextAlign::Left ? 0.f : align == TextAlign::Right ? 1.f : 0.5f;
    const float py = verticalAlign == TextVerticalAlign::Bottom ? 0.f
                     : verticalAlign == TextVerticalAlign::Top  ? 1.f
                                                                : 0.5f;
    const Vec2 pivot{px, py};
    const Vec2 origin{r.x + px * r.width, r.y + py * r.height};
    // Text pixels to element units, then to the screen.
    const Affine2 placement = ctx.toScreen * Affine2{1.f / s, 0.f, 0.f, 1.f / s, origin.x, origin.y};
    ctx.text.drawPlaced(ctx.list, text, style, placement, pivot);
}

} // namespace eng

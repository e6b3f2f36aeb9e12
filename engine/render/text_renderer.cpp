#include "engine/render/text_renderer.h"

#include "engine/core/object.h"
#include "engine/render/text_painter.h"

namespace eng {

TextStyle TextRenderer::styleAt(float pixelsPerUnit) const {
    TextStyle style;
    style.size = fontSize * pixelsPerUnit;
    style.color = color;
    style.outlineColor = outlineColor;
    style.outlineWidth = outlineWidth * pixelsPerUnit;
    style.bold = bold;
    style.align = align;
    style.wrapWidth = wrapWidth * pixelsPerUnit;
    style.layoutScale = pixelsPerUnit / kLayoutPixelsPerUnit;
    return style;
}

void TextRenderer::drawWorld(WorldDrawContext& context) {
    if (text.empty() || color.a <= 0.f) return;
    // The text is rasterised at its size on screen; the placement maps its pixels back
    // through world units so it turns and scales with the object.
    float ppu = context.pixelsPerUnit;
    Affine2 pixelsToWorld{1.f / ppu, 0.f, 0.f, 1.f / ppu, 0.f, 0.f};
    Affine2 placement = context.worldToScreen * object().localToWorldMatrix() * pixelsToWorld;
    context.text.drawPlaced(context.list, text, styleAt(ppu), placement, pivot);
}

} // namespace eng

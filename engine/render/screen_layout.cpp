/*
 * Places the screen in the output in whole pixels, with sides of at least 1 even for an empty
 * output.
 */
#include "engine/render/screen_layout.h"

#include <algorithm>
#include <cmath>

namespace eng {

ScreenLayout ScreenLayout::letterbox(int outputWidth, int outputHeight, float aspect) {
    ScreenLayout layout;
    layout.outputWidth = std::max(outputWidth, 1);
    layout.outputHeight = std::max(outputHeight, 1);
    float w = float(layout.outputWidth), h = float(layout.outputHeight);
    float width = std::round(h * aspect);
    float height = h;
    // Too narrow for full height: 400 by 800 at 9:16 wants 450, so the width is 400 and the height
    // 711.
    if (width > w) {
        width = w;
        height = std::round(w / aspect);
    }
    // At 454 by 800 the spare 4 is under 4.54, so the width snaps to 454; at 460 the bars stay.
    if (w - width < w * kSnapShare) width = w;
    if (h - height < h * kSnapShare) height = h;
    width = std::max(width, 1.f);
    height = std::max(height, 1.f);
    layout.viewport = {std::floor((w - width) * 0.5f), std::floor((h - height) * 0.5f), width, height};
    return layout;
}

ScreenLayout ScreenLayout::fill(int outputWidth, int outputHeight) {
    ScreenLayout layout;
    layout.outputWidth = std::max(outputWidth, 1);
    layout.outputHeight = std::max(outputHeight, 1);
    layout.viewport = {0.f, 0.f, float(layout.outputWidth), float(layout.outputHeight)};
    return layout;
}

} // namespace eng

// Where the game's screen sits in the window: the largest area of the design aspect
// (9:16 portrait) centred in the window's drawable pixels, bars around it (none when
// they would be hairlines: the screen then takes the whole window). Everything
// the game sees (touches, cameras, canvases, the draw list) is in screen pixels with
// the origin at the screen's bottom-left; only the window and the backends see output
// pixels (origin top-left of the whole drawable area).
#pragma once

#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace eng {

struct ScreenLayout {
    static constexpr float kPortraitAspect = 9.f / 16.f;
    // Spare below this share of a side goes to the screen rather than to bars: a bar of
    // a pixel or two reads as a gap at the window's edge (and stays bright under a
    // panel's dimming), while a screen this much off the design's shape looks the same.
    static constexpr float kSnapShare = 0.01f;
    // The widest screen a window can then give: art meant to reach every edge covers it.
    static constexpr float kWidestAspect = kPortraitAspect / (1.f - kSnapShare);

    int outputWidth = 450;
    int outputHeight = 800;
    // The game screen inside the output: whole pixels, origin top-left of the output.
    Rect viewport{0.f, 0.f, 450.f, 800.f};

    static ScreenLayout letterbox(int outputWidth, int outputHeight, float aspect = kPortraitAspect);
    // The whole output as the screen (no bars): offscreen renders at an exact size.
    static ScreenLayout fill(int outputWidth, int outputHeight);

    Vec2 screenSize() const { return {viewport.width, viewport.height}; }
    // Output pixels (top-left origin) to screen pixels (bottom-left origin), and back.
    Vec2 outputToScreen(Vec2 output) const { return {output.x - viewport.x, viewport.y + viewport.height - output.y}; }
    Vec2 screenToOutput(Vec2 screen) const { return {screen.x + viewport.x, viewport.y + viewport.height - screen.y}; }
    bool insideScreen(Vec2 output) const {
        return output.x >= viewport.x && output.x < viewport.xMax() && output.y >= viewport.y &&
               output.y < viewport.yMax();
    }
};

} // namespace eng

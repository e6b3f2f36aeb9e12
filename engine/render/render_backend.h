// What draws a finished frame: the SDL backend (a window or an offscreen framebuffer)
// or the null backend (keeps the list for tests). The draw list is in screen pixels;
// the backend places the screen in its output by `frame.layout`.
#pragma once

#include "engine/core/color.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen_layout.h"

namespace eng {

struct FrameSetup {
    ScreenLayout layout;
    Color bars = kBlack;         // around the screen
    Color background = kBlack;   // the screen before anything is drawn
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Drawable size of the output in pixels.
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;
    // Draws the frame and shows it.
    virtual void render(const DrawList& list, const FrameSetup& frame) = 0;
};

} // namespace eng

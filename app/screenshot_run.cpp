/*
 * Steps a scene through a headless runner into an offscreen window and saves the last frame as a
 * picture. Failures thrown on the way, including those from the per-frame callback, end in exit
 * code 1.
 */
#include "app/screenshot_run.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/core/headless_runner.h"
#include "engine/device/window.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl/sdl_backend.h"

namespace app {

int runScreenshot(eng::Engine& engine, const ScreenshotOptions& options) {
    try {
        eng::WindowOptions windowOptions;
        windowOptions.offscreen = true;
        windowOptions.width = options.width;
        windowOptions.height = options.height;
        eng::Window window(windowOptions);
        eng::SdlBackend backend(window.sdl(), true);
        eng::Renderer renderer(engine, backend);
        eng::HeadlessRunner runner(engine, options.seed);
        const int frames = std::max(options.frame, 1);
        for (int i = 0; i < frames; ++i) {
            if (options.beforeFrame) options.beforeFrame();
            // The capture must be requested before the frame it should catch is run: for frame 3
            // that is at i = 2. Raising the count to at least 1 ensures that this request is
            // reached.
            if (i == frames - 1) backend.captureNextFrame();
            runner.runFrames(1);
        }
        backend.saveCapture(options.file);
        std::printf("wrote frame %d (%dx%d) to %s\n", frames, backend.outputWidth(), backend.outputHeight(),
                    options.file.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

} // namespace app

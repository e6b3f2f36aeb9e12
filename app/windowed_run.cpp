#include "app/windowed_run.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/device/screen_sleep.h"
#include "engine/device/window.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl/sdl_backend.h"

namespace app {

int runWindowed(eng::Engine& engine, const WindowedRunOptions& options) {
    try {
        eng::WindowOptions windowOptions;
        windowOptions.title = options.title;
        windowOptions.fullscreen = options.fullscreen;
        if (options.width > 0 && options.height > 0) {
            windowOptions.width = options.width;
            windowOptions.height = options.height;
            windowOptions.fitDisplay = false;
        }
        // SDL's software renderer on a plain memory framebuffer: a GL renderer on a
        // machine whose GL is itself software (llvmpipe) keeps about 90 MB of driver
        // resident and starts slower. SDL_RENDER_DRIVER=opengl in the environment still
        // asks for GL (the environment outranks these hints).
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        eng::Window window(windowOptions);
        eng::SdlBackend backend(window.sdl());
        eng::Renderer renderer(engine, backend);
        eng::ScreenSleep& sleep = eng::ScreenSleep::of(engine);
        sleep.setDevice([&window](bool keepAwake) { window.keepScreenAwake(keepAwake); });
        struct ForgetWindow {
            eng::ScreenSleep& sleep;
            ~ForgetWindow() { sleep.setDevice(nullptr); }
        } forget{sleep};

        const double frequency = double(SDL_GetPerformanceFrequency());
        uint64_t last = SDL_GetPerformanceCounter();
        int frames = 0;
        // A quit asked for during a frame ends the loop once that frame is over.
        while (!engine.quitRequested() && window.pumpEvents(engine, renderer.layout()) &&
               (options.frames <= 0 || frames++ < options.frames)) {
            uint64_t start = SDL_GetPerformanceCounter();
            engine.runFrame(double(start - last) / frequency);
            last = start;
            if (options.retitle) {
                if (std::optional<std::string> title = options.retitle()) window.setTitle(*title);
            }
            if (options.afterFrame && !options.afterFrame(window, renderer.layout())) return 1;
            // F9 shows or hides the debug display (its texts and buttons) from the next frame.
            if (engine.input().keyDown(eng::Key::F9)) renderer.debugOverlay = !renderer.debugOverlay;
            // Sleep most of what is left of the frame, then wait out the rest.
            double target = 1.0 / std::max(engine.time().targetFrameRate, 1);
            double elapsed = double(SDL_GetPerformanceCounter() - start) / frequency;
            if (target - elapsed > 0.002) SDL_Delay(uint32_t((target - elapsed - 0.001) * 1000.0));
            while (double(SDL_GetPerformanceCounter() - start) / frequency < target) {
            }
        }
        if (options.frames > 0) {
            std::printf("ran %llu frames in %.2f s of frame time\n",
                        static_cast<unsigned long long>(engine.time().frameCount), engine.time().unscaledTime);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

} // namespace app

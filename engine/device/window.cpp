/*
 * Opens an SDL window, on the desktop or offscreen, and turns SDL's events into touches, keys and
 * application signals for the engine. pumpEvents drains the SDL queue through handle, which maps
 * positions with toScreen and numbers fingers with fingerSlot. Mouse and fingers share one touch
 * input: the mouse is touch 0, and fingers take their numbers from a counter. The pressed state,
 * last mouse position, minimised flag and finger table live between events, because a release or
 * resume only makes sense after its press or pause.
 */
#include "engine/device/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"

namespace eng {

namespace {

bool isHeadlessDriver(const char* name) {
    return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

} // namespace

void Window::prepareOffscreenVideo() {
    // SDL picks its video driver from the environment during initialisation, so this must run
    // before SDL_InitSubSystem. A headless driver already chosen is kept; a different one is
    // overwritten.
    if (!isHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // A plain memory framebuffer: cheaper per frame than the software GL path.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
}

Window::Window(const WindowOptions& options) : offscreen_(options.offscreen) {
    if (offscreen_) prepareOffscreenVideo();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // Copied at once, because the second attempt below can replace SDL's error text. If both
        // fail, the exception reports the first reason.
        std::string reason = SDL_GetError();
        // Some builds lack the offscreen driver; the dummy one also has a framebuffer.
        if (offscreen_ && std::strcmp(std::getenv("SDL_VIDEODRIVER"), "offscreen") == 0) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) reason.clear();
        }
        if (!reason.empty()) throw std::runtime_error("cannot start SDL video: " + reason);
    }
    uint32_t flags = SDL_WINDOW_ALLOW_HIGHDPI;
    int width = options.width, height = options.height;
    if (!offscreen_) flags |= SDL_WINDOW_RESIZABLE;
    if (!offscreen_ && options.fitDisplay) {
        // The phone shape, as tall as most of the screen allows.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
            // The smaller factor wins, so the shape is kept and both sides fit. For 750x1334 on a
            // usable area of 1920x1000, height gives about 0.637 and width 2.43, so the window
            // becomes roughly 477x850. A small request is enlarged the same way.
            float scale = 0.85f * float(usable.h) / float(height);
            scale = std::min(scale, 0.95f * float(usable.w) / float(width));
            width = std::max(1, int(float(width) * scale));
            height = std::max(1, int(float(height) * scale));
        }
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               flags);
    if (!window_) {
        std::string reason = SDL_GetError();
        // The destructor does not run when a constructor throws, so the video subsystem has to be
        // released here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open the window: " + reason);
    }
    if (!offscreen_ && !options.fitDisplay) {
        // On a high-DPI screen a point is more than a pixel: ask again in points.
        int pixelsW = width, pixelsH = height;
        SDL_GetWindowSizeInPixels(window_, &pixelsW, &pixelsH);
        if (pixelsW > 0 && pixelsH > 0 && (pixelsW != width || pixelsH != height)) {
            // Scales the request by points per pixel: if 750 points turned out to be 1500 pixels,
            // 750 * 750 / 1500 asks for 375 points, which is 750 pixels.
            SDL_SetWindowSize(window_, std::max(1, width * width / pixelsW), std::max(1, height * height / pixelsH));
        }
    }
    if (!offscreen_) SDL_SetWindowMinimumSize(window_, 180, 320);
    if (options.fullscreen) setFullscreen(true);
}

Window::~Window() {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void Window::setFullscreen(bool on) {
    if (offscreen_ || on == fullscreen_) return;
    // The flag follows only a successful switch, so after a failure the next call with the same
    // value tries again.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void Window::keepScreenAwake(bool keepAwake) {
    if (offscreen_) return;
    if (keepAwake) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return h;
}

// SDL reports the mouse in window points, while the layout works in output pixels. With 375 points
// across 750 pixels, x = 100 becomes 200 before the layout maps it to the screen. A window without
// size uses factor 1 and avoids dividing by zero.
Vec2 Window::toScreen(float windowX, float windowY, const ScreenLayout& layout) const {
    int pointsW = 0, pointsH = 0;
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    float sx = pointsW > 0 ? float(layout.outputWidth) / float(pointsW) : 1.f;
    float sy = pointsH > 0 ? float(layout.outputHeight) / float(pointsH) : 1.f;
    return layout.outputToScreen({windowX * sx, windowY * sy});
}

// The reverse of toScreen, so the steps swap: the layout first, then pixels to points.
Vec2 Window::toWindow(Vec2 screen, const ScreenLayout& layout) const {
    int pointsW = 0, pointsH = 0;
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    const Vec2 output = layout.screenToOutput(screen);
    float sx = pointsW > 0 && layout.outputWidth > 0 ? float(pointsW) / float(layout.outputWidth) : 1.f;
    float sy = pointsH > 0 && layout.outputHeight > 0 ? float(pointsH) / float(layout.outputHeight) : 1.f;
    return {output.x * sx, output.y * sy};
}

Rect Window::desktopRect() const {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    return {float(x), float(y), float(w), float(h)};
}

// Gives an SDL finger id a small touch number that stays the same until the finger lifts. Without
// create, an unknown id yields -1, so a move or release that had no recorded press is dropped by
// the caller.
int Window::fingerSlot(int64_t fingerId, bool create) {
    auto it = fingers_.find(fingerId);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int slot = nextFinger_++;
    fingers_.emplace(fingerId, slot);
    return slot;
}

// Handles everything waiting, even events queued behind a quit, and returns false once a quit has
// been seen.
bool Window::pumpEvents(Engine& engine, const ScreenLayout& layout) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, engine, layout);
    return !quit_;
}

void Window::handle(const SDL_Event& event, Engine& engine, const ScreenLayout& layout) {
    Input& input = engine.input();
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        engine.requestQuit();
        break;
    case SDL_MOUSEBUTTONDOWN:
        // SDL can imitate a mouse from touches. Those copies are skipped, since the finger events
        // already report the same press.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        lastMouse_ = toScreen(float(event.button.x), float(event.button.y), layout);
        // A press on the bars around the screen is not a touch of the game.
        if (!layout.insideScreen(layout.screenToOutput(lastMouse_))) break;
        mouseDown_ = true;
        input.queueTouchDown(0, lastMouse_);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        lastMouse_ = toScreen(float(event.motion.x), float(event.motion.y), layout);
        if (mouseDown_) input.queueTouchMove(0, lastMouse_);
        else input.queuePointerHover(lastMouse_);
        break;
    case SDL_MOUSEBUTTONUP:
        // Without a recorded press there is nothing to release: it may have begun on the bars, or
        // focus loss has already ended it.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        lastMouse_ = toScreen(float(event.button.x), float(event.button.y), layout);
        input.queueTouchUp(0, lastMouse_);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The opposite imitation, a touch made from the mouse, is skipped for the same reason.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        int pointsW = 0, pointsH = 0;
        SDL_GetWindowSize(window_, &pointsW, &pointsH);
        // Finger positions come as fractions of the window, so they are scaled to points before
        // toScreen: 0.5 of 375 points is 187.5.
        Vec2 p = toScreen(event.tfinger.x * float(pointsW), event.tfinger.y * float(pointsH), layout);
        int slot = fingerSlot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (slot < 0) break;
        if (event.type == SDL_FINGERDOWN) input.queueTouchDown(slot, p);
        else if (event.type == SDL_FINGERMOTION) input.queueTouchMove(slot, p);
        else {
            input.queueTouchUp(slot, p);
            fingers_.erase(event.tfinger.fingerId);
            // Numbers restart only when no finger is left. If 1 lifts while 2 is still down, the
            // next finger gets 3, so a number in use is not handed out twice.
            if (fingers_.empty()) nextFinger_ = 1;
        }
        break;
    }
    case SDL_KEYDOWN:
        // Holding a key counts as one press; without this, a held F11 would keep toggling
        // fullscreen.
        if (event.key.repeat) break;
        switch (event.key.keysym.scancode) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: input.queueKey(Key::Escape); break;
        case SDL_SCANCODE_BACKSPACE: input.queueKey(Key::Backspace); break;
        case SDL_SCANCODE_SPACE: input.queueKey(Key::Space); break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: input.queueKey(Key::Enter); break;
        case SDL_SCANCODE_F11:
            setFullscreen(!fullscreen_);
            input.queueKey(Key::F11);
            break;
        case SDL_SCANCODE_F9: input.queueKey(Key::F9); break;
        case SDL_SCANCODE_P: input.queueKey(Key::P); break;
        default: break;
        }
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A press held when the window lost focus would never see its release.
            if (mouseDown_) {
                mouseDown_ = false;
                input.queueTouchUp(0, lastMouse_);
            }
            engine.sendAppFocus(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: engine.sendAppFocus(true); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // The flag is shared with the background events below, so a minimise followed by a
            // move to the background sends one pause, and the first event that brings the window
            // back sends one resume.
            if (!minimised_) {
                minimised_ = true;
                engine.sendAppPause(true);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            if (minimised_) {
                minimised_ = false;
                engine.sendAppPause(false);
            }
            break;
        default: break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        if (!minimised_) {
            minimised_ = true;
            engine.sendAppPause(true);
        }
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        if (minimised_) {
            minimised_ = false;
            engine.sendAppPause(false);
        }
        break;
    default: break;
    }
}

// Splits at the first x and fills error only on failure. A second x, a sign or a space fails the
// digit test, so "750x13x34" is refused.
std::optional<WindowSize> WindowSize::parse(std::string_view text, std::string& error) {
    const std::string quoted = "'" + std::string(text.substr(0, 40)) + "'";
    const size_t x = text.find_first_of("xX");
    auto number = [](std::string_view digits, int& out) {
        // Six digits reach at most 999999, so the sum below cannot overflow a 32-bit int before
        // the range check.
        if (digits.empty() || digits.size() > 6) return false;
        out = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
        }
        return true;
    };
    WindowSize size;
    if (x == std::string_view::npos || !number(text.substr(0, x), size.width) ||
        !number(text.substr(x + 1), size.height)) {
        error = "--window: expected WIDTHxHEIGHT in pixels, e.g. 750x1334, not " + quoted;
        return std::nullopt;
    }
    // Both limits are themselves allowed sizes.
    if (size.width < kMin || size.height < kMin || size.width > kMax || size.height > kMax) {
        error = "--window: " + quoted + ": each side must be " + std::to_string(kMin) + " to " + std::to_string(kMax) +
                " pixels";
        return std::nullopt;
    }
    return size;
}

} // namespace eng

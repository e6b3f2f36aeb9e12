// The game's window on SDL (portrait, resizable, high-DPI, F11 fullscreen; or offscreen
// for headless runs), and its event pump: mouse = touch 0, fingers = touches 1, 2, ...,
// back keys, focus lost/gained and minimised/restored go to the engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/screen_layout.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

class Engine;

struct WindowOptions {
    std::string title = "Marble Journey";
    // Points, and the shape of the window: a window on a display is scaled to fill most
    // of its height. The drawable may hold more pixels on high-DPI screens.
    int width = 450;
    int height = 800;
    bool fullscreen = false;
    bool offscreen = false; // no display: SDL's offscreen (else dummy) driver, software framebuffer
    // False: exactly width x height drawable pixels (a size the player asked for).
    bool fitDisplay = true;
};

// A window size the player typed, "WIDTHxHEIGHT" in pixels.
struct WindowSize {
    int width = 0;
    int height = 0;
    static constexpr int kMin = 64, kMax = 16384;
    // Nullopt with `error` saying what is wrong with `text`.
    static std::optional<WindowSize> parse(std::string_view text, std::string& error);
};

class Window {
public:
    // Initialises SDL's video; throws std::runtime_error with SDL's reason.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    bool offscreen() const { return offscreen_; }
    void setTitle(const std::string& title);
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // Keeps the desktop's screen saver away while the game wants the screen awake.
    void keepScreenAwake(bool keepAwake);

    // Drawable size in pixels, and window size in points.
    int drawableWidth() const;
    int drawableHeight() const;
    // Where a pointer in the window lands on this screen pixel (origin bottom-left of the
    // game screen): window coordinates, origin top-left, as the desktop's pointer events
    // give them. The inverse of how events are mapped; tools outside the game aim with it.
    Vec2 toWindow(Vec2 screen, const ScreenLayout& layout) const;
    // The window's place and size on the desktop, in the pointer's coordinates.
    Rect desktopRect() const;

    // Takes every pending event into `engine`; `layout` maps window pixels to the
    // game screen (what the renderer drew last). Returns false once the player closed
    // the window, which also asks the engine to quit.
    bool pumpEvents(Engine& engine, const ScreenLayout& layout);
    // One event (for tests that push their own).
    void handle(const SDL_Event& event, Engine& engine, const ScreenLayout& layout);
    bool quitRequested() const { return quit_; }

    // Sets the environment for a display-less SDL (tests, headless runs) before SDL_Init.
    static void prepareOffscreenVideo();

private:
    Vec2 toScreen(float windowX, float windowY, const ScreenLayout& layout) const;
    int fingerSlot(int64_t fingerId, bool create);

    SDL_Window* window_ = nullptr;
    bool offscreen_ = false;
    bool fullscreen_ = false;
    bool minimised_ = false;
    bool mouseDown_ = false;
    Vec2 lastMouse_;
    bool quit_ = false;
    std::unordered_map<int64_t, int> fingers_;
    int nextFinger_ = 1;
};

} // namespace eng

// Draws an engine's frame in its Draw phase: screen passes below the world, the world
// by camera, the passes above it and the debug overlay, into one list for the backend.
// Make it after the engine and drop it before the engine goes.
//
//   SdlBackend backend(window);
//   Renderer renderer(engine, backend);   // from now on every frame is drawn
#pragma once

#include "engine/core/color.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_backend.h"
#include "engine/render/screen_layout.h"

namespace eng {

class Engine;
class TextPainter;

class Renderer {
public:
    Renderer(Engine& engine, RenderBackend& backend, TextPainter* text = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The design aspect of the game screen; 0 fills the whole output.
    float aspect = ScreenLayout::kPortraitAspect;
    // The frame around the screen when the window is not of the design's shape: a dark
    // slate like a phone's bezel, so the bars read as a frame and not as missing picture.
    static constexpr Color kFrameColor = Color::rgb(0x161a22);
    Color barColor = kFrameColor;
    // Draws every component's onDebugDraw over the frame, interface included; its
    // buttons answer the frame's first touch.
    bool debugOverlay = false;

    // Fits the screen to the backend's output (letterboxed), then builds and draws a
    // frame; the Draw phase calls it every frame.
    void drawFrame();
    // The layout of the last frame (or of the backend's output before the first).
    const ScreenLayout& layout() const { return layout_; }
    // The list of the last frame, as the backend got it.
    const DrawList& lastList() const { return list_; }
    TextPainter& text() { return *text_; }

private:
    Engine& engine_;
    RenderBackend& backend_;
    TextPainter* text_;
    DrawList list_;
    ScreenLayout layout_;
    int hook_ = 0;

    void fitLayout();
};

} // namespace eng

// The interface of one engine: its canvases, the pointer events made from the touches,
// and the hit test the game asks ("is this touch over the interface?").
//
// Each frame, in the frame-begin phase (right after the input is taken in, before any
// started callback, physics step or update), while a finger is down every canvas is
// laid out and the first touch (every touch when multi-touch is on) becomes enter,
// down, begin-drag, drag, up, click, end-drag and exit events. Handlers may change the
// interface freely; the canvases lay out again before they draw, and the hit test lays
// them out before it answers.
//
//   if (isPointerOverUI(input.touchPosition())) return; // the turret leaves it alone
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class Canvas;
class Graphic;

class UiSystem final : public EngineService {
public:
    // The engine's system, made on first use (and dropped with the engine).
    static UiSystem& of(Engine& engine) { return engine.service<UiSystem>(); }

    explicit UiSystem(Engine& engine);
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;
    ~UiSystem() override;

    // Reference units a press moves before it becomes a drag.
    float dragThreshold = 10.f;

    // Lays out every enabled canvas and gathers what can be hit.
    void refresh();
    // The top-most raycast target under the point over all enabled canvases (the
    // highest drawn first), honouring canvas groups that let touches through; null if none.
    // Lays the canvases out first, so it answers for the interface as it is now.
    Graphic* raycast(Vec2 screenPixel);
    bool isPointerOverUI(Vec2 screenPixel) { return raycast(screenPixel) != nullptr; }
    // True while a window of the interface takes every touch (its dimming covers the whole
    // screen), so nothing below it, the world included, should answer the pointer.
    // Lays the canvases out first.
    bool screenCovered();
    // The graphics that cover it, bottom first (for reports, not for every frame).
    std::vector<const Graphic*> screenCovers();
    // The same for many points in a row: lay out once with refresh(), then ask each.
    Graphic* raycastLaidOut(Vec2 screenPixel) { return hitTop(screenPixel); }
    size_t canvasCount() const { return canvases_.size(); }

private:
    friend class Canvas;
    struct Pointer {
        int id = 0;
        Vec2 pressPosition;
        Vec2 last;
        Ref<Object> press; // took the down (or the click, when nothing takes downs)
        Ref<Object> click;
        Ref<Object> drag;
        Ref<Object> hover;
        bool dragging = false;
        bool dragAtOnce = false;
    };

    void add(Canvas& canvas);
    void remove(Canvas& canvas);
    Graphic* hitTop(Vec2 screenPixel);
    void route();
    Pointer* find(int id);
    void press(Pointer& p, Vec2 position);
    void move(Pointer& p, Vec2 position);
    void release(Pointer& p, Vec2 position);
    void hover(Pointer& p, Object* hit, Vec2 position);
    float thresholdPixels() const;

    Engine& engine_;
    int hook_ = 0;
    std::vector<Canvas*> canvases_;
    std::vector<Pointer> pointers_;
};

// On the current engine.
bool isPointerOverUI(Vec2 screenPixel);

} // namespace eng

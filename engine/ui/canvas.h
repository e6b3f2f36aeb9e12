// A screen-space interface root: lays out its subtree, draws it above the world (or
// below it with `belowWorld`) in `sortOrder` among the screen passes, and tells which
// of its graphics is under a screen point.
//
// Scale: the largest that keeps the whole reference area on screen, min(w/750, h/1334).
// On the 9:16 screen that is "match height" (750 x 1334 is a hair narrower than 9:16),
// so nothing of a 750 x 1334 layout is cut and the canvas is about 750.4 units wide.
// Canvases do not nest: a Canvas below another is reported and draws nothing itself;
// its subtree belongs to the outer one. A canvas is a root object (no parent transform).
// Order: graphics draw in hierarchy order, later siblings on top; graphics with the same
// texture are moved next to each other where nothing drawn between them overlaps them.
//
//   Canvas* hud = Canvas::create(engine, "HUD", 10);
//   RectLayout* bar = RectLayout::create(hud->object(), "TopBar");
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen_pass.h"

namespace eng {

class Graphic;
class RectLayout;
class UiSystem;

class Canvas final : public Component, public ScreenPass {
public:
    Vec2 referenceResolution{750.f, 1334.f};
    bool batchByTexture = true;

    Canvas() = default;
    Canvas(const Canvas& other);

    // A new root object with a layout and a canvas, fitted to the screen at once.
    static Canvas* create(Engine& engine, std::string name, int sortOrder = 0);

    // Screen pixels per reference unit on the screen as it is now, and the canvas's size
    // in reference units.
    float scale() const;
    Vec2 size() const;
    // Screen pixels to reference units from the canvas's bottom-left corner, and back.
    Vec2 screenToCanvas(Vec2 screenPixel) const { return screenPixel / scale(); }
    Vec2 canvasToScreen(Vec2 point) const { return point * scale(); }
    RectLayout& layout();
    // True when it sits below another canvas and so does nothing of its own.
    bool nested() const { return nested_; }

    // Lays the subtree out and gathers its graphics in hierarchy order. The interface
    // system does this at the start of every frame and the canvas again before drawing.
    void rebuild();
    // The top-most raycast target under the point as of the last rebuild, or null.
    Graphic* raycast(Vec2 screenPixel) const;
    // True when, as of the last rebuild, a raycast target that takes touches covers the
    // whole screen (a window's dimming): nothing under this canvas can be touched.
    bool coversScreen() const;
    // Those graphics, in hierarchy order, added to `out`.
    void collectScreenCovers(std::vector<const Graphic*>& out) const;
    // Graphics gathered by the last rebuild.
    size_t graphicCount() const { return entries_.size(); }

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void drawScreen(ScreenDrawContext& context) override;

private:
    friend class RectLayout;
    friend class UiSystem;

    struct GroupState {
        float alpha = 1.f;
        bool interactable = true;
        bool blocks = true;
    };
    struct Entry {
        Ref<Graphic> graphic;
        Affine2 toScreen;
        Affine2 toLocal;
        Rect rect;
        float alpha;
        bool blocks;
    };
    struct Layer {
        const void* key;
        Rect box;
    };

    bool covers(const Entry& entry) const;
    // Fits the root to the screen: its transform and its layout's size.
    void fitRoot();
    void visit(Object& object, RectLayout* parent, const Affine2& parentToScreen, GroupState state);
    void orderForDrawing();

    std::vector<Entry> entries_;
    std::vector<uint64_t> drawOrder_; // (layer << 32) | entry index
    std::vector<Layer> layers_;
    std::vector<Vertex> scratchVertices_;
    std::vector<uint32_t> scratchIndices_;
    UiSystem* system_ = nullptr; // outlives every canvas of its engine
    float scale_ = 1.f; // as of the last fit
    Vec2 screen_{750.f, 1334.f};
    bool nested_ = false;
};

} // namespace eng

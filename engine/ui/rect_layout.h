// Where an interface element sits in its parent's rectangle (anchors, pivot, anchored
// position, size delta), cached until a value, the parent's rectangle or the parent
// changes. The object's transform follows, so its world transform is its rectangle.
//
// Units are the canvas's reference units (750 x 1334 portrait). The object's local
// position is its pivot relative to the parent's pivot, so under a Canvas the world
// matrix maps the element's own units to screen pixels and position() is the pivot's
// screen point. Moves of the transform itself (value animations, setPosition,
// setParent keeping the world place) are taken back into the anchored position.
//
//   RectLayout* title = RectLayout::create(*panel, "Title");
//   title->place({0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -40.f}, {500.f, 80.f});
//   RectLayout::create(*panel, "Body")->stretch(40.f, 40.f, 40.f, 140.f);
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/rect.h"

namespace eng {

class Canvas;
class CanvasGroup;
class Control;
class Graphic;

class RectLayout final : public Component {
public:
    RectLayout() = default;
    RectLayout(const RectLayout& other);

    // The object's layout, or null.
    static RectLayout* of(const Object& object);
    // A new child object of `parent` with a layout (centred, 100 x 100).
    static RectLayout* create(Object& parent, std::string name);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    // Up to date with the transform (a moved object has a moved anchored position).
    Vec2 anchoredPosition();

    void setAnchors(Vec2 min, Vec2 max);
    void setAnchorMin(Vec2 min) { setAnchors(min, anchorMax_); }
    void setAnchorMax(Vec2 max) { setAnchors(anchorMin_, max); }
    void setPivot(Vec2 pivot);
    void setAnchoredPosition(Vec2 position);
    void setSizeDelta(Vec2 delta);
    // The size delta that gives the rectangle `size` under the present anchors and parent.
    void setSize(Vec2 size);
    void place(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);
    // Anchored at a point of the parent (0..1 each way) with the pivot there too.
    void placeAt(Vec2 anchor, Vec2 anchoredPosition, Vec2 size) { place(anchor, anchor, anchor, anchoredPosition, size); }
    // Stretched over the parent, inset from its edges; keeps the pivot.
    void stretch(float left = 0.f, float bottom = 0.f, float right = 0.f, float top = 0.f);

    // The rectangle relative to the pivot, in the element's own units.
    Rect rect();
    Vec2 size() { return rect().size(); }
    // Element units to screen pixels (the object's world matrix after layout).
    Affine2 toScreen();
    // Screen box of the rectangle (rotation and scale included).
    Rect screenRect();
    Vec2 screenToLocal(Vec2 screenPixel) { return toScreen().inverse().apply(screenPixel); }
    bool containsScreenPoint(Vec2 screenPixel) { return rect().contains(screenToLocal(screenPixel)); }

    // What else on the object the canvas needs each frame, linked as they are created.
    Graphic* graphic() const { return graphic_.get(); }
    CanvasGroup* group() const { return group_.get(); }
    Control* control() const { return control_.get(); }

    void onCreated() override;

private:
    friend class Canvas;
    friend class CanvasGroup;
    friend class Control;
    friend class Graphic;

    // Brings the layout up to date, parents first.
    void ensure();
    // Brings it up to date against `parent`, which is up to date already.
    void update(RectLayout* parent);
    RectLayout* resolveParent();
    // The root of a canvas: a fixed size, the transform written by the canvas.
    void drive(Canvas& canvas, Vec2 size);
    void changed();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100.f, 100.f};

    // --- cache ---
    Rect rect_{-50.f, -50.f, 100.f, 100.f};
    Vec2 anchorRef_;            // where the pivot sits at anchored position zero
    Vec2 written_;              // the local position it wrote last
    uint64_t version_ = 0;      // changes whenever rect_ does
    uint64_t parentVersion_ = 0;
    const Object* parentObject_ = nullptr;
    Ref<RectLayout> parentLayout_;
    Ref<Canvas> driver_;
    bool dirty_ = true;
    bool placed_ = false;       // written_ holds a position
    bool adopt_ = false;        // take the transform's position as it is (a layout added late)

    Ref<Graphic> graphic_;
    Ref<CanvasGroup> group_;
    Ref<Control> control_;
};

} // namespace eng

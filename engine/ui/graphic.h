// Base of everything an interface canvas draws (images, texts, panels, interface
// skeletons and particles): a colour, whether it takes touches, a grey look, and the
// draw and hit-test calls the canvas makes in hierarchy order. One graphic per object.
//
//   class Sparkles : public Graphic {
//       void drawUi(UiDrawContext& ctx) override { ctx.list.fillRect(..., ctx.tint(color)); }
//   };
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/rect.h"

namespace eng {

class RectLayout;
class TextPainter;

// What a graphic draws with: the list, the map from its own units to screen pixels and
// its rectangle in those units.
struct UiDrawContext {
    DrawList& list;
    TextPainter& text;
    Affine2 toScreen;    // element units to screen pixels
    Rect rect;           // the element's rectangle, relative to its pivot
    float alpha = 1.f;   // product of the canvas groups above it
    float canvasScale = 1.f; // screen pixels per reference unit
    // Scratch for geometry built on the fly; left empty for the next graphic.
    std::vector<Vertex>& vertices;
    std::vector<uint32_t>& indices;

    Color tint(Color c) const { return c.withAlpha(c.a * alpha); }
    Vec2 screen(Vec2 local) const { return toScreen.apply(local); }
    // Appends the scratch geometry as one item and empties the scratch.
    void flush(const Texture* texture, Color recorded, DrawShape shape, int rasterWidth = 0, int rasterHeight = 0);
};

class Graphic : public Component {
public:
    Color color = kWhite;
    bool raycastTarget = true; // takes touches (even fully transparent)
    bool grey = false;         // drawn without colour, as locked things look

    // Appends this graphic's items.
    virtual void drawUi(UiDrawContext& context) = 0;
    // Whether a point in element units hits it; its rectangle unless told.
    virtual bool hitLocal(Vec2 local, const Rect& rect) const { return rect.contains(local); }
    // Graphics with equal keys that do not overlap may be drawn together (one batch);
    // null for solid colour.
    virtual const void* batchKey() const { return nullptr; }
    // The part of the element's units it may draw into (a shadow reaches past the rectangle).
    virtual Rect drawExtent(const Rect& rect) const { return rect; }

    RectLayout* layout() const;

    // The look a control gives its target graphic (pressed tint, disabled grey); multiplied
    // with `color` and `grey` when drawn.
    void setStateLook(Color tint, bool stateGrey) {
        stateTint_ = tint;
        stateGrey_ = stateGrey;
    }
    Color stateTint() const { return stateTint_; }
    bool drawsGrey() const { return grey || stateGrey_; }
    // `c` times the state tint, without the groups' alpha.
    Color lookOf(Color c) const {
        return {c.r * stateTint_.r, c.g * stateTint_.g, c.b * stateTint_.b, c.a * stateTint_.a};
    }

    void onCreated() final;

protected:
    Graphic() = default;
    Graphic(const Graphic& other)
        : Component(other), color(other.color), raycastTarget(other.raycastTarget), grey(other.grey) {}
    // For subclasses, since onCreated links the graphic to its layout.
    virtual void onGraphicCreated() {}

private:
    Color stateTint_ = kWhite;
    bool stateGrey_ = false;
};

// Luminance grey of a colour, alpha kept.
Color greyOf(Color c);

} // namespace eng

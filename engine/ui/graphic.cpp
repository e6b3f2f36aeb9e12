/*
 * Links each graphic to its object's layout on creation, adding a layout where there is none, and
 * passes scratch geometry on to the draw list.
 */
#include "engine/ui/graphic.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/rect_layout.h"

namespace eng {

void UiDrawContext::flush(const Texture* texture, Color recorded, DrawShape shape, int rasterWidth, int rasterHeight) {
    if (!indices.empty()) list.addTriangles(texture, vertices, indices, recorded, shape, rasterWidth, rasterHeight);
    // Cleared even when nothing was added, so the next graphic's indices count from vertex 0.
    vertices.clear();
    indices.clear();
}

RectLayout* Graphic::layout() const { return RectLayout::of(object()); }

void Graphic::onCreated() {
    RectLayout* layout = RectLayout::of(object());
    if (!layout) {
        layout = object().addComponent<RectLayout>();
        layout->adopt_ = true; // the object may have been placed by its transform already
    }
    Graphic* linked = layout->graphic_.get();
    if (linked && linked != this) {
        engine().error("'" + object().name + "' has a second graphic; only the first is drawn");
    } else {
        layout->graphic_ = this;
    }
    onGraphicCreated();
}

Color greyOf(Color c) {
    // The weights add up to 1, so white stays white and greys keep their value.
    float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {y, y, y, c.a};
}

} // namespace eng

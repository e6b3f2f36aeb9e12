/*
 * Registers the group with its object's layout, adding one if needed, where Canvas::visit() and
 * Control::isInteractable() look it up.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/object.h"
#include "engine/ui/rect_layout.h"

namespace eng {

void CanvasGroup::onCreated() {
    RectLayout* layout = RectLayout::of(object());
    if (!layout) {
        layout = object().addComponent<RectLayout>();
        layout->adopt_ = true;
    }
    layout->group_ = this;
}

} // namespace eng

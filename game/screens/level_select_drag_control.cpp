#include "game/screens/level_select_drag_control.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "game/screens/level_select_control.h"

namespace game {

void LevelSelectDragControl::onDrag(const eng::PointerEvent& event) {
    LevelSelectControl* select = LevelSelectControl::instance;
    if (!select) return;
    // The pages are laid out in reference units; the finger moves in screen pixels.
    const eng::Canvas* canvas = object().getComponentInParent<eng::Canvas>();
    const float scale = canvas && canvas->scale() > 0.f ? canvas->scale() : 1.f;
    select->MoveView(event.delta / scale);
}

void LevelSelectDragControl::onEndDrag(const eng::PointerEvent&) {
    if (LevelSelectControl* select = LevelSelectControl::instance) select->MoveViewEnd();
}

} // namespace game

// The page area of the level selection: every drag over it moves the pages along with the
// finger, and the drag's end lets the selection turn the page or spring back.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace game {

class LevelSelectDragControl : public eng::Component, public eng::DragHandler, public eng::EndDragHandler {
public:
    void onDrag(const eng::PointerEvent& event) override;
    void onEndDrag(const eng::PointerEvent& event) override;
};

} // namespace game

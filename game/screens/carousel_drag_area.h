// The chapter carousel's drag area: a drag that starts on it (or on a card above it)
// turns the front layer with the pointer and lets it settle on the nearest card.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_events.h"

namespace game {

class CarouselView;

class CarouselDragArea : public eng::Component, public eng::DragHandler, public eng::EndDragHandler {
public:
    eng::Ref<CarouselView> carouselView; // the front layer it drives

    void visitRefs(eng::RefRemap& remap) override;
    void onDrag(const eng::PointerEvent& event) override;
    void onEndDrag(const eng::PointerEvent& event) override;
};

} // namespace game

#include "game/screens/carousel_drag_area.h"

#include "engine/ui/rect_layout.h"
#include "game/screens/carousel_view.h"

namespace game {

void CarouselDragArea::visitRefs(eng::RefRemap& remap) { remap(carouselView); }

void CarouselDragArea::onDrag(const eng::PointerEvent& event) {
    CarouselView* view = carouselView.get();
    if (!view) return;
    // Screen pixels to the carousel's reference units, so a drag turns it alike on any window.
    eng::Vec2 delta = event.delta;
    if (eng::RectLayout* layout = eng::RectLayout::of(view->object())) {
        const eng::Affine2 toLocal = layout->toScreen().inverse();
        delta = toLocal.applyVector(event.delta);
    }
    view->OnDragViewMove(delta);
}

void CarouselDragArea::onEndDrag(const eng::PointerEvent&) {
    if (CarouselView* view = carouselView.get()) view->OnDragViewEnd();
}

} // namespace game

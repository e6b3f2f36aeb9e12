#include "game/screens/carousel_view.h"

#include "game/screens/carousel_view_back.h"
#include "game/screens/chapter_carousel_item.h"

namespace game {

namespace {
eng::Ref<CarouselView> frontLayer; // reads as none once the lobby is gone
} // namespace

CarouselView* CarouselView::GetInstance() { return frontLayer.get(); }

void CarouselView::resetStatics() { frontLayer = nullptr; }

void CarouselView::onCreated() { frontLayer = this; }

void CarouselView::visitRefs(eng::RefRemap& remap) {
    CarouselLayer::visitRefs(remap);
    remap(evb);
}

void CarouselView::centreItemTapped(CarouselItem& item) {
    if (auto* card = dynamic_cast<ChapterCarouselItem*>(&item)) card->openLevelInfor();
}

void CarouselView::turnedTo(CarouselItem& item) {
    // The back layer turns to the picture of the same place, however many steps the
    // cards took (a tap two cards away, the right arrow wrapping to the first chapter).
    CarouselViewBack* back = evb.get();
    if (!back || item.curveOffSetIndex >= static_cast<int>(back->listItems.size())) return;
    if (CarouselItem* picture = back->listItems[size_t(item.curveOffSetIndex)].get()) {
        back->SetHorizontalTargetItemIndex(*picture);
    }
}

void CarouselView::draggedBy(eng::Vec2 delta) {
    if (CarouselViewBack* back = evb.get()) back->OnDragViewMove(delta);
}

void CarouselView::dragEnded() {
    if (CarouselViewBack* back = evb.get()) back->OnDragViewEnd();
}

} // namespace game

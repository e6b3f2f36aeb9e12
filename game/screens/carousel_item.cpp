/*
 * Forwards a tap to the front layer when one exists; the empty look methods let plain pictures
 * ignore depth and selection.
 */
#include "game/screens/carousel_item.h"

#include "game/screens/carousel_view.h"

namespace game {

void CarouselItem::OnClickCarouselItem() {
    if (CarouselView* front = CarouselView::GetInstance()) front->SetHorizontalTargetItemIndex(*this);
}

void CarouselItem::SetItemDepth(float, int, int) {}

void CarouselItem::SetSelectState(bool) {}

} // namespace game

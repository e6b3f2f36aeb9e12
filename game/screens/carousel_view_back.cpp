/*
 * Shows a picture only while its x lies less than one picture width from 0; at exactly one width
 * it is switched off.
 */
#include "game/screens/carousel_view_back.h"

#include <cmath>

#include "engine/core/object.h"

namespace game {

void CarouselViewBack::placed() {
    if (listItems.empty()) return;
    const float pictureWidth = totalHorizontalWidth / float(listItems.size());
    for (const eng::Ref<CarouselItem>& ref : listItems) {
        if (CarouselItem* item = ref.get()) item->mTrs().setActive(std::abs(item->mTrs().localPosition.x) < pictureWidth);
    }
}

} // namespace game

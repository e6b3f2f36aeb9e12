// The front layer of the chapter carousel: the chapter cards. It is the layer taps and
// drags reach (GetInstance), opens the middle card's chapter when that card is tapped,
// and takes its back layer (evb) along with every step so the picture behind the cards
// is always the middle card's chapter.
#pragma once

#include "engine/core/ref.h"
#include "game/screens/carousel_layer.h"

namespace game {

class CarouselViewBack;

class CarouselView : public CarouselLayer {
public:
    eng::Ref<CarouselViewBack> evb; // the back layer, if any

    // The front layer of the lobby, set when created; null when there is none.
    static CarouselView* GetInstance();
    static void resetStatics();

    void visitRefs(eng::RefRemap& remap) override;
    void onCreated() override;

protected:
    void centreItemTapped(CarouselItem& item) override;
    void turnedTo(CarouselItem& item) override;
    void draggedBy(eng::Vec2 delta) override;
    void dragEnded() override;
};

} // namespace game

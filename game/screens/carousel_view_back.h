// The back layer of the chapter carousel: one full-screen picture per chapter, on the
// same algorithm as the cards, turned only by the front layer (CarouselView). Only the
// pictures on screen are drawn, so the others are never rasterised or copied.
#pragma once

#include "game/screens/carousel_layer.h"

namespace game {

class CarouselViewBack : public CarouselLayer {
protected:
    void placed() override;
};

} // namespace game

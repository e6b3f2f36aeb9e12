// The lobby's chapter carousel, built from ui/lobby_carousel.json: the back layer of
// chapter pictures, the chapter cards on their curves (each with its ChapterCarouselItem
// and ChapterControl), the drag area and the two arrows. It opens on the chapter of the
// player's next level.
//
//   CarouselView& front = CarouselChapters::attachTo(GameLayouts::build("lobby_carousel", parent));
#pragma once

#include "engine/ui/built_layout.h"

namespace game {

class CarouselView;

struct CarouselChapters {
    // Throws eng::LayoutError when the layout lacks a part the carousel needs.
    static CarouselView& attachTo(const eng::BuiltLayout& built);
    // The chapter (0-based, within `count`) that holds the player's next level.
    static int chapterOfProgress(int count);
};

} // namespace game

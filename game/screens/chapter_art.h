// The seven chapters' pictures: each realm's card, its carousel background and its
// level-selection background, by chapter number (1 to 7). Names are sprite names of
// layouts (below art/); a number outside the chapters is a programming error.
//
//   image->setSprite(ChapterArt::card(3));   // "chapter/card_3", the coral sea
#pragma once

#include <string>

namespace game {

struct ChapterArt {
    static constexpr int kChapterCount = 7; // one per realm, in the journey's order

    static std::string card(int chapter) { return name("card_", chapter); }
    static std::string back(int chapter) { return name("back_", chapter); }
    static std::string select(int chapter) { return name("select_", chapter); }

private:
    static std::string name(const char* kind, int chapter);
};

} // namespace game

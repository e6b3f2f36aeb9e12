/*
 * Joins the kind and chapter number into a sprite name; the range check is an assert, so NDEBUG
 * builds drop it.
 */
#include "game/screens/chapter_art.h"

#include <cassert>

namespace game {

std::string ChapterArt::name(const char* kind, int chapter) {
    assert(chapter >= 1 && chapter <= kChapterCount && "chapter art asked for a chapter the game does not have");
    return std::string("chapter/") + kind + std::to_string(chapter);
}

} // namespace game

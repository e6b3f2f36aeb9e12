/*
 * Reads a card's chapter number from its object name and links its button to the carousel. A click
 * goes to the front layer, which either turns the card to the middle or, if it is there already,
 * calls back into openLevelInfor().
 */
#include "game/screens/chapter_carousel_item.h"

#include <charconv>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/screens/chapter_control.h"
#include "game/screens/level_control.h"

namespace game {

int ChapterCarouselItem::chapterOfName(const std::string& name) {
    const size_t first = name.find('_');
    if (first == std::string::npos) return 0;
    const size_t end = name.find('_', first + 1);
    // Without a second '_' the npos count takes the rest of the name; "Chapter_3_b" yields just
    // "3".
    const std::string_view part = std::string_view(name).substr(first + 1, end == std::string::npos ? end : end - first - 1);
    int value = 0;
    const auto [at, problem] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be consumed, so "Chapter_3x" and an empty part both give 0.
    return problem == std::errc{} && at == part.data() + part.size() ? value : 0;
}

void ChapterCarouselItem::visitRefs(eng::RefRemap& remap) {
    remap(uButton);
    remap(i_select);
}

void ChapterCarouselItem::onDestroyed() {
    if (eng::Button* button = uButton.get()) button->onClick.unsubscribe(this, &ChapterCarouselItem::OnClickButton);
}

void ChapterCarouselItem::OnStart() {
    if (eng::Button* button = uButton.get()) button->onClick.subscribe(this, &ChapterCarouselItem::OnClickButton);
    id = chapterOfName(object().name);
    if (id <= 0) engine().log().error("chapter card '" + object().name + "': its name carries no chapter number after '_'");
}

void ChapterCarouselItem::SetItemDepth(float depthCurveValue, int depthFactor, int) {
    // The cast drops the fraction: a curve value of 0.5 with factor 5 gives 2.5, so index 2.
    mTrs().setSiblingIndex(static_cast<int>(depthCurveValue * float(depthFactor)));
}

void ChapterCarouselItem::SetSelectState(bool isCenter) {
    if (eng::Object* glow = i_select.get()) glow->setActive(isCenter);
}

void ChapterCarouselItem::openLevelInfor() {
    // The card's lock decides; a card without one opens as the carousel's own.
    if (ChapterControl* card = object().getComponent<ChapterControl>()) card->click();
    else if (LevelControl* lobby = LevelControl::instance) lobby->openLevelInfor(id);
}

} // namespace game

#include "game/screens/carousel_chapters.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/render/screen_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_binder.h"
#include "engine/ui/layout_error.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/screens/carousel_drag_area.h"
#include "game/screens/carousel_view.h"
#include "game/screens/carousel_view_back.h"
#include "game/screens/chapter_carousel_item.h"
#include "game/screens/chapter_control.h"

namespace game {

namespace {

// Resting places of the cards, by steps from the middle: x as a fraction of a 750-wide
// strip and scale. Two cards each side show their middle (a touch reaches them), the
// third peeks out at the screen's edge, and cards turned further shrink away behind it.
constexpr float kStep = 0.1429f; // 1/7 to 4 decimals, the cards' spacing on the curve
constexpr float kCardStrip = 750.f;
constexpr float kX[] = {0.5f, 0.7467f, 0.9067f, 0.98f};
constexpr float kScale[] = {1.f, 0.7f, 0.48f, 0.3f};

eng::ValueCurve cardCurve(const float (&rest)[4], float beyond, bool mirrored) {
    auto left = [&](int k) { return mirrored ? 1.f - rest[k] : rest[k]; };
    return eng::ValueCurve::smooth({{0.f, mirrored ? 1.f - beyond : beyond},
                                    {0.5f - 3 * kStep, left(3)},
                                    {0.5f - 2 * kStep, left(2)},
                                    {0.5f - kStep, left(1)},
                                    {0.5f, rest[0]},
                                    {0.5f + kStep, rest[1]},
                                    {0.5f + 2 * kStep, rest[2]},
                                    {0.5f + 3 * kStep, rest[3]},
                                    {1.f, beyond}});
}

void setUpFront(CarouselView& front) {
    front.positionCurve = cardCurve(kX, 1.f, true);
    front.scaleCurve = cardCurve(kScale, 0.f, false);
    front.cellWidth = kCardStrip / float(std::max<size_t>(1, front.listItems.size()));
}

} // namespace

int CarouselChapters::chapterOfProgress(int count) {
    return std::clamp(GameBean::getLevelProgrees() / ChapterControl::kChapterLevels, 0, std::max(0, count - 1));
}

CarouselView& CarouselChapters::attachTo(const eng::BuiltLayout& built) {
    const eng::LayoutBinder b(built);
    eng::Object& pictures = b.object("view_chapterBacks");
    eng::Object& cards = b.object("view_chapterCards");

    auto* back = pictures.addComponent<CarouselViewBack>();
    // Each picture as wide as the lobby on the widest screen a window gives, so the
    // backdrop never shows as a strip at its sides; they still turn a strip apart, a
    // neighbour overlapping a few units while it slides in.
    const float coverWidth = std::ceil(kCardStrip * eng::ScreenLayout::kWidestAspect / eng::ScreenLayout::kPortraitAspect);
    for (eng::Object* picture : pictures.children()) {
        back->listItems.emplace_back(picture->addComponent<CarouselItem>());
        if (eng::RectLayout* rect = eng::RectLayout::of(*picture)) rect->setSize({coverWidth, rect->size().y});
    }
    back->positionCurve = eng::ValueCurve::line(0.f, 0.f, 1.f, 1.f);
    back->scaleCurve = eng::ValueCurve{{0.f, 1.f}};
    back->cellWidth = kCardStrip; // a screen apart: one picture shows at a time
    back->yFixedPositionValue = 0.f;

    auto* front = cards.addComponent<CarouselView>();
    for (eng::Object* card : cards.children()) {
        const eng::LayoutBinder inCard(built, card);
        auto* item = card->addComponent<ChapterCarouselItem>();
        item->uButton = card->getComponent<eng::Button>();
        if (!item->uButton) throw eng::LayoutError("ui/lobby_carousel.json: chapter card '" + card->name + "' is not a button");
        inCard.bind("i_select", item->i_select);
        auto* chapter = card->addComponent<ChapterControl>();
        chapter->id = ChapterCarouselItem::chapterOfName(card->name);
        inCard.bind("i_map", chapter->i_map);
        inCard.bind("t_star", chapter->t_star);
        inCard.bind("i_lock", chapter->i_lock);
        front->listItems.emplace_back(item);
    }
    setUpFront(*front);
    front->evb = back;
    front->startCenterIndex = back->startCenterIndex = chapterOfProgress(static_cast<int>(front->listItems.size()));

    b.object("area_chapterDrag").addComponent<CarouselDragArea>()->carouselView = front;
    b.click("b_chapterLeft", front, [front] { front->OnBtnLeftClick(); });
    b.click("b_chapterRight", front, [front] { front->OnBtnRightClick(); });
    return *front;
}

} // namespace game

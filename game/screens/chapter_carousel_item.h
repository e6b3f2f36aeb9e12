// A chapter card of the carousel's front layer. Its object's name carries the chapter
// ("Chapter_3"); a tap turns the card to the middle, and a tap on the middle card opens
// the chapter, through the card's ChapterControl so a locked chapter stays shut.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/screens/carousel_item.h"

namespace game {

class ChapterCarouselItem : public CarouselItem {
public:
    eng::Ref<eng::Button> uButton;
    int id = 0; // the chapter number, 1-based
    eng::Ref<eng::Object> i_select; // the middle card's glow

    void visitRefs(eng::RefRemap& remap) override;
    void onDestroyed() override;

    void OnStart() override;
    void SetItemDepth(float depthCurveValue, int depthFactor, int itemCount) override;
    void SetSelectState(bool isCenter) override;

    // "Chapter_3" -> 3: the second part of a name split at '_'; 0 when it is not a whole number.
    static int chapterOfName(const std::string& name);

    void OnClickButton() { OnClickCarouselItem(); }
    void openLevelInfor();
};

} // namespace game

// A chapter card's star total and lock: a chapter opens once the last level of the one
// before has a star; locked, its picture is grey, its padlock shows and its stars hide.
// Refreshed when it starts and on every updateHUD. In the carousel, the card's taps go
// through the carousel (only the middle card opens), never through this one as well.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Graphic;
class Text;
} // namespace eng

namespace game {

class ChapterControl : public eng::Component {
public:
    static constexpr int kChapterLevels = 40;
    static constexpr int kChapterStars = 120;

    int id = 1;                     // the chapter number, 1-based
    eng::Ref<eng::Graphic> i_map;   // the chapter picture
    eng::Ref<eng::Text> t_star;     // "<stars>/120"; its parent is the star display
    eng::Ref<eng::Object> i_lock;   // the padlock of a locked chapter
    bool isLock = true;

    // The unlock test alone: chapter 1 is open, chapter N once level 40 x (N - 1) has a star.
    static bool isChapterLocked(int chapter);

    void visitRefs(eng::RefRemap& remap) override;
    void onStarted() override;
    void onDestroyed() override;

    void updateHUD();
    void click() { OnClick_select(id); }
    void OnClick_select(int chapter);
};

} // namespace game

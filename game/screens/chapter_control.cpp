/*
 * Derives a chapter's lock and star total from the level list and shows them on its card.
 * updateHUD() runs at start and on each GameBean::updateHUD event, and stores isLock, which
 * OnClick_select() relies on instead of testing the list again.
 */
#include "game/screens/chapter_control.h"

#include <string>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/screens/level_control.h"
#include "game/shell/framework_init.h"
#include "game/shell/music_control.h"
#include "game/shell/ui_material.h"

namespace game {

bool ChapterControl::isChapterLocked(int chapter) {
    // Zero-based index of the previous chapter's last level: chapter 3 gives 40 x 2 - 1 = 79.
    // Chapter 1 gives -1, so the checks below must return before it is used as an index.
    const long long last = static_cast<long long>(kChapterLevels) * (chapter - 1) - 1;
    if (last >= static_cast<long long>(GameBean::levelBeanList.size())) return true;
    if (chapter < 1) return true; // no such chapter
    if (chapter == 1) return false;
    return GameBean::levelBeanList[size_t(last)].levelStar == 0;
}

void ChapterControl::visitRefs(eng::RefRemap& remap) {
    remap(i_map);
    remap(t_star);
    remap(i_lock);
}

void ChapterControl::onStarted() {
    updateHUD();
    GameBean::updateHUD.subscribe(this, &ChapterControl::updateHUD);
}

// Pairs with the subscription in onStarted(), so the event does not call a destroyed card.
void ChapterControl::onDestroyed() { GameBean::updateHUD.unsubscribe(this, &ChapterControl::updateHUD); }

void ChapterControl::updateHUD() {
    isLock = isChapterLocked(id);
    eng::Object* starDisplay = t_star ? t_star->object().parent() : nullptr;
    if (eng::Object* lock = i_lock.get()) lock->setActive(isLock);
    if (isLock) {
        if (eng::Graphic* map = i_map.get()) {
            (FrameworkInit::instance ? FrameworkInit::instance->mat_grey : UiMaterial{true}).applyTo(*map);
        }
        if (starDisplay) starDisplay->setActive(false);
        return;
    }
    // Restores the normal material, since an earlier refresh may have left the picture grey.
    if (eng::Graphic* map = i_map.get()) UiMaterial{}.applyTo(*map);
    if (starDisplay) starDisplay->setActive(true);
    // Chapter 2 sums indices 40 to 79; a shorter list simply ends the sum early. An unlocked id is
    // at least 1, so the subtraction cannot go negative.
    const size_t first = static_cast<size_t>(kChapterLevels) * size_t(id - 1);
    int stars = 0;
    for (size_t i = first; i < first + kChapterLevels && i < GameBean::levelBeanList.size(); ++i) {
        stars += GameBean::levelBeanList[i].levelStar;
    }
    if (eng::Text* text = t_star.get()) text->text = std::to_string(stars) + "/" + std::to_string(kChapterStars);
}

void ChapterControl::OnClick_select(int chapter) {
    // isLock starts true, so clicks do nothing until the first refresh.
    if (isLock) return;
    GameHUDControl::chapterIndex = id - 1;
    MusicControl::sound(SoundName::ui_click);
    if (LevelControl* lobby = LevelControl::instance) lobby->openLevelInfor(chapter);
}

} // namespace game

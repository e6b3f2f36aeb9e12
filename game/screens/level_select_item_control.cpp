/*
 * Turns one level's table entry and the player's results into the look of a button, and acts on
 * its touch. setData stores the level's ID, data and lock, and open later relies on these, so
 * setData has to run first. Calling setData again redraws the button from current results. A touch
 * leads either to the information panel or, for a boss level, straight to the loading screen.
 */
#include "game/screens/level_select_item_control.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_binder.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"
#include "game/platform/ad_platform.h"
#include "game/platform/vorn_platform.h"
#include "game/screens/level_control.h"
#include "game/screens/level_select_control.h"
#include "game/shell/load_scene.h"
#include "game/shell/music_control.h"

namespace game {

namespace {

// Widgets whose Ref is empty are passed over.
void show(const eng::Ref<eng::Object>& object, bool on) {
    if (eng::Object* o = object.get()) o->setActive(on);
}

void playClick() {
    MusicControl::sound(SoundName::ui_click);
}

} // namespace

void LevelSelectItemControl::bindWidgets(const eng::LayoutBinder& b) {
    b.bind("t_levelBack", t_levelBack);
    b.bind("t_levelLight", t_levelLight);
    b.bind("starList", starList, kStars);
    b.bind("view_unlock", view_unlock);
    b.bind("view_lock", view_lock);
    b.bind("i_bossLeve", i_bossLeve);
    b.bind("i_current", i_current);
}

// An ID outside the table is clamped to its nearest end; with an empty table the button stays as
// it was.
void LevelSelectItemControl::setData(int id) {
    const std::vector<LevelData>& levels = GameData::instance().levelData;
    if (levels.empty()) return;
    levelID = std::clamp(id, 0, static_cast<int>(levels.size()) - 1);
    data = levels[size_t(levelID)];
    show(i_bossLeve, data.gameMode == kBossMode);
    const std::string number = std::to_string(levelID + 1);
    for (eng::Text* t : {t_levelBack.get(), t_levelLight.get()}) {
        if (t) t->text = number;
    }
    // The results list may be shorter than the level table; a level without an entry counts as 0
    // stars.
    const int stars = size_t(levelID) < GameBean::levelBeanList.size() ? GameBean::levelBeanList[size_t(levelID)].levelStar : 0;
    for (size_t k = 0; k < starList.size(); ++k) show(starList[k], static_cast<int>(k) < stars);
    // Everything is hidden first and the fitting parts are shown afterwards, so a repeated call
    // leaves nothing behind from the earlier state.
    show(view_lock, false);
    show(view_unlock, false);
    for (eng::Text* t : {t_levelBack.get(), t_levelLight.get()}) {
        if (t) t->object().setActive(false);
    }
    // With a progress of 11, indices 0 to 11 are open, 11 gets the rim and 12 onwards are locked.
    isLock = GameBean::getLevelProgrees() < levelID;
    show(i_current, GameBean::getLevelProgrees() == levelID);
    if (isLock) {
        show(view_lock, true);
    } else {
        show(view_unlock, true);
        // A locked button shows neither number. On an open one, a star value below 0 picks
        // t_levelBack, and 0 or more picks t_levelLight.
        if (eng::Text* t = stars < 0 ? t_levelBack.get() : t_levelLight.get()) t->object().setActive(true);
    }
    // A locked level takes no touch, so the report's buttons are the levels one can open.
    if (auto* button = object().getComponent<eng::Button>()) button->interactable = !isLock;
}

void LevelSelectItemControl::onStarted() {
    if (auto* button = object().getComponent<eng::Button>()) button->onClick.subscribe(this, &LevelSelectItemControl::open);
}

void LevelSelectItemControl::open() {
    // The button already refuses touches while locked; this check also covers direct calls.
    if (isLock) return;
    playClick();
    // Set before anything loads, because the chosen level is handed over through this global, not
    // as an argument.
    GameBean::currentLevelID = levelID;
    if (data.gameMode != kBossMode) {
        LoadScene::loadSceneAdd(std::string(sceneNameText(SceneName::LevelInfor)));
        return;
    }
    if (MusicControl* music = MusicControl::instance) music->stopMusic();
    playClick();
    const int count = static_cast<int>(GameData::instance().levelData.size());
    // Scene names count from 1, so index 11 loads "Level 12"; the cap keeps the number within the
    // table.
    const int number = std::min(GameBean::currentLevelID + 1, count);
    VornPlatform::FirebaseTrackLevelEvent(ADPlatform::FireBase_EnterGamelevel_N, std::to_string(GameBean::currentLevelID + 1));
    GameBean::selectGameMode = 0;
    LoadScene::loadSceneLoadingHUD("Level " + std::to_string(number));
    // The loading screen covers them until the level replaces every scene.
    if (LevelControl* lobby = LevelControl::instance) lobby->object().setActive(false);
    if (LevelSelectControl* select = LevelSelectControl::instance) select->object().setActive(false);
}

void LevelSelectItemControl::visitRefs(eng::RefRemap& remap) {
    remap(t_levelBack);
    remap(t_levelLight);
    remap(starList);
    remap(view_unlock);
    remap(view_lock);
    remap(i_bossLeve);
    remap(i_current);
}

} // namespace game

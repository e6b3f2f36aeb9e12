/*
 * Shows a chapter of levels as buttons and starts the one touched. create builds the layout and
 * hands it to attachTo, which binds the widgets and subscribes the clicks; onStarted then calls
 * refresh to fill in the player's results. levels and isLock share one index, the level's index in
 * the table, and click_level depends on the locks refresh has stored.
 */
#include "game/screens/lobby_stand_in.h"

#include <algorithm>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/button.h"
#include "game/platform/ad_platform.h"
#include "game/platform/vorn_platform.h"
#include "engine/ui/layout_binder.h"
#include "engine/ui/layout_error.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"
#include "game/screens/game_layouts.h"
#include "game/shell/framework_init.h"
#include "game/shell/load_scene.h"
#include "game/shell/music_control.h"

namespace game {

LobbyStandIn& LobbyStandIn::create(eng::Engine& engine) {
    const eng::BuiltLayout built = GameLayouts::build("lobby_stand_in", nullptr);
    try {
        // attachTo may fail after the component is already on the root, so the built objects are
        // taken down here before the error goes on to the caller.
        return attachTo(built);
    } catch (const eng::LayoutError&) {
        built.root->setActive(false); // half-bound: it must not come to life
        engine.destroy(built.root.get());
        throw;
    }
}

LobbyStandIn& LobbyStandIn::attachTo(const eng::BuiltLayout& built) {
    auto* lobby = built.root->addComponent<LobbyStandIn>();
    const eng::LayoutBinder b(built);
    std::vector<eng::Ref<eng::Object>> buttons;
    b.bind("b_level", buttons, kChapterLevels);
    // With a table of 25 levels, buttons 25 to 39 are hidden and never enter levels. The rest are
    // added in order, so a position in levels is also the level index.
    const int count = std::min<int>(kChapterLevels, static_cast<int>(GameData::instance().levelData.size()));
    for (int i = 0; i < kChapterLevels; ++i) {
        eng::Object* button = buttons[size_t(i)].get();
        if (i >= count) {
            button->setActive(false); // a table shorter than a chapter
            continue;
        }
        // The widget names repeat in every button, so each lookup is narrowed to the button at
        // hand.
        const eng::LayoutBinder inButton(built, button);
        LevelButton level;
        level.b_level = button;
        inButton.bind("t_level", level.t_level);
        inButton.bind("i_lock", level.i_lock);
        inButton.bind("view_stars", level.view_stars);
        inButton.bind("i_star", level.i_star, kStars);
        lobby->levels.push_back(std::move(level));
        // The index is captured by value: each handler keeps its own level after the loop has
        // moved on.
        button->getComponent<eng::Button>()->onClick.subscribe(lobby, [lobby, i] { lobby->click_level(i); });
    }
    return *lobby;
}

// The Refs sit inside the LevelButton entries, so each entry is walked; isLock holds plain values
// and needs no remapping.
void LobbyStandIn::visitRefs(eng::RefRemap& remap) {
    for (LevelButton& level : levels) {
        remap(level.b_level);
        remap(level.t_level);
        remap(level.i_lock);
        remap(level.view_stars);
        remap(level.i_star);
    }
}

void LobbyStandIn::onStarted() {
    if (MusicControl* music = MusicControl::instance) music->playMusic(MusicName::bg_lobby);
    refresh();
}

void LobbyStandIn::refresh() {
    const int next = GameBean::getLevelProgrees();
    // Resized to match levels on every call. Before the first refresh it is empty, and click_level
    // then turns down every index.
    isLock.assign(levels.size(), false);
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelButton& level = levels[i];
        const int stars = i < GameBean::levelBeanList.size() ? GameBean::levelBeanList[i].levelStar : 0;
        // The player's next level is itself open: with next at 5, indices 0 to 5 can be played and
        // 6 onwards are locked.
        isLock[i] = next < static_cast<int>(i);
        if (eng::Text* number = level.t_level.get()) {
            number->text = std::to_string(i + 1);
            // The number gives way to the padlock, so one of the two shows at a time.
            number->object().setActive(!isLock[i]);
        }
        if (eng::Object* lock = level.i_lock.get()) lock->setActive(isLock[i]);
        if (eng::Object* view = level.view_stars.get()) view->setActive(stars > 0);
        for (size_t k = 0; k < level.i_star.size(); ++k) {
            // Stars light up from the left of the list: 2 stars turn on entries 0 and 1 and turn
            // off entry 2.
            if (eng::Object* star = level.i_star[k].get()) star->setActive(static_cast<int>(k) < stars);
        }
        // A locked level takes no touch, so the report's buttons are the levels one can play.
        if (auto* press = level.b_level->getComponent<eng::Button>()) press->interactable = !isLock[i];
        if (auto* look = level.b_level->getComponent<eng::Graphic>()) {
            // The default material is put back on open levels, so a button greyed by an earlier
            // refresh loses its grey once its level opens. Without a FrameworkInit, locked buttons
            // keep the default look too.
            if (isLock[i] && FrameworkInit::instance) FrameworkInit::instance->mat_grey.applyTo(*look);
            else UiMaterial{}.applyTo(*look);
        }
    }
}

void LobbyStandIn::click_level(int index) {
    // The negative check comes first, because a negative index cast to size_t would become a huge
    // number. The size check then guards the lock lookup.
    if (index < 0 || static_cast<size_t>(index) >= isLock.size() || isLock[size_t(index)]) return;
    if (MusicControl* music = MusicControl::instance) music->playSound(SoundName::ui_click);
    GameBean::selectGameMode = 0;
    // The global keeps the 0-based index, while the tracked event and the scene name count from 1:
    // index 0 loads "Level 1".
    GameBean::currentLevelID = index;
    VornPlatform::FirebaseTrackLevelEvent(ADPlatform::FireBase_EnterGamelevel_N, std::to_string(index + 1));
    LoadScene::loadSceneLoadingHUD("Level " + std::to_string(index + 1));
}

} // namespace game

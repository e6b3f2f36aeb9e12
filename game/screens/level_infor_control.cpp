/*
 * Runs the window shown before a level: its number, the stars earned so far, the props to take
 * along and the play button. bind fills the fields and sets up the prop slots, which share one
 * BuyPropPanel. onStarted then calls initLevelInfor, which brings GameBean::currentLevelID into
 * range before the title and stars are drawn from it. The window is left through close or, on
 * play, through LoadScene with the level's scene name; a watched video returns to getReward, which
 * adds one prop and saves.
 */
#include "game/screens/level_infor_control.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/layout_binder.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/data/game_data.h"
#include "game/data/language_mananger.h"
#include "game/level_ui/game_hud_control.h"
#include "game/platform/ad_platform.h"
#include "game/platform/rewarded_video.h"
#include "game/platform/vorn_platform.h"
#include "game/screens/buy_prop_panel.h"
#include "game/screens/screen_window.h"
#include "game/screens/select_prop_control.h"
#include "game/screens/tips_control.h"
#include "game/shell/load_scene.h"
#include "game/shell/music_control.h"

namespace game {

namespace {

// Cast to int so that it can be compared with level ids, which may be negative before they are
// clamped.
int levelCount() { return static_cast<int>(GameData::instance().levelData.size()); }

void playClick() {
    MusicControl::sound(SoundName::ui_click);
}

} // namespace

void LevelInforControl::registerScene(eng::SceneManager& scenes) {
    ScreenWindow::registerScene<LevelInforControl>(scenes, std::string(sceneNameText(SceneName::LevelInfor)), "level_infor");
}

void LevelInforControl::bind(const eng::LayoutBinder& b) {
    p_levelInfor = &b.object("p_levelInfor");
    b.bind("t_levelInfor", t_levelInfor);
    b.bind("starsList", starsList, 3);
    b.bind("i_maskEvent", i_maskEvent);
    b.bind("t_3starInfor", t_3starInfor);
    b.bind("b_randomPropBack", b_randomPropBack);
    b.bind("guide_view_prop", guide_view_prop);
    b.bind("guide_prop_1", guide_prop_1);
    b.bind("guide_prop_2", guide_prop_2);
    b.bind("guide_prop_3", guide_prop_3);
    b.bind("guide_start", guide_start);
    b.click("Card/b_close", this, &LevelInforControl::click_closeLevelInfor);
    b.click("b_play", this, &LevelInforControl::click_playGame);
    b.click("b_randomPropBack", this, &LevelInforControl::click_getRandomProp);
    eng::Object& buyProp = b.object("p_buyProp");
    // Made before the slots, because each of them is handed this panel as its market.
    buyPropPanel = buyProp.addComponent<BuyPropPanel>();
    buyPropPanel->bindWidgets(eng::LayoutBinder(b.layout(), &buyProp));
    for (int i = 0; i < kPreLevelProps; ++i) {
        // Names count from 1 and prop ids from 0: "b_prop_1" gets propID 0.
        eng::Object& slot = b.object("b_prop_" + std::to_string(i + 1));
        auto* prop = slot.addComponent<SelectPropControl>();
        prop->propID = i;
        prop->market = buyPropPanel;
        // This binder starts at the slot, so the same widget names can be used inside each slot
        // without clashing.
        prop->bindWidgets(eng::LayoutBinder(b.layout(), &slot));
        props[size_t(i)] = prop;
    }
}

void LevelInforControl::onCreated() { instance = this; }

void LevelInforControl::onDestroyed() {
    if (instance == this) instance = nullptr;
}

void LevelInforControl::onStarted() {
    // The mask goes up in click_playGame, so a fresh window starts with it down.
    if (eng::Object* mask = i_maskEvent.get()) mask->setActive(false);
    initLevelInfor();
}

void LevelInforControl::initLevelInfor() {
    showVideoButton();
    const int count = levelCount();
    // With 40 levels an id of 45 becomes 39 and -1 becomes 0. An empty table is left out because
    // std::clamp needs its upper bound not to be below the lower one, and here it would be -1.
    if (count > 0) GameBean::currentLevelID = std::clamp(GameBean::currentLevelID, 0, count - 1);
    VornPlatform::FirebaseTrackLevelEvent(ADPlatform::FireBase_ChooseGamelevel_N, std::to_string(GameBean::currentLevelID + 1));
    // Emptied before the slots are initialised, so that no choice from an earlier visit is carried
    // into this level.
    GameHUDControl::prop_select = {};
    for (const eng::Ref<SelectPropControl>& prop : props) {
        if (SelectPropControl* p = prop.get()) p->init();
    }
    showTitle();
    const int id = GameBean::currentLevelID;
    // The list may be shorter than the level table; a level without an entry shows no stars. The
    // sign is tested first, as a negative id would turn into a huge index.
    const int stars = id >= 0 && size_t(id) < GameBean::levelBeanList.size() ? GameBean::levelBeanList[size_t(id)].levelStar : 0;
    for (size_t k = 0; k < starsList.size(); ++k) {
        // With 2 stars, indexes 0 and 1 are lit and index 2 is hidden.
        if (eng::Object* star = starsList[k].get()) star->setActive(static_cast<int>(k) < stars);
    }
}

void LevelInforControl::refreshText() { showTitle(); }

// The title's "~" is the level's number, in whatever language is shown.
void LevelInforControl::showTitle() {
    eng::Text* title = t_levelInfor.get();
    if (!title) return;
    std::string text = title->text;
    try {
        // Fetched afresh each time: the "~" in the title on screen has already been replaced, so
        // that text could not be filled in again.
        text = LanguageMananger::getText("key_levelInfor_title");
    } catch (const std::exception&) {
        text = "Level ~"; // a table without the key: the layout's own words
    }
    // Only the first "~" is replaced, and a text without one stays as it is. Id 4 turns "Level ~"
    // into "Level 5".
    if (const size_t at = text.find('~'); at != std::string::npos) text.replace(at, 1, std::to_string(GameBean::currentLevelID + 1));
    title->text = text;
}

void LevelInforControl::showVideoButton() {
    if (eng::Object* button = b_randomPropBack.get()) button->setActive(VornPlatform::HasVideo(ADPlatform::PAGE_GIFT));
}

void LevelInforControl::click_closeLevelInfor() {
    playClick();
    close();
}

void LevelInforControl::click_playGame() {
    // Further presses are ignored, or each would ask for the level to be loaded again. The mask
    // backs this up.
    if (isClickPlay) return;
    if (eng::Object* mask = i_maskEvent.get()) mask->setActive(true);
    isClickPlay = true;
    if (MusicControl* music = MusicControl::instance) music->stopMusic();
    playClick();
    const int count = levelCount();
    // Id 4 loads "Level 5". The inner max keeps the clamp's bounds in order when the table is
    // empty, which then gives "Level 1".
    const int number = std::clamp(GameBean::currentLevelID + 1, 1, std::max(count, 1));
    VornPlatform::FirebaseTrackLevelEvent(ADPlatform::FireBase_EnterGamelevel_N, std::to_string(GameBean::currentLevelID + 1));
    GameBean::selectGameMode = 0;
    LoadScene::loadSceneLoadingHUD("Level " + std::to_string(number));
}

void LevelInforControl::click_getRandomProp() {
    playClick();
    // Without a video the method ends here, and neither a prop nor a tracking event follows.
    if (!RewardedVideo::show(ADPlatform::PAGE_GIFT, this, &LevelInforControl::getReward)) return;
    VornPlatform::FirebaseTrackEvent(ADPlatform::FireBase_ClickItemAD);
    VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_RewardAds_Event, ADPlatform::FireBase_RewardAds_Event);
    VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_RewardAds_User, ADPlatform::FireBase_RewardAds_User);
    VornPlatform::AdjustTrackEvent(ADPlatform::Adjust_TotalRewardAds_Event, ADPlatform::FireBase_TotalRewardAds_Event);
}

void LevelInforControl::getReward() {
    // Drawn from the whole of playerProp, not just the props offered in this window; the upper
    // bound is not included.
    const int prop = eng::Engine::current().random().range(0, static_cast<int>(GameBean::playerProp.size()));
    GameBean::playerProp[size_t(prop)] = GameBean::addCount(GameBean::playerProp[size_t(prop)], 1, GameBean::kCountRange);
    if (TipsControl* tips = TipsControl::instance) tips->showGetRes({{prop, 1}});
    GameBean::savePlayerData();
    // The video just watched may have been the last one ready, so the button is checked again.
    showVideoButton();
    VornPlatform::FirebaseTrackEvent(ADPlatform::FireBase_FinishItemAD);
}

// Each Ref belongs here, those inside starsList and props included; a new one needs its own line.
void LevelInforControl::visitRefs(eng::RefRemap& remap) {
    remap(t_levelInfor);
    remap(starsList);
    remap(i_maskEvent);
    remap(t_3starInfor);
    remap(b_randomPropBack);
    remap(guide_view_prop);
    remap(guide_prop_1);
    remap(guide_prop_2);
    remap(guide_prop_3);
    remap(guide_start);
    remap(p_levelInfor);
    for (auto& prop : props) remap(prop);
    remap(buyPropPanel);
}

} // namespace game

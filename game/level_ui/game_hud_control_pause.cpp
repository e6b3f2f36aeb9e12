// The HUD's pause panel: it holds the level, switches the music and the sounds, closes
// on its button or the back key, and opens on the desktop's P or Space or when the
// window loses focus during play.
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/ui/toggle.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/level_ui/guide_manange.h"
#include "game/platform/vorn_platform.h"
#include "game/shell/framework_init.h"
#include "game/shell/load_scene.h"
#include "game/shell/music_control.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"

namespace game {

namespace {

void playClick() {
    MusicControl::sound(SoundName::ui_click);
}

bool shown(const eng::Ref<eng::Object>& panel) { return panel && panel->activeSelf(); }

} // namespace

void GameHUDControl::showPause() {
    if (GuideManange::isDoGuide) return;
    playClick();
    if (GameBean::getInsterstitialCdReady()) VornPlatform::ShowInterstitial("GamePause", false);
    eng::Object* panel = p_pause.get();
    if (panel) panel->setActive(true);
    startRoutine(pauseBall());
    FrameworkInit::closeList.emplace_back(panel, [hud = eng::Ref<GameHUDControl>(this)] {
        if (hud) hud->click_closePause();
    });
}

void GameHUDControl::click_closePause() {
    playClick();
    if (eng::Object* panel = p_pause.get()) panel->setActive(false);
    startRoutine(continueBall());
}

void GameHUDControl::showMusicSwitch(bool isOn) {
    playClick();
    GameBean::isMusicOn = isOn ? 1 : 0;
    if (MusicControl* music = MusicControl::instance) {
        if (isOn) music->playMusic();
        else music->pauseMusic();
    }
    GameBean::saveSound();
}

void GameHUDControl::showSoundSwitch(bool isOn) {
    // The click is the last sound before silence; switching on stays quiet.
    if (!isOn) playClick();
    GameBean::isSoundOn = isOn ? 1 : 0;
    GameBean::saveSound();
}

void GameHUDControl::click_quit() {
    playClick();
    LoadScene::loadNewScene(std::string(sceneNameText(SceneName::Level)));
}

bool GameHUDControl::inPlay() const {
    if (isGamePause || isLose || GuideManange::isDoGuide) return false;
    for (const eng::Ref<eng::Object>* panel : {&p_pause, &p_moveBack, &p_win, &p_lose, &p_winEndless, &p_buyProp}) {
        if (shown(*panel)) return false;
    }
    const BonuseCenter* props = currentBonuseCenter.get();
    const ControlOfPl* turret = props ? props->currentCop.get() : nullptr;
    return !turret || turret->Player_off == 0;
}

void GameHUDControl::update() {
    const eng::Input& input = engine().input();
    if (!input.keyDown(eng::Key::P) && !input.keyDown(eng::Key::Space)) return;
    if (shown(p_pause)) click_closePause();
    else if (inPlay()) showPause();
}

void GameHUDControl::onAppFocus(bool hasFocus) {
    if (!hasFocus && inPlay()) showPause();
}

} // namespace game

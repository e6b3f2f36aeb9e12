/*
 * Puts the controller on the root of a built title layout, routes the play button to it, starts
 * the lobby track when it starts and asks for the next scene on a press.
 */
#include "game/screens/menu_control.h"

#include <string>

#include "engine/ui/layout_binder.h"
#include "game/platform/ad_platform.h"
#include "game/platform/vorn_platform.h"
#include "game/shell/load_scene.h"
#include "game/shell/music_control.h"

namespace game {

MenuControl& MenuControl::attachTo(const eng::BuiltLayout& built) {
    auto* menu = built.root->addComponent<MenuControl>();
    eng::LayoutBinder(built).click("b_play", menu, &MenuControl::click_play);
    return *menu;
}

void MenuControl::onStarted() {
    // The title also runs without a MusicControl instance; the track is then just not requested.
    if (MusicControl* music = MusicControl::instance) music->playMusic(MusicName::bg_lobby);
}

void MenuControl::click_play() {
    MusicControl::sound(SoundName::ui_click);
    LoadScene::loadNewScene(std::string(sceneNameText(SceneName::Level)));
    VornPlatform::FirebaseTrackEvent(ADPlatform::FireBase_LaunchGame);
}

} // namespace game

// The win and lose panels' no-ads offer: shown until the player owns the no-ads pass,
// its button leading to the shop's purchase page.
#include "engine/core/object.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/screens/tips_control.h"
#include "game/shell/music_control.h"

namespace game {

void GameHUDControl::showAdsOffer() {
    const bool offered = GameBean::isAdState != 1;
    for (eng::Object* offer : {view_ads_win.get(), view_ads_fail.get()}) {
        if (offer) offer->setActive(offered);
    }
}

void GameHUDControl::disableAdsButton() {
    for (eng::Object* offer : {view_ads_win.get(), view_ads_fail.get()}) {
        if (offer) offer->setActive(false);
    }
}

void GameHUDControl::click_showShop() {
    MusicControl::sound(SoundName::ui_click);
    // The shop opens on its purchase page once it is in the game; until then the notice.
    if (TipsControl* tips = TipsControl::instance) tips->showComingSoonTips();
}

} // namespace game

// The HUD's bind list: its widget fields by their names in ui/level_hud.json and the
// panels' buttons on their handlers.
#include "engine/anim/skeleton_player.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_binder.h"
#include "engine/ui/text.h"
#include "game/level_ui/game_hud_control.h"

namespace game {

// bind fills a field, while click and changed attach handlers, so a widget that is both shown or
// hidden and pressed, such as b_freeRevive, needs a line of each kind.
void GameHUDControl::bind(const eng::LayoutBinder& b) {
    b.bind("HUD Canvas", graphicRaycaster);
    b.bind("view_scores", view_scores);
    b.bind("t_scores", t_scores);
    b.bind("i_progress", i_progress);
    // i_stars is a vector with no size of its own, so the count is given here. The prop arrays
    // below carry theirs in their type.
    b.bind("i_stars", i_stars, 5);

    b.bind("view_skills", view_skills);
    // The order within these arrays is the button order: index 0 belongs to prop 3, index 1 to
    // prop 4 and index 2 to prop 5.
    b.bind("i_addProp", i_addProp);
    b.bind("t_propNum", t_propNum);
    b.bind("t_propPackPrice", t_propPackPrice);
    b.bind("spine_propEffTimeBack", spine_propEffTimeBack);
    b.bind("spine_propEffBomb", spine_propEffBomb);
    b.bind("spine_propEffDestroySameColorBall", spine_propEffDestroySameColorBall);
    b.click("b_timeBack", this, &GameHUDControl::click_timeBack);
    b.click("b_bomb", this, &GameHUDControl::click_Bomb);
    b.click("b_destroySameColorBall", this, &GameHUDControl::click_DestroySameColorBall);
    b.bind("p_buyProp", p_buyProp);
    b.bind("i_buyPropIcon", i_buyPropIcon);
    b.bind("t_buyPropName", t_buyPropName);
    // t_price also occurs under b_goldRevive, so the parent's name is part of the path.
    b.bind("b_buyProp/t_price", t_buyPropPrice);
    b.click("b_buyProp", this, &GameHUDControl::buyProp);
    b.click("p_buyProp/b_close", this, &GameHUDControl::click_closeBuyProp);

    b.click("b_pause", this, &GameHUDControl::showPause);
    b.bind("p_pause", p_pause);
    b.bind("toggle_music", toggle_music);
    b.bind("toggle_sound", toggle_sound);
    // The handlers take the toggle's new state as their bool argument.
    b.changed("toggle_music", this, &GameHUDControl::showMusicSwitch);
    b.changed("toggle_sound", this, &GameHUDControl::showSoundSwitch);
    b.click("b_closePause", this, &GameHUDControl::click_closePause);
    b.click("p_pause/b_quit", this, &GameHUDControl::click_quit);

    b.bind("p_moveBack", p_moveBack);
    b.bind("b_freeRevive", b_freeRevive);
    b.bind("b_goldRevive", b_goldRevive);
    b.bind("b_goldRevive/t_price", t_revivePrice);
    b.bind("b_closeRevive", b_closeRevive);
    // Both revive buttons share click_revive; the lambdas supply the argument that tells video
    // (true) from gold (false).
    b.click("b_freeRevive", this, [this] { click_revive(true); });
    b.click("b_goldRevive", this, [this] { click_revive(false); });
    b.click("b_closeRevive", this, &GameHUDControl::click_cancelMoveBack);
    b.bind("b_toWin", b_toWin);
    // Attached in any build; onStarted hides the button unless isDebug is set.
    b.click("b_toWin", this, &GameHUDControl::debug_toWin);

    b.bind("p_win", p_win);
    // Star events index this row from one: "star3" lights entry 2. An event numbered above the
    // row's size lights nothing, so the count must cover the highest star the animations send.
    b.bind("winStars", winStars, 3);
    b.bind("view_win_infor", view_win_infor);
    b.bind("spine_win", spine_win);
    b.bind("t_goldNum", t_goldNum);
    b.bind("i_key", i_key);
    b.bind("b_doubleAds", b_doubleAds);
    b.bind("b_next", b_next);
    b.bind("i_prop1", i_prop1);
    b.bind("i_prop2", i_prop2);
    b.click("b_doubleAds", this, &GameHUDControl::click_doubleRewarde);
    b.click("b_next", this, &GameHUDControl::click_nextLevel);

    b.bind("p_lose", p_lose);
    b.bind("view_lose_infor", view_lose_infor);
    b.bind("spine_lose", spine_lose);
    b.click("p_lose/b_replay", this, &GameHUDControl::click_replay);

    b.bind("view_ads_win", view_ads_win);
    b.bind("view_ads_fail", view_ads_fail);
    b.click("b_noAds_win", this, &GameHUDControl::click_showShop);
    b.click("b_noAds_fail", this, &GameHUDControl::click_showShop);

    b.bind("p_winEndless", p_winEndless);
    b.bind("t_goldEndlessNum", t_goldEndlessNum);
    b.bind("i_keyEndless", i_keyEndless);
    b.bind("spine_winEndless", spine_winEndless);
    // Animations whose names start with "UI_wujin_" light this row instead of winStars, up to
    // "star5" at entry 4.
    b.bind("endlessStars", endlessStars, 5);
    // The lose panel has a b_replay too, so each is named through its panel; both lead to
    // click_replay.
    b.click("p_winEndless/b_replay", this, &GameHUDControl::click_replay);
}

} // namespace game

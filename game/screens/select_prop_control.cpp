/*
 * Shows one prop slot from shared state: init() copies the owned count into propNum and reads the
 * chosen mark from GameHUDControl::prop_select, on start and on every updateHUD notice. A touch
 * then decides by that copy, either flipping the shared flag or handing the slot to the purchase
 * panel.
 */
#include "game/screens/select_prop_control.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/layout_binder.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/screens/buy_prop_panel.h"
#include "game/shell/music_control.h"

namespace game {

void SelectPropControl::bindWidgets(const eng::LayoutBinder& b) {
    b.bind("t_num", t_num);
    b.bind("i_select", i_select);
    b.bind("i_add", i_add);
    b.bind("t_price", t_price);
}

void SelectPropControl::onStarted() {
    GameBean::updateHUD.subscribe(this, &SelectPropControl::init);
    if (auto* button = object().getComponent<eng::Button>()) button->onClick.subscribe(this, &SelectPropControl::click_select);
    init();
}

void SelectPropControl::onDestroyed() { GameBean::updateHUD.unsubscribe(this, &SelectPropControl::init); }

void SelectPropControl::init() {
    // propID must be a valid index of both playerProp and prop_select by the time the component
    // starts.
    propNum = GameBean::playerProp[size_t(propID)];
    if (eng::Text* num = t_num.get()) num->text = std::to_string(propNum);
    if (eng::Object* add = i_add.get()) add->setActive(propNum <= 0);
    if (eng::Text* price = t_price.get()) price->text = std::to_string(BuyPropPanel::price(propID));
    if (eng::Object* mark = i_select.get()) mark->setActive(GameHUDControl::prop_select[size_t(propID)]);
}

void SelectPropControl::click_select() {
    if (propNum <= 0) {
        MusicControl::sound(SoundName::ui_click);
        if (BuyPropPanel* panel = market.get()) panel->showBuyProp(propID, this);
        return;
    }
    MusicControl::sound(SoundName::select_prop);
    // A reference into the shared array: flipping it changes the choice itself, and the mark
    // follows without waiting for a notice.
    bool& taken = GameHUDControl::prop_select[size_t(propID)];
    taken = !taken;
    if (eng::Object* mark = i_select.get()) mark->setActive(taken);
}

void SelectPropControl::visitRefs(eng::RefRemap& remap) {
    remap(t_num);
    remap(i_select);
    remap(i_add);
    remap(t_price);
    remap(market);
}

} // namespace game

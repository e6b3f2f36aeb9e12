/*
 * Offers a pack of one prop for gold and carries out the purchase. showBuyProp stores the prop and
 * the asking slot, fills in the picture, texts and price, and opens the panel. buyProp reads that
 * state back, checks the gold, changes and saves the counts, then refreshes the HUD and reports
 * the events. bindWidgets has to run first, since it connects the widgets and both buttons.
 */
#include "game/screens/buy_prop_panel.h"

#include <exception>
#include <string>
#include <string_view>

#include "engine/ui/image.h"
#include "engine/ui/layout_binder.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/data/language_mananger.h"
#include "game/level_ui/game_hud_control.h"
#include "game/platform/ad_platform.h"
#include "game/platform/vorn_platform.h"
#include "game/screens/game_layouts.h"
#include "game/screens/select_prop_control.h"
#include "game/screens/tips_control.h"
#include "game/shell/framework_init.h"
#include "game/shell/music_control.h"

namespace game {

namespace {

// Indexed by prop id like kPropPackGold, so a new prop needs an entry in both event tables too.
constexpr std::array<std::string_view, 3> kCostEvents{ADPlatform::FireBase_CostGoldItem_1, ADPlatform::FireBase_CostGoldItem_2,
                                                     ADPlatform::FireBase_CostGoldItem_3};
constexpr std::array<std::string_view, 3> kPurchaseEvents{ADPlatform::FireBase_PurchaselItem_1, ADPlatform::FireBase_PurchaselItem_2,
                                                         ADPlatform::FireBase_PurchaselItem_3};

// The guard for each array indexed by prop id in this panel; the price table's size sets the
// range.
bool isProp(int id) { return id >= 0 && id < static_cast<int>(BuyPropPanel::kPropPackGold.size()); }

void setLocalised(const eng::Ref<eng::Text>& text, const std::string& key) {
    eng::Text* t = text.get();
    if (!t) return;
    try {
        t->text = LanguageMananger::getText(key);
    } catch (const std::exception&) {
        // A missing key keeps the layout's text.
    }
}

} // namespace

// An id out of range costs 0, so callers check isProp before they treat the result as a price.
int BuyPropPanel::price(int id) { return isProp(id) ? kPropPackGold[size_t(id)] : 0; }

void BuyPropPanel::bindWidgets(const eng::LayoutBinder& b) {
    p_buyProp = &b.object("p_buyProp");
    b.bind("i_propIcon", i_propIcon);
    b.bind("t_propName", t_propName);
    b.bind("t_propInfor", t_propInfor);
    b.bind("b_buyProp/t_price", t_propPrice);
    b.click("b_buyProp", this, &BuyPropPanel::buyProp);
    b.click("b_close", this, &BuyPropPanel::click_closeBuyProp);
}

void BuyPropPanel::showBuyProp(int id, SelectPropControl* _spc) {
    if (!isProp(id)) return;
    spc = _spc;
    tempPropID = id;
    if (eng::Image* icon = i_propIcon.get()) icon->sprite = GameLayouts::builder().sprite("ui/prop_" + std::to_string(id));
    if (eng::Text* t = t_propPrice.get()) t->text = std::to_string(price(id));
    // Text keys count from 1 while the sprites count from 0: prop 0 shows ui/prop_0 with
    // key_propName_1.
    setLocalised(t_propName, "key_propName_" + std::to_string(id + 1));
    setLocalised(t_propInfor, "key_propInfor_" + std::to_string(id + 1));
    eng::Object* panel = p_buyProp.get();
    // A panel already open has just taken the new offer; returning here keeps it from adding a
    // second back-key entry.
    if (!panel || panel->activeSelf()) return;
    panel->setActive(true);
    // The back key closes it like its close button; a closed panel's entry goes stale.
    FrameworkInit::closeList.emplace_back(panel, [alive = eng::Ref<BuyPropPanel>(this)] {
        // The entry can outlive this component, so it holds a Ref and tests it instead of
        // capturing a bare pointer.
        if (alive) alive->click_closeBuyProp();
    });
}

void BuyPropPanel::buyProp() {
    // tempPropID is -1 until a first offer, so an early press does nothing.
    if (!isProp(tempPropID)) return;
    const int id = tempPropID;
    const int cost = price(id);
    // Gold equal to the cost is enough: 120 gold buys prop 1 and leaves 0.
    if (GameBean::playerGolds < cost) {
        // The shop's purchase tab comes later; until then the notice says why nothing happened.
        if (TipsControl* tips = TipsControl::instance) tips->showNoGoldTips();
        return;
    }
    GameBean::playerProp[size_t(id)] = GameBean::addCount(GameBean::playerProp[size_t(id)], kPropPackCount, GameBean::kCountRange);
    GameBean::playerGolds = GameBean::addCount(GameBean::playerGolds, -cost, GameBean::kGoldRange);
    // Saved only after both counts have changed; a save between the two lines above could store
    // props that were not paid for.
    GameBean::savePlayerData(); // the gold and the props together, or neither
    GameBean::FuncUpdateHUD();  // the slots and the gold show the new counts
    VornPlatform::FirebaseTrackResEvent(kCostEvents[size_t(id)], std::to_string(cost));
    VornPlatform::FirebaseTrackEvent(kPurchaseEvents[size_t(id)]);
    if (TipsControl* tips = TipsControl::instance) tips->showGetRes({{id, kPropPackCount}});
    // The slot may be gone or may never have been given, and one whose prop is already selected is
    // not clicked again.
    if (SelectPropControl* slot = spc.get(); slot && !GameHUDControl::prop_select[size_t(id)]) slot->click_select();
}

void BuyPropPanel::click_closeBuyProp() {
    MusicControl::sound(SoundName::ui_click);
    // Drops the slot but keeps tempPropID; the next showBuyProp sets both again.
    spc = nullptr;
    if (eng::Object* panel = p_buyProp.get()) panel->setActive(false);
}

// Covers each Ref field of the panel; a new one has to be added here as well.
void BuyPropPanel::visitRefs(eng::RefRemap& remap) {
    remap(p_buyProp);
    remap(i_propIcon);
    remap(t_propName);
    remap(t_propInfor);
    remap(t_propPrice);
    remap(spc);
}

} // namespace game

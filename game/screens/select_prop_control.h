// One pre-level prop slot of the level information panel: how many of the prop the
// player owns, whether it is taken into the level; with none left a touch offers a pack.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class LayoutBinder;
class Text;
} // namespace eng

namespace game {

class BuyPropPanel;

class SelectPropControl : public eng::Component {
public:
    int propID = 0;                 // prop index 0, 1 or 2
    eng::Ref<eng::Text> t_num;      // number owned
    eng::Ref<eng::Object> i_select; // shown while the prop is taken into the level
    eng::Ref<eng::Object> i_add;    // buy-more mark with the pack's price, shown with none owned
    eng::Ref<eng::Text> t_price;    // that price
    int propNum = 0;                // the owned count last read
    eng::Ref<BuyPropPanel> market;  // the purchase panel a slot with none left opens

    // The widgets of the slot, found below `scope`.
    void bindWidgets(const eng::LayoutBinder& binder);

    // Reads the owned count and shows it.
    void init();
    // The slot's touch: with none owned, the purchase panel for this prop; else the prop
    // is taken into the level or left out again.
    void click_select();

    void onStarted() override; // listens for updateHUD
    void onDestroyed() override;
    void visitRefs(eng::RefRemap& remap) override;
};

} // namespace game

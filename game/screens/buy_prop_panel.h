// The pre-level prop purchase panel of the level information panel (its part
// ui/level_infor_buy_prop.json): a pack of three of one prop for gold, offered when a slot
// has none left. A purchase asked for by a slot leaves that slot showing the new count
// with the prop taken; the panel stays open. While open it is on the back-key stack.
#pragma once

#include <array>

#include "engine/core/ref.h"
#include "engine/core/component.h"

namespace eng {
class Image;
class LayoutBinder;
class Text;
} // namespace eng

namespace game {

class SelectPropControl;

class BuyPropPanel : public eng::Component {
public:
    static constexpr int kPropPackCount = 3; // props one purchase grants
    static constexpr std::array<int, 3> kPropPackGold{100, 120, 150}; // gold per pack, by prop index

    // The gold price of a pack of prop `id` (0 to 2).
    static int price(int id);

    eng::Ref<eng::Object> p_buyProp;
    eng::Ref<eng::Image> i_propIcon;
    eng::Ref<eng::Text> t_propName, t_propInfor, t_propPrice;
    eng::Ref<SelectPropControl> spc; // the slot that asked, if any
    int tempPropID = -1;             // the prop offered

    // Its widgets and buttons, below `p_buyProp` of the binder's layout.
    void bindWidgets(const eng::LayoutBinder& binder);
    void visitRefs(eng::RefRemap& remap) override;

    // Opens the panel offering a pack of prop `id` for the slot `_spc` (may be null).
    void showBuyProp(int id, SelectPropControl* _spc);
    // Its buy button: gold short, the notice says so and nothing is taken.
    void buyProp();
    void click_closeBuyProp();
};

} // namespace game

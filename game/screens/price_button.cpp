/*
 * Keeps the last price as a number even when no label is bound to display it.
 */
#include "game/screens/price_button.h"

#include <string>

#include "engine/ui/text.h"

namespace game {

void PriceButton::setPrice(int gold) {
    price_ = gold;
    if (eng::Text* text = t_price.get()) text->text = std::to_string(gold);
}

void PriceButton::visitRefs(eng::RefRemap& remap) { remap(t_price); }

} // namespace game

/*
 * Sums the rewards by resource id first, then walks the items in id order, so places follow the id
 * and not the order of the list.
 */
#include "game/screens/reward_row.h"

#include <string>

#include "engine/core/object.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"

namespace game {

void RewardRow::show(const std::vector<std::pair<int, int>>& rewards) {
    std::array<int, kResourceIds> amounts{};
    std::array<bool, kResourceIds> listed{};
    for (const auto& [id, amount] : rewards) {
        if (id < 0 || id >= kResourceIds) continue;
        amounts[size_t(id)] += amount;
        // Kept apart from the sum, so a listed id shows even when its amount is 0.
        listed[size_t(id)] = true;
    }
    int count = 0;
    for (bool l : listed) count += l ? 1 : 0;
    int slot = 0;
    for (size_t id = 0; id < obj_item.size(); ++id) {
        eng::Object* item = obj_item[id].get();
        if (!item) continue;
        item->setActive(listed[id]);
        if (!listed[id]) continue;
        if (eng::Text* num = t_num[id].get()) num->text = "x " + std::to_string(amounts[id]);
        if (eng::RectLayout* rect = eng::RectLayout::of(*item)) {
            // Places are centred on zero: with three items and a spacing of 150 the slots 0, 1 and
            // 2 give -150, 0 and 150; two items give -75 and 75.
            const float x = (float(slot) - 0.5f * float(count - 1)) * spacing;
            rect->setAnchoredPosition({x, rect->anchoredPosition().y});
        }
        ++slot;
    }
}

void RewardRow::visitRefs(eng::RefRemap& remap) {
    for (auto& item : obj_item) remap(item);
    for (auto& num : t_num) remap(num);
}

} // namespace game

// The upgrade table of one of the three skills: per skill level its effect and the price of
// the next level. The highest level is the list length minus one.
#pragma once

#include <vector>

namespace game {

struct YangchengData {
    std::vector<float> additionPer; // effect in percent, per skill level
    std::vector<int> price;         // gold to go from that level to the next, per skill level

    bool operator==(const YangchengData&) const = default;
};

} // namespace game

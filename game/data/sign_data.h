// The reward of one day of the daily sign-in cycle: parallel lists of kinds and amounts.
#pragma once

#include <vector>

namespace game {

struct SignData {
    std::vector<int> resType; // per item: negative = gold, 0..5 = that prop
    std::vector<int> resNum;  // per item: the amount (as many entries as resType)

    bool operator==(const SignData&) const = default;
};

} // namespace game

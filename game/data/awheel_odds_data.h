// The lucky wheel's odds: the chance in percent of each of its ten slots (they add up to 100).
#pragma once

#include <array>

namespace game {

struct AwheelOddsData {
    std::array<int, 10> odds{};

    bool operator==(const AwheelOddsData&) const = default;
};

} // namespace game

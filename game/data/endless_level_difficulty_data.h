// One difficulty step of the endless mode: from the moment the endless score reaches
// `score`, the chains take these colours, run lengths and speed.
#pragma once

#include <array>
#include <vector>

namespace game {

struct EndlessLevelDifficultyData {
    std::vector<int> levelColorList1;
    std::vector<int> levelColorList2;
    std::array<int, 7> continueSameBallPer{}; // as in LevelData
    int score = 0;
    float baseSpeed = 0.f; // samples per physics step

    bool operator==(const EndlessLevelDifficultyData&) const = default;
};

} // namespace game

// The player's result on one chapter level, kept in level-table order.
#pragma once

namespace game {

struct LevelBean {
    int levelId = 0;
    int levelStar = 0; // best stars, 0 to 3; 0 = not won yet
    bool isGetKey = false;

    bool operator==(const LevelBean&) const = default;
};

} // namespace game

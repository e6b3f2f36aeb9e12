// One skin offered in the shop; made by the shop's scene builder, not read from a table.
#pragma once

namespace game {

struct SkinData {
    int skin = 0;   // 0 a turret skin, 1 an end-hole skin
    int id = 0;     // index within its kind: the index into the player's ownership lists
    int price = 0;  // gold
    bool isHot = false; // shows the featured-offer mark on the skin's card
};

} // namespace game

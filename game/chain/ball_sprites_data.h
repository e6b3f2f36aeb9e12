// The level's table of ball frames by colour index 0 to 6: a ball of colour k rolls
// through entry k's frames.
#pragma once

#include <vector>

#include "game/chain/ball_sprites.h"

namespace game {

struct BallSpritesData {
    std::vector<BallSprites> ballSpritesList;
};

} // namespace game

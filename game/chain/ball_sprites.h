// The rolling frames of one ball colour, in the order they play as the ball rolls forward.
#pragma once

#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace game {

struct BallSprites {
    std::string name;                // a label for the people editing the table
    std::vector<eng::Sprite> imgBall; // rolling frames
};

} // namespace game

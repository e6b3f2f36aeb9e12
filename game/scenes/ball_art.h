// The balls' pictures, drawn in code: rolling frames per colour (the colour with a band
// that turns as the ball rolls, and a soft darker rim), the gloss drawn over every ball
// unrotated (shading and a highlight at the upper left, as the light never turns), the
// drop shadow and the dark cap of the end ball. Sizes are in world units.
//
//   auto frames = BallArt::spritesData(MainStart::kBallDistance);   // the level's table
//   body->convertSpeed = BallArt::convertSpeed(MainStart::kBallDistance, track->interval);
#pragma once

#include <memory>

#include "engine/core/color.h"
#include "engine/render/sprite.h"
#include "game/chain/ball_sprites.h"
#include "game/chain/ball_sprites_data.h"

namespace game {

class BallArt {
public:
    static constexpr int kFramePixels = 72; // a little above the ball's size on a 1334-pixel screen
    static constexpr int kRollFrames = 16;  // frames in which the band turns through half a revolution

    static BallSprites rollingFrames(int colorIndex, float diameter);
    // Every ordinary colour's frames, by colour index; made once and shared.
    static std::shared_ptr<const BallSpritesData> spritesData(float diameter);
    // Frames per sample travelled, so the band turns as fast as the ball rolls.
    static float convertSpeed(float diameter, float interval);
    static eng::Sprite gloss(float diameter);
    static eng::Sprite shadow(float diameter);
    static eng::Sprite endCap(float diameter);

private:
    static eng::Sprite disc(std::shared_ptr<eng::Texture> texture, float diameter);
};

} // namespace game

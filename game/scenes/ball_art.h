// The balls' pictures, drawn in code: rolling frames per colour (a band turns as the
// ball rolls), the gloss drawn unturned over every ball (the light stays at the upper
// left), the drop shadow and the end ball's dark cap. Sizes are in world units. Each
// picture is drawn once for the whole run and shared by every level.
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
    // Every ordinary colour's frames, by colour index; made once per diameter and shared.
    static std::shared_ptr<const BallSpritesData> spritesData(float diameter);
    // Frames per sample travelled, so the band turns as fast as the ball rolls.
    static float convertSpeed(float diameter, float interval);
    static eng::Sprite gloss(float diameter);
    static eng::Sprite shadow(float diameter);
    static eng::Sprite endCap(float diameter);

    // White effect pictures, tinted by the effects that draw them; `size` is across.
    static eng::Sprite glow(float size);  // soft round light, brightest in the middle
    static eng::Sprite ring(float size);  // thin soft-edged ring of a shock wave
    static eng::Sprite spark(float size); // four-pointed glint

    // Drops what was made, so the next use draws it again (benchmarks of a fresh start).
    static void forgetMadeArt();

private:
    static eng::Sprite disc(std::shared_ptr<eng::Texture> texture, float diameter);
};

} // namespace game

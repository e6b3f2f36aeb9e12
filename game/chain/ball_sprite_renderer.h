// A ball's renderer: its rolling frame turned with the ball, then the gloss drawn over it
// unturned, so the band rolls along the track while the light stays at the upper left.
// Both draw at the renderer's one sorting place, so a ball moves between layers whole.
#pragma once

#include "engine/render/sprite_renderer.h"

namespace game {

class BallSpriteRenderer : public eng::SpriteRenderer {
public:
    using ReusedAs = BallSpriteRenderer;

    eng::Sprite gloss; // none: the frame alone

    BallSpriteRenderer() = default;
    BallSpriteRenderer(const BallSpriteRenderer&) = default;

    void drawWorld(eng::WorldDrawContext& context) override;
};

} // namespace game

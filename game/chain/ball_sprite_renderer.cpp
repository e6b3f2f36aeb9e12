/*
 * Draws the frame and then the gloss from one matrix and one colour, so a tint or fade reaches
 * both.
 */
#include "game/chain/ball_sprite_renderer.h"

#include "engine/core/object.h"

namespace game {

void BallSpriteRenderer::drawWorld(eng::WorldDrawContext& context) {
    const eng::Affine2 placed = object().localToWorldMatrix();
    context.addSprite(sprite, placed, color, flipX, flipY, upright);
    if (gloss.valid()) context.addSprite(gloss, placed, color, false, false, true);
}

} // namespace game

// Draws a sprite at its object: colour with alpha, flips, sorting layer and order.
// `upright` keeps it unrotated whatever the object's rotation (balls: their look
// comes from pre-rendered frames, and an unrotated copy is far cheaper to draw).
#pragma once

#include "engine/core/color.h"
#include "engine/render/sprite.h"
#include "engine/render/world_renderer.h"

namespace eng {

class SpriteRenderer : public WorldRenderer {
public:
    using ReusedAs = SpriteRenderer;

    Sprite sprite;
    Color color = kWhite;
    bool flipX = false;
    bool flipY = false;
    bool upright = false;

    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite s, Color c = kWhite) : sprite(std::move(s)), color(c) {}
    SpriteRenderer(const SpriteRenderer&) = default;

    void drawWorld(WorldDrawContext& context) override;
    // World-space box of the sprite as placed now (rotation included).
    Rect worldBounds() const;
};

} // namespace eng

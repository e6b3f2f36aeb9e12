// An interface image: a sprite (or plain colour when it has none) stretched over its
// rectangle, nine-sliced, or partly shown by a fill amount (horizontal, vertical or
// radial from a side), tinted, with the grey look. One texture pixel is one reference
// unit: setNativeSize() makes the rectangle the sprite's size.
//
//   Image* ring = RectLayout::create(*hud, "Timer")->object().addComponent<Image>(timerSprite);
//   ring->mode = ImageMode::Filled; ring->fillMethod = FillMethod::Radial360;
//   ring->fillOrigin = FillOrigin::Top; ring->fillAmount = 0.25f;   // a quarter, clockwise
#pragma once

#include <cstdint>

#include "engine/render/sprite.h"
#include "engine/ui/fill_geometry.h"
#include "engine/ui/graphic.h"

namespace eng {

enum class ImageMode : uint8_t { Simple, Sliced, Filled };

// Edges of a nine-sliced sprite, in texture pixels, drawn unstretched.
struct SliceBorder {
    float left = 0.f, bottom = 0.f, right = 0.f, top = 0.f;
};

class Image final : public Graphic {
public:
    Sprite sprite;
    ImageMode mode = ImageMode::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount = 1.f;
    SliceBorder border;
    bool fillCentre = true;      // sliced: draw the middle cell
    bool preserveAspect = false; // simple and filled: fit the sprite's shape inside the rectangle

    Image() = default;
    explicit Image(Sprite s, Color c = kWhite) : sprite(std::move(s)) { color = c; }
    Image(const Image&) = default;

    // The rectangle takes the sprite's size in texture pixels.
    void setNativeSize();

    void drawUi(UiDrawContext& context) override;
    const void* batchKey() const override;

private:
    // What to draw with for `screenWidth` x `screenHeight` pixels of the whole sprite.
    const Texture* textureFor(float screenWidth, float screenHeight) const;
    void drawSimple(UiDrawContext& context, Rect area, Color c);
    void drawSliced(UiDrawContext& context, Color c);
    void drawLinear(UiDrawContext& context, Rect area, Color c);
    void drawRadial(UiDrawContext& context, Rect area, Color c);
    Rect fitted(Rect area) const;
};

} // namespace eng

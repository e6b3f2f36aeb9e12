// Draws the SkeletonPlayer on its object inside an interface canvas, in the canvas's
// hierarchy order: every slot's attachment, in slot order, in the element's units
// (reference pixels) around its pivot. It takes no touches unless told.
//
//   auto* cannon = RectLayout::create(*panel, "Cannon");
//   cannon->object().addComponent<SkeletonPlayer>(data, "jade");
//   cannon->object().addComponent<UiSkeletonRenderer>();
#pragma once

#include "engine/anim/attachment_sprites.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

namespace eng {

class SkeletonPlayer;

class UiSkeletonRenderer : public Graphic {
public:
    float unitsPerSkeletonUnit = 1.f; // reference units

    UiSkeletonRenderer() { raycastTarget = false; }
    UiSkeletonRenderer(const UiSkeletonRenderer& other)
        : Graphic(other), unitsPerSkeletonUnit(other.unitsPerSkeletonUnit) {}

    void drawUi(UiDrawContext& context) override;
    // The box of the attachments as posed now, which may reach past the rectangle.
    Rect drawExtent(const Rect& rect) const override;

private:
    SkeletonPlayer* player() const;

    mutable Ref<SkeletonPlayer> player_;
    AttachmentSprites sprites_;
};

} // namespace eng

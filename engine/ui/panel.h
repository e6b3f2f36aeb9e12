// Solid panels and buttons without textures, so screens can be built before their art
// exists: a rounded rectangle with a lighter rim and a soft drop shadow (and a cross for
// close buttons), in the looks of the art direction.
//
//   auto* back = RectLayout::create(canvas->object(), "Panel")->object().addComponent<Panel>(Panel::parchment());
//   auto* close = RectLayout::create(back->object(), "Close")->object().addComponent<Panel>(Panel::closeButton());
#pragma once

#include "engine/ui/graphic.h"

namespace eng {

// How a panel looks; `fill` becomes the graphic's colour.
struct PanelLook {
    Color fill = kWhite;
    Color rim = kWhite;
    float rimWidth = 4.f;      // reference units
    float radius = 28.f;       // clipped to half the shorter side (a circle at most)
    Color shadow{0.f, 0.f, 0.f, 0.35f};
    Vec2 shadowOffset{0.f, -6.f};
    float shadowSoftness = 14.f; // how far past the edge the shadow fades out
    bool cross = false;
    Color crossColor = kWhite;
};

class Panel final : public Graphic {
public:
    Color rimColor = kWhite;
    float rimWidth = 4.f;
    float radius = 28.f;
    Color shadowColor{0.f, 0.f, 0.f, 0.35f};
    Vec2 shadowOffset{0.f, -6.f};
    float shadowSoftness = 14.f;
    bool cross = false;
    Color crossColor = kWhite;

    // Warm parchment and dark glass panels; green primary, blue secondary and round red
    // close buttons.
    static PanelLook parchment();
    static PanelLook glass();
    static PanelLook primaryButton();
    static PanelLook secondaryButton();
    static PanelLook closeButton();

    Panel() = default;
    explicit Panel(const PanelLook& look) { setLook(look); }
    Panel(const Panel&) = default;

    void setLook(const PanelLook& look);

    void drawUi(UiDrawContext& context) override;
    Rect drawExtent(const Rect& rect) const override;
};

} // namespace eng

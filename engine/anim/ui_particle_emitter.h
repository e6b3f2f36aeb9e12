// A particle effect inside an interface canvas, drawn in the canvas's hierarchy order.
// Settings are in reference units (canvas pixels): with World simulation the particles
// live in canvas space and stay behind when the element moves; with Local they ride on
// the element. Plays when enabled unless told not to; `destroyWhenDone` removes the
// object when the effect has ended. It takes no touches.
//
//   auto* coins = RectLayout::create(*panel, "CoinBurst")->object().addComponent<UiParticleEmitter>();
//   coins->settings.burstCount = 20;
//   coins->settings.speedMin = 200.f; coins->settings.speedMax = 500.f;   // reference units per second
//   coins->settings.gravity = {0.f, -900.f};
//   coins->sprite = coinSprite;
#pragma once

#include "engine/anim/particle_simulation.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace eng {

class Canvas;

class UiParticleEmitter : public Graphic {
public:
    ParticleSettings settings;
    Sprite sprite; // none: round dots; drawn `size` reference units wide
    bool playOnEnable = true;
    bool destroyWhenDone = false;
    bool unscaledTime = false;

    UiParticleEmitter() { raycastTarget = false; }
    // The settings; a copy starts with no particles.
    UiParticleEmitter(const UiParticleEmitter& other);

    void play();
    void stop(bool clear = false) { simulation_.stop(clear); }
    void clear() { simulation_.clear(); }
    void emit(int count);
    bool isEmitting() const { return simulation_.isEmitting(); }
    size_t particleCount() const { return simulation_.count(); }
    const ParticleSimulation& simulation() const { return simulation_; }

    void onEnabled() override;
    void update() override;
    void drawUi(UiDrawContext& context) override;
    // Particles fly out of the rectangle: they may be drawn anywhere.
    Rect drawExtent(const Rect& rect) const override;

private:
    // Element units to canvas units, for births in World simulation.
    Affine2 elementToCanvas();

    ParticleSimulation simulation_;
    Ref<Canvas> canvas_;
    bool played_ = false;
};

} // namespace eng

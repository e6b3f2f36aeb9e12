/*
 * Runs a particle simulation as an element of an interface canvas. play and emit start it, update
 * advances it with a matrix from element to canvas units, and drawUi turns the living particles
 * into textured quads or dots. The simulation space decides which matrix leads from particle
 * positions to the screen.
 */
#include "engine/anim/ui_particle_emitter.h"

#include <limits>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace eng {

// The canvas reference and played_ are left at their defaults as well, so a copy finds its own
// canvas and waits for its own play or emit.
UiParticleEmitter::UiParticleEmitter(const UiParticleEmitter& other)
    : Graphic(other), settings(other.settings), sprite(other.sprite), playOnEnable(other.playOnEnable),
      destroyWhenDone(other.destroyWhenDone), unscaledTime(other.unscaledTime) {}

void UiParticleEmitter::onEnabled() {
    if (playOnEnable) play();
}

void UiParticleEmitter::play() {
    // A nonzero seed is used as it is, so it is the same for each play; 0 draws a new one from the
    // engine.
    simulation_.play(settings, settings.seed != 0 ? settings.seed : engine().random().nextU32());
    played_ = true;
}

void UiParticleEmitter::emit(int count) {
    simulation_.emit(settings, count, elementToCanvas());
    played_ = true;
}

Affine2 UiParticleEmitter::elementToCanvas() {
    // The lookup is repeated until a canvas is found, then kept.
    if (!canvas_) canvas_ = Ref<Canvas>(object().getComponentInParent<Canvas>());
    const Canvas* canvas = canvas_.get();
    // Undoes the canvas scale contained in the world matrix: at scale 2, pixel 300 becomes canvas
    // unit 150. With no canvas or no positive scale the factor is 1.
    float toCanvas = canvas && canvas->scale() > 0.f ? 1.f / canvas->scale() : 1.f;
    // Under a canvas the object's world matrix maps its units to screen pixels.
    return Affine2::fromTRS({}, 0.f, {toCanvas, toCanvas}) * object().localToWorldMatrix();
}

void UiParticleEmitter::update() {
    // Until something has been played there is nothing to end; without this check destroyWhenDone
    // could remove an object still waiting for its first play.
    if (!played_) return;
    const Time& t = engine().time();
    simulation_.update(settings, unscaledTime ? t.unscaledDeltaTime : t.deltaTime, elementToCanvas());
    if (destroyWhenDone && !simulation_.isAlive()) {
        // Cleared so that a later update does not ask for the destruction again.
        played_ = false;
        engine().destroy(&object());
    }
}

void UiParticleEmitter::drawUi(UiDrawContext& context) {
    if (simulation_.count() == 0) return;
    const bool local = settings.space == SimulationSpace::Local;
    const Affine2 toScreen =
        local ? context.toScreen : Affine2::fromTRS({}, 0.f, {context.canvasScale, context.canvasScale});
    if (settings.additive) context.list.setBlend(BlendMode::Additive);
    const Vec2 spriteSize = sprite.valid() ? sprite.size() : Vec2{};
    // Screen pixels per unit of size, for dots.
    const float unit = local ? context.toScreen.applyVector({1.f, 0.f}).length() : context.canvasScale;
    for (const Particle& p : simulation_) {
        float size = ParticleSimulation::sizeOf(settings, p);
        Color c = lookOf(ParticleSimulation::colorOf(settings, p));
        if (drawsGrey()) c = greyOf(c);
        c = context.tint(c);
        if (size <= 0.f || c.a <= 0.f) continue;
        if (sprite.valid() && spriteSize.x > 0.f) {
            // Size sets the width and the height keeps the sprite's proportions: size 40 with an
            // 80 by 60 sprite gives scale 0.5 and a quad of 40 by 30.
            float scale = size / spriteSize.x;
            Affine2 m = toScreen * Affine2::fromTRS(p.position, p.rotation, {scale, scale});
            Vec2 h = spriteSize * 0.5f;
            Vec2 quad[4] = {m.apply({-h.x, -h.y}), m.apply({h.x, -h.y}), m.apply({h.x, h.y}), m.apply({-h.x, h.y})};
            context.list.addQuad(sprite.texture.get(), quad, sprite.uvRect(), c);
        } else {
            // Size is a diameter, hence the half: size 40 at 1.5 pixels per unit gives a radius of
            // 30.
            context.list.fillCircle(toScreen.apply(p.position), 0.5f * size * unit, c);
        }
    }
    // The list is shared with whatever is drawn next, so the blend must not stay additive.
    if (settings.additive) context.list.setBlend(BlendMode::Alpha);
}

Rect UiParticleEmitter::drawExtent(const Rect&) const {
    // A quarter of the largest float leaves room for sums: the width is half the maximum and the
    // far edge equals big, so neither overflows to infinity.
    constexpr float big = std::numeric_limits<float>::max() / 4.f;
    return {-big, -big, 2.f * big, 2.f * big};
}

} // namespace eng

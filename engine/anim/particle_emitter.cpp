/*
 * Runs a particle simulation for its object and draws each visible particle as a sprite, or as a
 * filled circle when there is no usable sprite. Updates do nothing until play() or emit() has been
 * called. Size and colour are worked out from the current settings at each draw, so a change to
 * them can show on particles already in flight.
 */
#include "engine/anim/particle_emitter.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace eng {

ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
    : WorldRenderer(other), settings(other.settings), sprite(other.sprite), playOnEnable(other.playOnEnable),
      destroyWhenDone(other.destroyWhenDone), unscaledTime(other.unscaledTime) {
    // Room for its particles from the start: a copy taken in play allocates nothing.
    simulation_.reserve(settings);
}

ParticleEmitter& ParticleEmitter::operator=(const ParticleEmitter& other) {
    WorldRenderer::operator=(other);
    settings = other.settings;
    sprite = other.sprite;
    playOnEnable = other.playOnEnable;
    destroyWhenDone = other.destroyWhenDone;
    unscaledTime = other.unscaledTime;
    // Assignment drops this emitter's own particles and leaves it idle until the next play() or
    // emit().
    simulation_.reset();
    played_ = false;
    return *this;
}

void ParticleEmitter::onRendererEnabled() {
    if (playOnEnable) play();
}

void ParticleEmitter::play() {
    // A seed of 0 draws a new one from the engine for each play; any other value is used as it is.
    simulation_.play(settings, settings.seed != 0 ? settings.seed : engine().random().nextU32());
    played_ = true;
}

void ParticleEmitter::emit(int count) {
    simulation_.emit(settings, count, object().localToWorldMatrix());
    played_ = true;
}

void ParticleEmitter::update() {
    // Without this check, destroyWhenDone could take an effect that has not started for one that
    // has finished.
    if (!played_) return;
    const Time& t = engine().time();
    simulation_.update(settings, unscaledTime ? t.unscaledDeltaTime : t.deltaTime, object().localToWorldMatrix());
    if (destroyWhenDone && !simulation_.isAlive()) {
        // Cleared first, so a further update does not ask for the destruction again.
        played_ = false;
        engine().destroy(&object());
    }
}

void ParticleEmitter::drawWorld(WorldDrawContext& context) {
    if (simulation_.count() == 0) return;
    const bool local = settings.space == SimulationSpace::Local;
    // Local particles follow the object through its matrix; otherwise positions are already in
    // world space and the identity leaves them alone.
    const Affine2 toWorld = local ? object().localToWorldMatrix() : Affine2{};
    if (settings.additive) context.list.setBlend(BlendMode::Additive);
    const Vec2 spriteSize = sprite.valid() ? sprite.size() : Vec2{};
    for (const Particle& p : simulation_) {
        float size = ParticleSimulation::sizeOf(settings, p);
        Color color = ParticleSimulation::colorOf(settings, p);
        if (size <= 0.f || color.a <= 0.f) continue;
        if (sprite.valid() && spriteSize.x > 0.f) {
            // Size sets the sprite's width, and one scale for both axes keeps its proportions:
            // size 0.5 on a sprite 2 wide scales by 0.25.
            float scale = size / spriteSize.x;
            context.addSprite(sprite, toWorld * Affine2::fromTRS(p.position, p.rotation, {scale, scale}), color);
        } else {
            Vec2 centre = context.worldToScreen.apply(toWorld.apply(p.position));
            // Size is a diameter, hence the half: 0.2 at 100 pixels per unit gives a radius of 10.
            // The matrix only moves the centre, so a local particle's radius takes the object's x
            // scale here.
            float radius = 0.5f * size * context.pixelsPerUnit * (local ? object().lossyScale().x : 1.f);
            context.list.fillCircle(centre, radius, color);
        }
    }
    // Puts alpha blending back, or whatever is drawn next into this list would be additive too.
    if (settings.additive) context.list.setBlend(BlendMode::Alpha);
}

} // namespace eng

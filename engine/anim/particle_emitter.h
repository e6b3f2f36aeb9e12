// A particle effect in the world, drawn as one renderer at its sorting layer and order:
// each particle is the sprite (or, with none, a round dot) sized and tinted over its
// life. Plays when enabled unless told not to; `destroyWhenDone` removes the object once
// emission has ended and the last particle is gone (one-shot bursts clean up after themselves).
//
//   auto* burst = engine.createObject("burst")->addComponent<ParticleEmitter>();
//   burst->settings.burstCount = 16;
//   burst->settings.speedMin = 2.f; burst->settings.speedMax = 4.f;
//   burst->settings.colorOverLife = {{0.f, kWhite}, {1.f, kClear}};
//   burst->destroyWhenDone = true;
#pragma once

#include "engine/anim/particle_simulation.h"
#include "engine/render/sprite.h"
#include "engine/render/world_renderer.h"

namespace eng {

class ParticleEmitter : public WorldRenderer {
public:
    using ReusedAs = ParticleEmitter;

    ParticleSettings settings;
    Sprite sprite; // none: round dots
    bool playOnEnable = true;
    bool destroyWhenDone = false;
    bool unscaledTime = false;

    ParticleEmitter() = default;
    // The settings; a copy starts with no particles, and room for them.
    ParticleEmitter(const ParticleEmitter& other);
    // The same values; the particles go, their storage stays for the next play.
    ParticleEmitter& operator=(const ParticleEmitter& other);

    void play();
    void stop(bool clear = false) { simulation_.stop(clear); }
    void clear() { simulation_.clear(); }
    // Particles now, emitting or not.
    void emit(int count);
    bool isEmitting() const { return simulation_.isEmitting(); }
    size_t particleCount() const { return simulation_.count(); }
    const ParticleSimulation& simulation() const { return simulation_; }

    void update() override;
    void drawWorld(WorldDrawContext& context) override;

protected:
    void onRendererEnabled() override;

private:
    ParticleSimulation simulation_;
    bool played_ = false;
};

} // namespace eng

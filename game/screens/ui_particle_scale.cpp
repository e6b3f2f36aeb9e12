/*
 * Works in two steps: creation records the effects below this object with their scales, and start
 * multiplies those recorded scales by one factor taken from the screen.
 */
#include "game/screens/ui_particle_scale.h"

#include "engine/anim/particle_emitter.h"
#include "engine/anim/ui_particle_emitter.h"
#include "engine/core/object.h"
#include "engine/render/render_registry.h"

namespace game {

float UIParticleScale::factorFor(float width, float height) {
    if (height <= 0.f) return 1.f; // no screen yet: nothing to fit
    const float aspect = width / height;
    // At 1000 x 750 the aspect is 1.333 against 1.779, so the factor is about 0.75; at 1600 x 750
    // it is 1.
    return aspect < kReferenceAspect ? aspect / kReferenceAspect : 1.f;
}

void UIParticleScale::visitRefs(eng::RefRemap& remap) {
    for (ScaleData& data : scaleDatas) remap(data.transform);
}

void UIParticleScale::onCreated() {
    std::vector<eng::UiParticleEmitter*> inInterface;
    object().getComponentsInChildren(inInterface, true);
    std::vector<eng::ParticleEmitter*> inWorld;
    object().getComponentsInChildren(inWorld, true);
    // A copied component arrives with its source's list, so without this the effects would be
    // entered on top of it.
    scaleDatas.clear();
    for (eng::UiParticleEmitter* e : inInterface) scaleDatas.push_back({&e->object(), e->object().localScale});
    for (eng::ParticleEmitter* e : inWorld) scaleDatas.push_back({&e->object(), e->object().localScale});
}

void UIParticleScale::onStarted() {
    const eng::Vec2 screen = eng::RenderRegistry::of(engine()).screenSize();
    const float factor = factorFor(screen.x, screen.y);
    for (ScaleData& data : scaleDatas) {
        // An effect gone since it was recorded is skipped.
        if (eng::Object* effect = data.transform.get()) effect->localScale = data.beginScale * factor;
    }
}

} // namespace game

/*
 * Keeps a pass in at most one registry: while engine_ is set, registering again does nothing, even
 * with another engine.
 */
#include "engine/render/screen_pass.h"

#include "engine/render/render_registry.h"

namespace eng {

ScreenPass::~ScreenPass() { unregisterPass(); }

void ScreenPass::registerPass(Engine& engine) {
    if (engine_) return;
    engine_ = &engine;
    RenderRegistry::of(engine).add(*this);
}

void ScreenPass::unregisterPass() {
    if (!engine_) return;
    RenderRegistry::of(*engine_).remove(*this);
    engine_ = nullptr;
}

} // namespace eng

/*
 * One routine carries the animation from start to removal: copy the look and place, step through
 * the frames, wait, destroy. If DestroyedObject is empty at the start, no routine runs and the
 * object stays.
 */
#include "game/chain/for_destroy_ball.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"

namespace game {

void ForDestroyBall::visitRefs(eng::RefRemap& remap) { remap(DestroyedObject); }

void ForDestroyBall::onStarted() {
    if (DestroyedObject) startRoutine(DestroyPlay());
}

eng::Routine ForDestroyBall::DestroyPlay() {
    eng::Object& self = object();
    auto* renderer = self.getComponent<eng::SpriteRenderer>();
    // White remains when the source is gone or has no sprite renderer, and it then also selects
    // ListOfDestroyMB below.
    eng::Color colour = eng::kWhite;
    if (eng::Object* source = DestroyedObject.get()) {
        if (auto* look = source->getComponent<eng::SpriteRenderer>()) colour = look->color;
        self.setPosition(source->position());
    }
    if (renderer) renderer->color = colour;
    const std::vector<eng::Sprite>& frames = colour == eng::kWhite ? ListOfDestroyMB : ListOfDestroy;
    for (const eng::Sprite& frame : frames) {
        if (renderer) renderer->sprite = frame;
        // The growth adds up: ten frames add 0.05 to each axis.
        self.localScale += {kGrowPerFrame, kGrowPerFrame, kGrowPerFrame};
        co_await eng::nextPhysicsStep();
    }
    co_await eng::seconds(kLingerSeconds);
    engine().destroy(&self);
}

} // namespace game

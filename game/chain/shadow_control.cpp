/*
 * Rewrites the world position on each update from the parent found at start, so parent rotation
 * cannot swing it.
 */
#include "game/chain/shadow_control.h"

#include "engine/core/object.h"

namespace game {

void ShadowControl::visitRefs(eng::RefRemap& remap) { remap(parent); }

void ShadowControl::onStarted() { parent = object().parent(); }

void ShadowControl::update() {
    if (eng::Object* ball = parent.get()) object().setPosition(ball->position() + setOffXY);
}

} // namespace game

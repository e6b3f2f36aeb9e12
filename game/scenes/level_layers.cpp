/*
 * Sets every unordered pair of engine layers, same-layer pairs included, from the meeting table.
 */
#include "game/scenes/level_layers.h"

namespace game {

void LevelLayers::apply(eng::PhysicsWorld& physics) {
    for (int a = 0; a < eng::kLayerCount; ++a) {
        for (int b = a; b < eng::kLayerCount; ++b) physics.setLayersCollide(a, b, meets(a, b));
    }
}

} // namespace game

/*
 * Derives pixels per unit from the texture's width: 300 pixels shown 0.6 across gives 500.
 */
#include "game/scenes/level_art.h"

#include "engine/assets/texture_cache.h"

namespace game {

eng::Sprite LevelArt::sized(std::string_view name, float width, eng::Vec2 pivot) {
    auto texture = eng::TextureCache::shared().get(name);
    return eng::Sprite::whole(texture, float(texture->width()) / width, pivot);
}

} // namespace game

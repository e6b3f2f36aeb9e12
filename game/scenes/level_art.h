// The level builders' pictures: art from the assets shown a given width across in world
// units, whatever size it was drawn at.
//
//   LevelArt::sized("anim/boss/bullet", 0.6f)   // a bullet 0.6 world units across
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace game {

class LevelArt {
public:
    // The whole picture `name`, `width` world units across, placed by `pivot`.
    static eng::Sprite sized(std::string_view name, float width, eng::Vec2 pivot = {0.5f, 0.5f});
};

} // namespace game

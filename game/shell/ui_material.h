// A look screens put on interface graphics, as a material would be: FrameworkInit's
// `mat_grey` draws them without colour (disabled buttons, locked chapters), a default
// one as they are painted.
//
//   FrameworkInit::instance->mat_grey.applyTo(*i_map);   // locked
//   UiMaterial{}.applyTo(*i_map);                         // open again
#pragma once

#include "engine/ui/graphic.h"

namespace game {

struct UiMaterial {
    bool grey = false;

    void applyTo(eng::Graphic& graphic) const { graphic.grey = grey; }
};

} // namespace game

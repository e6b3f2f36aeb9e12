#include "game/turret/control_of_pl.h"

#include "engine/core/object.h"
#include "game/chain/main_start.h"

namespace game {

const std::array<eng::Color, 7> ControlOfPl::colorOfBall = {{
    {0.05098f, 0.48235f, 0.92157f, 1.f}, // blue
    {0.29412f, 0.70588f, 0.01568f, 1.f}, // green
    {0.9686f, 0.8902f, 0.f, 1.f},        // yellow
    {0.8588f, 0.102f, 0.1372f, 1.f},     // red
    {0.95686f, 0.53725f, 0.08627f, 1.f}, // orange
    {0.9843f, 0.247f, 0.8039f, 1.f},     // purple
    {0.478f, 0.2823f, 0.925f, 1.f},      // violet
}};

void ControlOfPl::visitRefs(eng::RefRemap& remap) {
    remap(SetOfLines);
    remap(SimpleBall);
}

void ControlOfPl::AccessToThrow() {
    if (EndOfStartSpeed == static_cast<int>(SetOfLines.size()) && CanThrow.z != 0.f) CanThrow.z = 0.f;
}

} // namespace game

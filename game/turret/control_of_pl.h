// The level's turret controller on "Main Camera": the state of play, the turret locks,
// the chain lines it unlocks once their start rush is over, and the level's ball
// templates and frames that the lines generate balls from.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/chain/ball_sprites_data.h"

namespace game {

class MainStart;

class ControlOfPl : public eng::Component {
public:
    // The HUD starts first; the turret is created and started before the chain lines.
    static constexpr int startOrder = -10;

    // Display colour of each ordinary colour index, also the floating score colours.
    static const std::array<eng::Color, 7> colorOfBall;

    std::vector<eng::Ref<MainStart>> SetOfLines;    // the chain lines of the level
    std::shared_ptr<const BallSpritesData> ballSpritesData; // ball frames by colour index
    eng::Ref<eng::Object> SimpleBall;                // template of a chain ball
    // Locks: x stunned or won, y the touch has fired, z not ready. A shot needs all three 0.
    eng::Vec3 CanThrow;
    int EndOfStartSpeed = 0; // lines that have finished their start rush
    // 0 playing; 1 end as lost once no shot is in flight; -1 ending, or pushed back after a revive.
    int Player_off = 0;

    ControlOfPl() = default;
    ControlOfPl(const ControlOfPl&) = default;

    void visitRefs(eng::RefRemap& remap) override;

    // A line has ended its start rush: the turret is ready once every line has.
    void AccessToThrow();
};

} // namespace game

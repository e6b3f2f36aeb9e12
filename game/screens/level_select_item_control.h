// One level button of the level selection: the level's number, the stars won, the lock
// of a level not reached yet, the boss crown; a touch on an open one opens the level's
// information panel, or starts a boss level at once.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/data/level_data.h"

namespace eng {
class LayoutBinder;
class Text;
} // namespace eng

namespace game {

class LevelSelectItemControl : public eng::Component {
public:
    static constexpr int kStars = 3;
    static constexpr int kBossMode = 3;

    eng::Ref<eng::Text> t_levelBack, t_levelLight; // the number; one shows on an open button
    std::vector<eng::Ref<eng::Object>> starList;    // the stars won
    eng::Ref<eng::Object> view_unlock, view_lock;
    eng::Ref<eng::Object> i_bossLeve;               // boss marker
    eng::Ref<eng::Object> i_current;                // rim of the player's next level
    int levelID = 0;
    bool isLock = false;
    LevelData data;

    // The widgets of the button template, found below `scope`.
    void bindWidgets(const eng::LayoutBinder& binder);

    // Shows level `levelID` (an index of the level table) from the player's results.
    void setData(int levelID);
    // The button's touch: nothing while locked; a boss level starts through the loading
    // screen, any other opens "LevelInfor" on top.
    void open();

    void onStarted() override; // open() on the button's clicks
    void visitRefs(eng::RefRemap& remap) override;
};

} // namespace game

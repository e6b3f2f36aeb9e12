// The lobby's stand-in until the lobby is built: the game's name, a line saying the lobby
// is on its way, and the first chapter's 40 levels as buttons, the won ones with their
// stars. Levels after the player's next one are locked (grey, with a padlock); touching
// an open one plays it through the loading screen. Holds the pop-up service, so the back
// key's quit question works here as in the lobby.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/built_layout.h"

namespace eng {
class Text;
}

namespace game {

class LobbyStandIn : public eng::Component {
public:
    static constexpr int kChapterLevels = 40;
    static constexpr int kStars = 3;

    struct LevelButton {
        eng::Ref<eng::Object> b_level;
        eng::Ref<eng::Text> t_level;
        eng::Ref<eng::Object> i_lock;
        eng::Ref<eng::Object> view_stars; // shown once the level is won
        std::vector<eng::Ref<eng::Object>> i_star;
    };

    std::vector<LevelButton> levels; // level index 0 first
    std::vector<bool> isLock;

    // ui/lobby_stand_in.json with this component, in the scene being built. Throws
    // eng::LayoutError when the layout is at fault.
    static LobbyStandIn& create(eng::Engine& engine);
    // The stand-in on the root of a built ui/lobby_stand_in.json, its buttons bound.
    static LobbyStandIn& attachTo(const eng::BuiltLayout& built);

    void visitRefs(eng::RefRemap& remap) override;
    void onStarted() override; // the lobby's music; the buttons from the player's results

    // Shows every level's number, stars and lock from the player's results.
    void refresh();
    // Plays level `index` (0-based) through the loading screen, unless it is locked.
    void click_level(int index);
};

} // namespace game

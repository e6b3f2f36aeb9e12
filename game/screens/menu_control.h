// The title screen's controller: the lobby music while the title shows, and the play
// button that leads into the lobby.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/built_layout.h"

namespace game {

class MenuControl : public eng::Component {
public:
    // The component on the root of a built ui/title.json, its play button bound. Throws
    // eng::LayoutError when the layout lacks it.
    static MenuControl& attachTo(const eng::BuiltLayout& built);

    void onStarted() override; // the lobby music

    // Into the lobby, straight, replacing the title.
    void click_play();
};

} // namespace game

/*
 * Builds the level's interface from its layout and binds it to the HUD, reporting a layout fault
 * instead of letting it escape.
 */
#include "game/scenes/level_hud.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/layout_binder.h"
#include "engine/ui/layout_error.h"
#include "game/level_ui/game_hud_control.h"
#include "game/screens/game_layouts.h"

namespace game {

void buildLevelHud(GameHUDControl& hud) {
    eng::BuiltLayout built;
    try {
        built = GameLayouts::build("level_hud", nullptr);
        hud.bind(eng::LayoutBinder(built));
    } catch (const eng::LayoutError& e) {
        // Set when bind threw after a finished build; null when build itself threw.
        if (eng::Object* root = built.root.get()) hud.engine().destroy(root);
        hud.engine().error(e.what());
    }
}

} // namespace game

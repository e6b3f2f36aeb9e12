/*
 * Maps layout names to the functions that put the matching controller on a built layout. The
 * functions share one signature, so a caller can walk the table and bind any entry without knowing
 * its screen class.
 */
#include "game/screens/layout_catalogue.h"

#include <array>

#include "game/level_ui/game_hud_control.h"
#include "game/scenes/gallery_control.h"
#include "game/scenes/gallery_window.h"
#include "game/screens/level_control.h"
#include "game/screens/level_infor_control.h"
#include "game/screens/level_select_control.h"
#include "game/screens/menu_control.h"
#include "game/screens/tips_control.h"
#include "game/shell/loading_hud_control.h"

namespace game {

namespace {

void bindLevelHud(eng::Engine& engine, const eng::BuiltLayout& built) {
    // The HUD controller lives on a new object of its own, whereas the gallery's sits on the
    // layout root.
    engine.createObject("GameHUD")->addComponent<GameHUDControl>()->bind(eng::LayoutBinder(built));
}

void bindGallery(eng::Engine&, const eng::BuiltLayout& built) {
    built.root->addComponent<GalleryControl>()->bind(eng::LayoutBinder(built));
}

// The shell's screens sit on their layout's root.
template <class S>
void attachTo(eng::Engine&, const eng::BuiltLayout& built) {
    // Drops the unused engine argument so a screen's static attachTo() fits the table's signature.
    S::attachTo(built);
}

// The array size is deduced, so a new row needs no count changed.
constexpr std::array kCatalogue = {
    LayoutBinding{"level_hud", bindLevelHud},
    LayoutBinding{"gallery", bindGallery},
    LayoutBinding{"gallery_window", bindScreen<GalleryWindow>},
    LayoutBinding{"level_infor", bindScreen<LevelInforControl>},
    LayoutBinding{"level_select", bindScreen<LevelSelectControl>},
    LayoutBinding{"loading_hud", attachTo<LoadingHUDControl>},
    LayoutBinding{"lobby", attachTo<LevelControl>},
    LayoutBinding{"tips", attachTo<TipsControl>},
    LayoutBinding{"title", attachTo<MenuControl>},
};

} // namespace

// The span stays valid because the table has static storage.
std::span<const LayoutBinding> layoutCatalogue() { return kCatalogue; }

} // namespace game

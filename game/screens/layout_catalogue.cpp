#include "game/screens/layout_catalogue.h"

#include <array>

#include "game/level_ui/game_hud_control.h"

namespace game {

namespace {

void bindLevelHud(eng::Engine& engine, const eng::BuiltLayout& built) {
    engine.createObject("GameHUD")->addComponent<GameHUDControl>()->bind(eng::LayoutBinder(built));
}

constexpr std::array kCatalogue = {
    LayoutBinding{"level_hud", bindLevelHud},
};

} // namespace

std::span<const LayoutBinding> layoutCatalogue() { return kCatalogue; }

} // namespace game

// The game's layout builder: the engine's widget kinds, the studio theme (ui/theme), and
// what only the game knows: texts in the player's language and the shared widget kit.
//
//   eng::BuiltLayout hud = GameLayouts::build("level_hud", nullptr);
//
// Members it adds to the layout format:
//   key        on a text: a language key ("key_win_title"), shown in the player's language.
//   counter    "gold", "keys" or "tickets": the widget counts that amount of the player's
//              (ResourceCounter; its number is the text t_count below it).
//   rewardRow  true: the widget shows reward lists (RewardRow; items obj_item with t_num).
//   price      a number: the widget is a price button (PriceButton; text t_price below it).
//   video      an ad placement ("PAGE_FREE"): the widget hides while no video is there (VideoButton).
//   popIn      true: the widget pops in whenever it is shown (WindowAnimation).
#pragma once

#include <string_view>

#include "engine/ui/built_layout.h"
#include "engine/ui/layout_builder.h"

namespace game {

class GameLayouts {
public:
    // Made on first use, with the theme read then.
    static eng::LayoutBuilder& builder();
    static eng::BuiltLayout build(std::string_view name, eng::Object* parent) { return builder().build(name, parent); }
    // Adds the game's members to `builder` (tests use their own builders).
    static void addGameMembers(eng::LayoutBuilder& builder);
};

} // namespace game

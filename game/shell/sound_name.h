// The names of the game's music tracks and sound effects; the values index the
// audio player's clips.
#pragma once

#include <array>
#include <string_view>

namespace game {

// Gives each music track and sound effect an enum value and, in a parallel array, its name as
// text. A value cast to a number indexes the matching array, so MusicName::loading, 8, finds
// "loading". Both sides must change together and in the same order.
enum class MusicName {
    bg_lobby, bg_chapter1, bg_chapter2, bg_chapter3, bg_chapter4, bg_chapter5, bg_chapter6, bg_chapter7, loading,
};

// Numbered from 0 without gaps: destroy_ball is 8 and the eight combo sounds follow as 9 to 16.
enum class SoundName {
    ui_click, ui_clickClose, sfx_cooking_over, ui_gold_add, ui_gem_add, ui_buy, ui_getreward, ui_lastCutTime,
    destroy_ball, comboDestroy_ball_1, comboDestroy_ball_2, comboDestroy_ball_3, comboDestroy_ball_4,
    comboDestroy_ball_5, comboDestroy_ball_6, comboDestroy_ball_7, comboDestroy_ball_8, star_1, star_2, star_3,
    changBall, select_prop, skill_backTime, open_box, unopen_box, end_scores, changeBase,
};

// The size is written out, so an extra name fails to compile while a missing one leaves an empty
// entry at the end.
inline constexpr std::array<std::string_view, 9> kMusicNames = {
    "bg_lobby", "bg_chapter1", "bg_chapter2", "bg_chapter3", "bg_chapter4",
    "bg_chapter5", "bg_chapter6", "bg_chapter7", "loading",
};

// Inserting a sound in the middle shifts every later value, so the name goes at the same place
// here.
inline constexpr std::array<std::string_view, 27> kSoundNames = {
    "ui_click", "ui_clickClose", "sfx_cooking_over", "ui_gold_add", "ui_gem_add", "ui_buy", "ui_getreward",
    "ui_lastCutTime", "destroy_ball", "comboDestroy_ball_1", "comboDestroy_ball_2", "comboDestroy_ball_3",
    "comboDestroy_ball_4", "comboDestroy_ball_5", "comboDestroy_ball_6", "comboDestroy_ball_7",
    "comboDestroy_ball_8", "star_1", "star_2", "star_3", "changBall", "select_prop", "skill_backTime",
    "open_box", "unopen_box", "end_scores", "changeBase",
};

} // namespace game

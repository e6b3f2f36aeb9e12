// Every clip the game plays, by the name it is loaded under: "sfx/<SoundName>" for the
// audio player's sounds, "music/<MusicName>" for its tracks, "level/<clip>" for the level
// sound centre's clips. render() gives the finished samples: effects trimmed, faded
// and levelled, loops left whole so they join.
#pragma once

#include <string>
#include <vector>

#include "tools/synth/effects.h"
#include "tools/synth/music.h"

namespace synth {

enum class ClipKind {
    Effect,     // played once: trimmed after its last audible sample
    LoopEffect, // an effect the game loops: kept whole
    Music,      // a music loop: levelled by the song itself
};

struct ClipRecipe {
    std::string name; // the asset name, below the audio folder
    ClipKind kind = ClipKind::Effect;
    double level = 1.0; // an effect's peak, as a fraction of -1 dBFS
    Buffer (*make)() = nullptr;
};

constexpr float kEffectPeak = 0.89f; // -1 dBFS: room for the resampler's overshoot

// Cuts an effect 10 ms after its last sample above -66 dB of its peak and fades that
// last stretch, so a pooled source frees itself as soon as the sound is over.
inline void trimEffect(Buffer& b) {
    const float peak = b.peak();
    if (peak <= 0.f) return;
    size_t end = b.size();
    while (end > 0 && std::abs(b.samples[end - 1]) < peak * 0.0005f) --end;
    const size_t fade = static_cast<size_t>(0.01 * b.rate);
    end = std::min(b.size(), end + fade);
    b.samples.resize(end);
    for (size_t i = 0; i < fade && i < end; ++i) b.samples[end - 1 - i] *= float(i) / float(fade);
}

inline Buffer render(const ClipRecipe& recipe) {
    Buffer b = recipe.make();
    if (recipe.kind == ClipKind::Music) return b;
    if (recipe.kind == ClipKind::Effect) trimEffect(b);
    const float peak = b.peak();
    if (peak > 0.f) b.scale(kEffectPeak * recipe.level / peak);
    return b;
}

inline const std::vector<ClipRecipe>& catalog() {
    using namespace fx;
    static const std::vector<ClipRecipe> recipes = {
        // The audio player's sounds, one per SoundName value.
        {"sfx/ui_click", ClipKind::Effect, 0.55, uiClick},
        {"sfx/ui_clickClose", ClipKind::Effect, 0.55, uiClickClose},
        {"sfx/sfx_cooking_over", ClipKind::Effect, 0.75, cookingOver},
        {"sfx/ui_gold_add", ClipKind::Effect, 0.7, goldAdd},
        {"sfx/ui_gem_add", ClipKind::Effect, 0.7, gemAdd},
        {"sfx/ui_buy", ClipKind::Effect, 0.75, buy},
        {"sfx/ui_getreward", ClipKind::Effect, 0.85, getReward},
        {"sfx/ui_lastCutTime", ClipKind::Effect, 0.6, lastCutTime},
        {"sfx/destroy_ball", ClipKind::Effect, 0.8, destroyBall},
        {"sfx/comboDestroy_ball_1", ClipKind::Effect, 0.8, [] { return comboDestroy(1); }},
        {"sfx/comboDestroy_ball_2", ClipKind::Effect, 0.8, [] { return comboDestroy(2); }},
        {"sfx/comboDestroy_ball_3", ClipKind::Effect, 0.8, [] { return comboDestroy(3); }},
        {"sfx/comboDestroy_ball_4", ClipKind::Effect, 0.82, [] { return comboDestroy(4); }},
        {"sfx/comboDestroy_ball_5", ClipKind::Effect, 0.84, [] { return comboDestroy(5); }},
        {"sfx/comboDestroy_ball_6", ClipKind::Effect, 0.86, [] { return comboDestroy(6); }},
        {"sfx/comboDestroy_ball_7", ClipKind::Effect, 0.88, [] { return comboDestroy(7); }},
        {"sfx/comboDestroy_ball_8", ClipKind::Effect, 0.9, [] { return comboDestroy(8); }},
        {"sfx/star_1", ClipKind::Effect, 0.75, [] { return star(1); }},
        {"sfx/star_2", ClipKind::Effect, 0.8, [] { return star(2); }},
        {"sfx/star_3", ClipKind::Effect, 0.85, [] { return star(3); }},
        {"sfx/changBall", ClipKind::Effect, 0.6, changeBall},
        {"sfx/select_prop", ClipKind::Effect, 0.6, selectProp},
        {"sfx/skill_backTime", ClipKind::LoopEffect, 0.6, skillBackTime},
        {"sfx/open_box", ClipKind::Effect, 0.85, openBox},
        {"sfx/unopen_box", ClipKind::Effect, 0.7, unopenBox},
        {"sfx/end_scores", ClipKind::Effect, 0.8, endScores},
        {"sfx/changeBase", ClipKind::Effect, 0.65, changeBase},

        // The level's sound centre.
        {"level/Player_throw_ball", ClipKind::Effect, 0.7, playerThrowBall},
        {"level/Ball_collision_with_line", ClipKind::Effect, 0.75, ballHitsLine},
        {"level/Collision_in_line", ClipKind::Effect, 0.7, chainKnocks},
        {"level/GoInLine", ClipKind::Effect, 0.6, goInLine},
        {"level/Start_of_game", ClipKind::Effect, 0.85, startOfGame},
        {"level/Lose", ClipKind::Effect, 0.85, lose},
        {"level/Win", ClipKind::Effect, 0.9, win},
        {"level/Spawn_bonus", ClipKind::Effect, 0.7, spawnBonus},
        {"level/Get_bonus", ClipKind::Effect, 0.75, getBonus},
        {"level/Skill_chuantou_spawn", ClipKind::Effect, 0.75, piercingSpawn},
        {"level/Buff_jiansu_activate", ClipKind::Effect, 0.8, buffSlow},
        {"level/Buff_jinbi_activate", ClipKind::Effect, 0.8, buffGold},
        {"level/Buff_shandian_activate", ClipKind::Effect, 0.8, buffLightning},
        {"level/Buff_caihongqiu_activate", ClipKind::Effect, 0.8, buffRainbow},
        {"level/Get_key", ClipKind::Effect, 0.8, getKey},
        {"level/Skill_fanwei_baozha", ClipKind::Effect, 0.95, bombBlast},
        {"level/Skill_use", ClipKind::Effect, 0.75, whoosh},
        {"level/Tap_to_buttons", ClipKind::Effect, 0.55, tapButton},
        {"level/Bonus_fire_ball", ClipKind::Effect, 0.75, fireBall},
        {"level/Bonus_Set_of_destroyBall", ClipKind::Effect, 0.85, setDestroyed},
        {"level/Bonus_Destroy_color", ClipKind::Effect, 0.85, colourDestroyed},
        // The boss's own clips (a boss level holds them beside the sound centre's).
        {"level/Boss_fire", ClipKind::Effect, 0.75, bossFire},
        {"level/Boss_hit", ClipKind::Effect, 0.8, bossHit},
        {"level/Boss_stun", ClipKind::Effect, 0.7, bossStun},
        {"level/Boss_boom", ClipKind::Effect, 0.95, bossBoom},

        // The audio player's music, one per MusicName value.
        {"music/bg_lobby", ClipKind::Music, 1.0, musicLobby},
        {"music/bg_chapter1", ClipKind::Music, 1.0, musicMeadow},
        {"music/bg_chapter2", ClipKind::Music, 1.0, musicDesert},
        {"music/bg_chapter3", ClipKind::Music, 1.0, musicCoral},
        {"music/bg_chapter4", ClipKind::Music, 1.0, musicFrozen},
        {"music/bg_chapter5", ClipKind::Music, 1.0, musicVolcano},
        {"music/bg_chapter6", ClipKind::Music, 1.0, musicSky},
        {"music/bg_chapter7", ClipKind::Music, 1.0, musicObservatory},
        {"music/loading", ClipKind::Music, 1.0, musicLoading},
    };
    return recipes;
}

} // namespace synth

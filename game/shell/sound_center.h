// The level's sound clips, on the scene object "Sound Center". Level components play
// them as one-shots on the audio slots "SC 0" to "SC 9", found by name.
//
//   SoundCenter::playOnSlot(engine(), "SC 4", center->Start_of_game);
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace eng {
class Engine;
}

namespace game {

class SoundCenter : public eng::Component {
public:
    using Clip = std::shared_ptr<const eng::AudioClip>;

    Clip Player_throw_ball, Ball_collision_with_line, Collision_in_line, GoInLine, Start_of_game, Lose, Win,
        Spawn_bonus, Get_bonus, Skill_chuantou_spawn, Buff_jiansu_activate, Buff_jinbi_activate,
        Buff_shandian_activate, Buff_caihongqiu_activate, Get_key, Skill_fanwei_baozha, Skill_use, Tap_to_buttons,
        Bonus_fire_ball, Bonus_Set_of_destroyBall, Bonus_Destroy_color, Music;

    struct NamedClip {
        std::string_view name;
        Clip SoundCenter::*field;
    };
    // Every clip field by its name, for the scene builder that fills them.
    static const std::array<NamedClip, 22> clipFields;

    SoundCenter() = default;
    SoundCenter(const SoundCenter&) = default;

    // Plays `Music`, when set, on the holder's own source.
    void onStarted() override;

    // The level's clip holder, or null when the scene has none.
    static SoundCenter* find(eng::Engine& engine);
    // A one-shot on the named slot, when sounds are switched on and the clip and slot exist.
    static void playOnSlot(eng::Engine& engine, std::string_view slotName, const Clip& clip);
    // The same through the clip holder's field, when the scene has a holder.
    static void play(eng::Engine& engine, std::string_view slotName, Clip SoundCenter::*field);
};

} // namespace game

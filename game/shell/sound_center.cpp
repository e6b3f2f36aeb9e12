/*
 * Plays clips held by the component on the "Sound Center" object through audio sources on other
 * named objects, the slots. play() finds the holder and picks the clip, then playOnSlot() checks
 * the sound switch and finds the slot. A missing object, component or clip ends the call silently.
 */
#include "game/shell/sound_center.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/data/game_bean.h"

namespace game {

// Pairs each text with the field of the same spelling. The size is fixed, so a new clip needs both
// an entry and a higher count.
const std::array<SoundCenter::NamedClip, 22> SoundCenter::clipFields = {{
    {"Player_throw_ball", &SoundCenter::Player_throw_ball},
    {"Ball_collision_with_line", &SoundCenter::Ball_collision_with_line},
    {"Collision_in_line", &SoundCenter::Collision_in_line},
    {"GoInLine", &SoundCenter::GoInLine},
    {"Start_of_game", &SoundCenter::Start_of_game},
    {"Lose", &SoundCenter::Lose},
    {"Win", &SoundCenter::Win},
    {"Spawn_bonus", &SoundCenter::Spawn_bonus},
    {"Get_bonus", &SoundCenter::Get_bonus},
    {"Skill_chuantou_spawn", &SoundCenter::Skill_chuantou_spawn},
    {"Buff_jiansu_activate", &SoundCenter::Buff_jiansu_activate},
    {"Buff_jinbi_activate", &SoundCenter::Buff_jinbi_activate},
    {"Buff_shandian_activate", &SoundCenter::Buff_shandian_activate},
    {"Buff_caihongqiu_activate", &SoundCenter::Buff_caihongqiu_activate},
    {"Get_key", &SoundCenter::Get_key},
    {"Skill_fanwei_baozha", &SoundCenter::Skill_fanwei_baozha},
    {"Skill_use", &SoundCenter::Skill_use},
    {"Tap_to_buttons", &SoundCenter::Tap_to_buttons},
    {"Bonus_fire_ball", &SoundCenter::Bonus_fire_ball},
    {"Bonus_Set_of_destroyBall", &SoundCenter::Bonus_Set_of_destroyBall},
    {"Bonus_Destroy_color", &SoundCenter::Bonus_Destroy_color},
    {"Music", &SoundCenter::Music},
}};

void SoundCenter::onStarted() {
    // Without a Music clip the source on this object is left as it is and not started.
    if (!Music) return;
    if (eng::AudioSource* source = object().getComponent<eng::AudioSource>()) {
        source->clip = Music;
        source->play();
    }
}

// Looked up by name on each call and not cached, so no pointer can go stale when scenes change.
SoundCenter* SoundCenter::find(eng::Engine& engine) {
    eng::Object* holder = engine.find("Sound Center");
    return holder ? holder->getComponent<SoundCenter>() : nullptr;
}

void SoundCenter::playOnSlot(eng::Engine& engine, std::string_view slotName, const Clip& clip) {
    if (GameBean::isSoundOn != 1 || !clip) return;
    eng::Object* slot = engine.find(slotName);
    if (!slot) return;
    if (eng::AudioSource* source = slot->getComponent<eng::AudioSource>()) source->playOneShot(clip);
}

// The clip is passed as a member pointer, such as &SoundCenter::Win, so callers can name it
// without holding a SoundCenter.
void SoundCenter::play(eng::Engine& engine, std::string_view slotName, Clip SoundCenter::*field) {
    if (SoundCenter* centre = find(engine)) playOnSlot(engine, slotName, centre->*field);
}

} // namespace game

/*
 * Finds clips by name through tables of member pointers and plays them, music on the single source
 * c_music and short sounds through the pool sPlay. Requests by name obey the switches in GameBean,
 * where 1 means on; the overloads that take a clip do not look at them. A missing source or pool
 * makes a call do nothing or return null.
 */
#include "game/shell/music_control.h"

#include <array>

#include "engine/audio/audio_source.h"
#include "game/data/game_bean.h"
#include "game/shell/sound_play.h"

namespace game {

namespace {

using Clip = MusicControl::Clip;

// Indexed by the value of MusicName, so the order must follow that enumeration. A name added
// without its field leaves a null member pointer at the end, which the range check in clipOf()
// does not catch.
constexpr std::array<Clip MusicControl::*, kMusicNames.size()> kMusicFields = {
    &MusicControl::bg_lobby,    &MusicControl::bg_chapter1, &MusicControl::bg_chapter2,
    &MusicControl::bg_chapter3, &MusicControl::bg_chapter4, &MusicControl::bg_chapter5,
    &MusicControl::bg_chapter6, &MusicControl::bg_chapter7, &MusicControl::loading,
};

constexpr std::array<Clip MusicControl::*, kSoundNames.size()> kSoundFields = {
    &MusicControl::ui_click,            &MusicControl::ui_clickClose,       &MusicControl::sfx_cooking_over,
    &MusicControl::ui_gold_add,         &MusicControl::ui_gem_add,          &MusicControl::ui_buy,
    &MusicControl::ui_getreward,        &MusicControl::ui_lastCutTime,      &MusicControl::destroy_ball,
    &MusicControl::comboDestroy_ball_1, &MusicControl::comboDestroy_ball_2, &MusicControl::comboDestroy_ball_3,
    &MusicControl::comboDestroy_ball_4, &MusicControl::comboDestroy_ball_5, &MusicControl::comboDestroy_ball_6,
    &MusicControl::comboDestroy_ball_7, &MusicControl::comboDestroy_ball_8, &MusicControl::star_1,
    &MusicControl::star_2,              &MusicControl::star_3,              &MusicControl::changBall,
    &MusicControl::select_prop,         &MusicControl::skill_backTime,      &MusicControl::open_box,
    &MusicControl::unopen_box,          &MusicControl::end_scores,          &MusicControl::changeBase,
};

} // namespace

void MusicControl::visitRefs(eng::RefRemap& remap) {
    remap(c_music);
    remap(sPlay);
}

void MusicControl::onDestroyed() {
    // Only the registered player clears the pointer, so destroying an older one leaves its
    // successor reachable.
    if (instance == this) instance = nullptr;
}

Clip* MusicControl::clipOf(MusicName name) {
    const auto i = static_cast<size_t>(name);
    // One comparison is enough: a negative value turns into a huge size_t and fails it as well.
    return i < kMusicFields.size() ? &(this->*kMusicFields[i]) : nullptr;
}

Clip* MusicControl::clipOf(SoundName name) {
    const auto i = static_cast<size_t>(name);
    return i < kSoundFields.size() ? &(this->*kSoundFields[i]) : nullptr;
}

void MusicControl::playMusic(MusicName name) {
    // With music off the request is dropped, not remembered: the source keeps its former clip, and
    // that is what resamePlayMusic() would start later.
    if (GameBean::isMusicOn != 1) return;
    eng::AudioSource* source = c_music.get();
    Clip* clip = clipOf(name);
    if (!source || !clip) return;
    source->stop();
    source->clip = *clip;
    source->volume = musicVolume;
    source->play();
}

// Starts the source with the clip it already holds and ignores the music switch; resamePlayMusic()
// is the variant that checks it.
void MusicControl::playMusic() {
    if (eng::AudioSource* source = c_music.get()) source->play();
}

void MusicControl::pauseMusic() {
    if (eng::AudioSource* source = c_music.get()) source->pause();
}

void MusicControl::resamePlayMusic() {
    if (GameBean::isMusicOn == 1) playMusic();
}

void MusicControl::stopMusic() {
    if (eng::AudioSource* source = c_music.get()) source->stop();
}

// The pitch stays until it is set again, since playMusic() with a new name changes only clip and
// volume.
void MusicControl::setMusicSpeed(float timeScale) {
    if (eng::AudioSource* source = c_music.get()) source->pitch = timeScale;
}

void MusicControl::playSound(SoundName name) {
    // The time-back sound loops for as long as its prop runs, through playSoundLoop.
    if (GameBean::isSoundOn != 1 || name == SoundName::skill_backTime) return;
    if (Clip* clip = clipOf(name)) playSound(*clip);
}

// Callers that come here directly must check the sound switch themselves and expect null when
// there is no pool.
eng::AudioSource* MusicControl::playSound(const Clip& clip) {
    SoundPlay* pool = sPlay.get();
    return pool ? pool->playSound(clip, soundVolume) : nullptr;
}

eng::AudioSource* MusicControl::playSoundLoop(const Clip& clip) {
    SoundPlay* pool = sPlay.get();
    return pool ? pool->playSoundLoop(clip, soundVolume) : nullptr;
}

eng::AudioSource* MusicControl::getAudioSourceLoop(const Clip& clip) {
    SoundPlay* pool = sPlay.get();
    return pool ? pool->getAudioSourceLoop(clip, soundVolume) : nullptr;
}

} // namespace game

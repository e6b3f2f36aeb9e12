// The audio player: music on one source, short sounds through the pooled sources of
// SoundPlay, both obeying the player's music and sound switches. Reached through
// `instance`; callers check that it exists, or play a short sound through `sound`.
//
//   MusicControl::sound(SoundName::destroy_ball); // nothing when no audio player exists
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/shell/sound_name.h"

namespace eng {
class AudioSource;
}

namespace game {

class SoundPlay;

class MusicControl : public eng::Component {
public:
    using Clip = std::shared_ptr<const eng::AudioClip>;

    static inline MusicControl* instance = nullptr;
    static void resetStatics() { instance = nullptr; } // tests: the value before any scene

    float soundVolume = 1.f;
    float musicVolume = 0.6f;
    eng::Ref<eng::AudioSource> c_music;
    eng::Ref<SoundPlay> sPlay;

    Clip bg_lobby, bg_chapter1, bg_chapter2, bg_chapter3, bg_chapter4, bg_chapter5, bg_chapter6, bg_chapter7,
        loading;
    Clip ui_click, ui_clickClose, sfx_cooking_over, ui_gold_add, ui_gem_add, ui_buy, ui_getreward, ui_lastCutTime,
        destroy_ball, comboDestroy_ball_1, comboDestroy_ball_2, comboDestroy_ball_3, comboDestroy_ball_4,
        comboDestroy_ball_5, comboDestroy_ball_6, comboDestroy_ball_7, comboDestroy_ball_8, star_1, star_2, star_3,
        changBall, select_prop, skill_backTime, open_box, unopen_box, end_scores, changeBase;

    MusicControl() = default;
    MusicControl(const MusicControl&) = default;

    void visitRefs(eng::RefRemap& remap) override;
    void onCreated() override { instance = this; }
    void onDestroyed() override;

    // The clip field of a name; null for a value outside the enumeration.
    Clip* clipOf(MusicName name);
    Clip* clipOf(SoundName name);

    void playMusic(MusicName name);
    void playMusic();
    void pauseMusic();
    void resamePlayMusic();
    void stopMusic();
    void setMusicSpeed(float timeScale);
    void playSound(SoundName name);
    // The sound through the audio player when there is one (tests and tools run without).
    static void sound(SoundName name) {
        if (MusicControl* music = instance) music->playSound(name);
    }
    eng::AudioSource* playSound(const Clip& clip);
    eng::AudioSource* playSoundLoop(const Clip& clip);
    eng::AudioSource* getAudioSourceLoop(const Clip& clip);
};

} // namespace game

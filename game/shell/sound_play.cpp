/*
 * Plays short sounds through a fixed set of audio sources made on the component's own object at
 * start. A request takes the first source that is not playing, loads it through prepare(), and
 * starts it only when sound is switched on.
 */
#include "game/shell/sound_play.h"

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "game/data/game_bean.h"

namespace game {

void SoundPlay::onStarted() {
    for (int i = 0; i < kPoolSize; ++i) {
        auto* source = object().addComponent<eng::AudioSource>();
        source->volume = kPoolVolume;
        source->loop = false;
        SoundSourceList.push_back(source);
    }
}

eng::AudioSource* SoundPlay::getAS_idle() {
    // A playing source is never taken over; with all 20 busy the result is null.
    for (const eng::Ref<eng::AudioSource>& ref : SoundSourceList) {
        if (eng::AudioSource* source = ref.get(); source && !source->isPlaying()) return source;
    }
    return nullptr;
}

eng::AudioSource* SoundPlay::prepare(const std::shared_ptr<const eng::AudioClip>& ac, float volume, bool loop) {
    eng::AudioSource* source = getAS_idle();
    // Without a clip the idle source comes back unchanged, so callers test the clip again before
    // playing.
    if (!source || !ac) return source;
    source->clip = ac;
    source->volume = volume;
    source->loop = loop;
    source->stop();
    return source;
}

eng::AudioSource* SoundPlay::playSound(const std::shared_ptr<const eng::AudioClip>& ac, float volume) {
    eng::AudioSource* source = prepare(ac, volume, false);
    if (source && ac && GameBean::isSoundOn == 1) source->play();
    return source;
}

eng::AudioSource* SoundPlay::playSoundLoop(const std::shared_ptr<const eng::AudioClip>& ac, float volume) {
    eng::AudioSource* source = prepare(ac, volume, true);
    if (source && ac && GameBean::isSoundOn == 1) source->play();
    return source;
}

eng::AudioSource* SoundPlay::getAudioSourceLoop(const std::shared_ptr<const eng::AudioClip>& ac, float volume) {
    // The source still counts as idle until the caller plays it.
    return prepare(ac, volume, true);
}

} // namespace game

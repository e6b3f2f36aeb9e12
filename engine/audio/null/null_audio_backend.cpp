/*
 * Hands out the slots of a fixed array as voices: a set clip pointer marks a slot as taken, and
 * stopVoice clears it. No playing time passes here, so a voice counts as sounding until it is
 * stopped, however short its clip.
 */
#include "engine/audio/null/null_audio_backend.h"

#include <cassert>

namespace eng {

NullAudioBackend::NullAudioBackend(size_t voices) : voices_(voices) {}

int NullAudioBackend::startVoice(const AudioClip& clip, const VoiceParams& params, double offsetSeconds) {
    // The lowest free slot wins, so the same calls give the same ids; -1 means that all are taken.
    for (size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (v.clip) continue;
        v = {&clip, params, offsetSeconds};
        ++active_;
        ++started_;
        return static_cast<int>(i);
    }
    return -1;
}

// The position is ignored, as nothing here moves through a clip.
void NullAudioBackend::changeVoice(int voice, const VoiceParams& params, double) {
    assert(voices_.at(static_cast<size_t>(voice)).clip && "changing a voice that is not playing");
    voices_[static_cast<size_t>(voice)].params = params;
}

void NullAudioBackend::seekVoice(int voice, double positionSeconds) {
    assert(voices_.at(static_cast<size_t>(voice)).clip && "seeking a voice that is not playing");
    voices_[static_cast<size_t>(voice)].startOffset = positionSeconds;
}

void NullAudioBackend::stopVoice(int voice) {
    Voice& v = voices_.at(static_cast<size_t>(voice));
    assert(v.clip && "stopping a voice twice");
    v = {};
    --active_;
}

bool NullAudioBackend::voiceSounding(int voice) const { return voices_.at(static_cast<size_t>(voice)).clip != nullptr; }

} // namespace eng

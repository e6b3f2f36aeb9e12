/*
 * Plays one main clip and a fixed set of overlapping one-shots through voices borrowed from the
 * audio system. Starting the first voice registers the source with the system and ending the last
 * one removes it. While registered, advance() moves each voice's position, passes on changed
 * settings and ends finished voices. An id below zero marks a free voice, and the running count of
 * used voices decides registration, so voices must be taken and released through start() and
 * end().
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace eng {

// Copies the settings but no playback state: a voice number belongs to one source, and two holders
// would both stop it.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), volume(other.volume), pitch(other.pitch), loop(other.loop),
      mute(other.mute), clock(other.clock) {}

AudioSource::~AudioSource() { stop(); } // a source played during a build and destroyed before it

AudioSystem& AudioSource::system() {
    if (!system_) system_ = &AudioSystem::of(engine());
    return *system_;
}

// Muting only zeroes the gain, so the voice keeps advancing, whereas a very low pitch or a stopped
// game clock pauses it. Volume is clamped before scaling and the product again after: 0.5 with a
// scale of 3 gives 1.5, played as 1.
VoiceParams AudioSource::paramsFor(const Voice& voice, bool looping, const Time& time) const {
    VoiceParams p;
    p.gain = mute ? 0.f : std::clamp(std::clamp(volume, 0.f, 1.f) * voice.volumeScale, 0.f, 1.f);
    p.pitch = pitch;
    p.loop = looping;
    p.paused = paused_ || pitch < kHoldPitch || (clock == AudioClock::Game && time.timeScale <= 0.0);
    return p;
}

void AudioSource::start(Voice& voice, const std::shared_ptr<const AudioClip>& what, double offset, float volumeScale,
                        bool looping) {
    AudioSystem& sys = system();
    voice.volumeScale = std::max(volumeScale, 0.f);
    voice.applied = paramsFor(voice, looping, engine().time());
    voice.id = sys.startVoice(*what, voice.applied, offset);
    if (voice.id < 0) return; // no voice free, or the clip would not decode (reported)
    // Holding the clip here keeps it alive for as long as the backend plays it, even if the
    // source's own clip is replaced.
    voice.clip = what;
    voice.position = offset;
    if (voiceCount_++ == 0) sys.addPlaying(*this);
}

void AudioSource::end(Voice& voice) {
    if (voice.id < 0) return;
    // The voice must stop before the clip reference is dropped, because the backend needs the clip
    // to outlive its voice.
    system_->backend().stopVoice(voice.id);
    voice.id = -1;
    voice.clip.reset();
    voice.position = 0.0;
    if (--voiceCount_ == 0) {
        system_->removePlaying(*this);
        paused_ = false;
    }
}

void AudioSource::play() {
    if (!clip || !isActiveAndEnabled()) return;
    end(main_);
    paused_ = false;
    // Clamped again because the clip may have been swapped for a shorter one since setTime().
    const double offset = std::clamp(startAt_, 0.0, clip->lengthSeconds());
    startAt_ = 0.0;
    start(main_, clip, offset, 1.f, loop);
    applyNow(); // one-shots paused with the source carry on too
}

void AudioSource::playOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    Voice* slot = nullptr;
    for (Voice& v : shots_) {
        if (v.id < 0) {
            slot = &v;
            break;
        }
        // When every slot is busy, this compares seconds played: positions 0.2, 1.5 and 0.9 give
        // up the second.
        if (!slot || v.position > slot->position) slot = &v; // the one furthest through goes
    }
    end(*slot);
    start(*slot, oneShot, 0.0, volumeScale, false);
}

void AudioSource::pause() {
    // With nothing playing there is nothing to pause, and the request is not remembered for a
    // later play().
    if (voiceCount_ == 0 || paused_) return;
    paused_ = true;
    applyNow();
}

void AudioSource::resume() {
    if (!paused_) return;
    paused_ = false;
    applyNow();
}

void AudioSource::stop() {
    end(main_);
    for (Voice& v : shots_) end(v);
    startAt_ = 0.0;
    paused_ = false;
}

double AudioSource::time() const { return main_.id >= 0 ? main_.position : startAt_; }

void AudioSource::setTime(double seconds) {
    // A playing voice may still hold an earlier clip than the one now set, so its own length
    // limits the seek.
    const AudioClip* c = main_.id >= 0 ? main_.clip.get() : clip.get();
    const double t = std::clamp(seconds, 0.0, c ? c->lengthSeconds() : 0.0);
    if (main_.id < 0) {
        startAt_ = t;
        return;
    }
    main_.position = t;
    system_->backend().seekVoice(main_.id, t);
}

// Pause and resume take effect at once rather than at the next frame.
void AudioSource::applyNow() {
    if (voiceCount_ == 0) return;
    const Time& time = engine().time();
    auto apply = [&](Voice& v, bool looping) {
        if (v.id < 0) return;
        const VoiceParams want = paramsFor(v, looping, time);
        // The new settings are recorded only if the system accepted them; otherwise they still
        // differ and are tried again on the next pass.
        if (want != v.applied && system_->changeVoice(v.id, want, v.position)) v.applied = want;
    };
    apply(main_, loop);
    for (Voice& v : shots_) apply(v, false);
}

void AudioSource::advance(const Time& time, bool onDevice) {
    AudioBackend& backend = system_->backend();
    const double seconds = clock == AudioClock::Game ? time.deltaTime : time.unscaledDeltaTime;
    auto step = [&](Voice& v, bool looping) {
        if (v.id < 0) return;
        const VoiceParams want = paramsFor(v, looping, time);
        if (want != v.applied && system_->changeVoice(v.id, want, v.position)) v.applied = want;
        // Uses the applied pitch, which is what the voice really plays at: 0.02 s at pitch 1.5
        // moves it 0.03 s.
        if (!v.applied.paused) v.position += seconds * v.applied.pitch;
        const double length = v.clip->lengthSeconds();
        bool ended;
        // A loop wraps, so 2.5 s into a 2 s clip becomes 0.5. An empty clip is kept out, since
        // fmod by zero gives NaN.
        if (v.applied.loop && length > 0.0) {
            v.position = std::fmod(v.position, length);
            ended = onDevice && !backend.voiceSounding(v.id);
        } else if (onDevice) {
            // The position is only an estimate by frame time and may run ahead, so it is capped
            // while the device decides when the voice has ended.
            v.position = std::min(v.position, length);
            ended = !backend.voiceSounding(v.id);
        } else {
            ended = v.position >= length;
        }
        if (ended) end(v);
    };
    step(main_, loop);
    for (Voice& v : shots_) step(v, false);
}

} // namespace eng

// What plays the sounds: a device (SDL_mixer) or nothing at all (tests, bots). The audio
// system owns one backend and drives it with voices: one clip playing from a position
// with a gain, pitch, looping and paused state. Voices are numbered by the backend; a
// number stays the caller's until it stops the voice, even after the sound has ended.
#pragma once

#include "engine/audio/audio_clip.h"

namespace eng {

struct VoiceParams {
    float gain = 1.f;  // 0..1, after volume, scale and mute
    float pitch = 1.f; // playback speed
    bool loop = false;
    bool paused = false;
    constexpr bool operator==(const VoiceParams&) const = default;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // A device plays voices in real time and says when one has ended; without one, the
    // system ends a voice when its count of the clip's playing time runs out.
    virtual bool playsOnDevice() const = 0;

    // Decodes ahead of the first play where that costs something. Throws AssetError
    // naming the file when it cannot be decoded.
    virtual void preload(const AudioClip& clip) = 0;

    // A voice playing `clip` from `offsetSeconds` (clip time), or -1 when none is free.
    // `clip` outlives the voice. Throws AssetError as preload does.
    virtual int startVoice(const AudioClip& clip, const VoiceParams& params, double offsetSeconds) = 0;
    // New parameters; `positionSeconds` is where the voice is now, for a backend that
    // has to restart it (a new pitch or looping). May throw as startVoice does; the voice
    // then plays on as it was.
    virtual void changeVoice(int voice, const VoiceParams& params, double positionSeconds) = 0;
    virtual void seekVoice(int voice, double positionSeconds) = 0;
    // Silences the voice and gives its number back.
    virtual void stopVoice(int voice) = 0;
    // False once the voice has played to its end (device backends only).
    virtual bool voiceSounding(int voice) const = 0;

    // Once a frame, before the system looks at its voices.
    virtual void update() = 0;
};

} // namespace eng

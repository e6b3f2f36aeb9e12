// The device backend on SDL_mixer. A long clip (music) plays as SDL_mixer's music stream,
// read from its file as it sounds, so it costs neither a decode before it starts nor its
// samples in memory. Other voices are chunks on a mixer channel of their own: clips are
// decoded into the device's format on first play and kept in a cache with a memory
// budget. Pitch is resampling: each pitch (0.5 to 2, in steps of 0.01) is its own decoded
// copy, made once; a pitch change restarts the voice where it was (a stream at another
// pitch goes on as a decoded copy, as does a long clip while the stream is taken).
// Only one can be open at a time (SDL_mixer is process-wide). Headless runs open
// SDL's "dummy" driver (SDL_AUDIODRIVER=dummy), which plays to nowhere in real time.
#pragma once

#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

class MixerAudioBackend : public AudioBackend {
public:
    struct Options {
        int sampleRate = 44100;
        int channels = 2;
        int bufferFrames = 1024;            // about 23 ms at 44.1 kHz: latency against underruns
        int voices = 64;                    // mixer channels; the game's pool needs 20, slots 10, music 1
        size_t cacheBytes = size_t(160) << 20; // decoded clips not playing are dropped past this
        double streamFromSeconds = 8.0;        // clips this long or longer stream: the music loops
    };

    // Opens the audio device; throws std::runtime_error with SDL's reason when it cannot.
    explicit MixerAudioBackend(const Options& options);
    MixerAudioBackend() : MixerAudioBackend(Options{}) {}
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    bool playsOnDevice() const override { return true; }
    void preload(const AudioClip& clip) override;
    int startVoice(const AudioClip& clip, const VoiceParams& params, double offsetSeconds) override;
    void changeVoice(int voice, const VoiceParams& params, double positionSeconds) override;
    void seekVoice(int voice, double positionSeconds) override;
    void stopVoice(int voice) override;
    bool voiceSounding(int voice) const override;
    void update() override;

    // SDL's audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    std::string driverName() const;
    int deviceRate() const { return rate_; }
    size_t cachedBytes() const { return cachedBytes_; }
    // The voice playing on the music stream, or -1.
    int streamVoice() const { return streamVoice_; }

private:
    struct Decoded; // samples in the device's format
    struct Voice {
        std::shared_ptr<Decoded> decoded;
        const AudioClip* clip = nullptr;
        Mix_Chunk view{};        // the part of `decoded` the channel plays
        VoiceParams params;
        bool used = false;
        bool streamed = false;    // on the music stream, not a channel
        bool loopPending = false; // started mid-clip: the whole clip loops once this part ends
    };
    struct CacheEntry {
        std::shared_ptr<Decoded> decoded;
        uint64_t lastUse = 0;
    };

    std::shared_ptr<Decoded> decoded(const AudioClip& clip, float pitch);
    std::shared_ptr<Decoded> decode(const AudioClip& clip);
    std::shared_ptr<Decoded> resample(const Decoded& base, int pitchKey);
    void play(int channel, double positionSeconds);
    bool streams(const AudioClip& clip, float pitch) const;
    Mix_Music* openStream(const AudioClip& clip);
    void playStream(double positionSeconds);
    void closeStream();
    void trimCache();

    std::vector<Voice> voices_; // index = mixer channel; never resized, the mixer holds &view
    std::unordered_map<uint64_t, CacheEntry> cache_;
    std::unordered_set<uint64_t> failed_; // clips that would not decode: reported once
    size_t cachedBytes_ = 0;
    size_t cacheBudget_ = 0;
    uint64_t useClock_ = 0;
    int rate_ = 0;
    int frameBytes_ = 0;
    Uint16 format_ = 0;
    int deviceChannels_ = 0;
    double streamFromSeconds_ = 0.0;
    Mix_Music* music_ = nullptr; // the stream's file, open while streamVoice_ plays
    int streamVoice_ = -1;
};

} // namespace eng

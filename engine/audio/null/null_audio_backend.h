// The backend without a device: voices are bookkeeping only, so a headless run keeps every
// source's playing state by clip length in game time, the same way on every machine.
// Tests read what each voice would sound like.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

class NullAudioBackend : public AudioBackend {
public:
    struct Voice {
        const AudioClip* clip = nullptr; // null: a free voice
        VoiceParams params;
        double startOffset = 0.0; // clip seconds it was last started or sought from
    };

    // As many voices as a device would mix at most.
    explicit NullAudioBackend(size_t voices = 256);

    bool playsOnDevice() const override { return false; }
    void preload(const AudioClip&) override {}
    int startVoice(const AudioClip& clip, const VoiceParams& params, double offsetSeconds) override;
    void changeVoice(int voice, const VoiceParams& params, double positionSeconds) override;
    void seekVoice(int voice, double positionSeconds) override;
    void stopVoice(int voice) override;
    bool voiceSounding(int voice) const override;
    void update() override {}

    const Voice& voice(int id) const { return voices_.at(static_cast<size_t>(id)); }
    size_t activeVoices() const { return active_; }
    uint64_t startedCount() const { return started_; }

private:
    std::vector<Voice> voices_;
    size_t active_ = 0;
    uint64_t started_ = 0;
};

} // namespace eng

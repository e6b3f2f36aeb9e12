// The audio of one engine: the backend that plays (null until the app picks a device)
// and the sources playing now, which it advances once a frame at the frame's start.
// One system per engine, made on first use and ended with the engine.
//
//   AudioSystem::of(engine).setBackend(std::make_unique<MixerAudioBackend>()); // app start-up
//   AudioSystem::of(engine).preload(*clip);                                    // decode ahead of a scene
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/engine.h"

namespace eng {

class AudioSource;
class Engine;

class AudioSystem final : public EngineService {
public:
    // The engine's audio system, made (with a null backend) on first use. It ends with
    // the engine, after every object is gone.
    static AudioSystem& of(Engine& engine) { return engine.service<AudioSystem>(); }
    // Null when the engine has not used audio.
    static AudioSystem* find(const Engine& engine) { return engine.findService<AudioSystem>(); }

    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Plays through `backend` from now on; sources playing on the old one stop.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() const { return *backend_; }

    // Decodes ahead of first play; a clip that cannot be decoded is reported to the engine.
    void preload(const AudioClip& clip);
    size_t playingSources() const { return playing_.size(); }

private:
    friend class AudioSource;

    void update();
    // The backend's calls that may decode; a failure is reported to the engine.
    int startVoice(const AudioClip& clip, const VoiceParams& params, double offset);
    bool changeVoice(int voice, const VoiceParams& params, double position);
    void addPlaying(AudioSource& source);
    void removePlaying(AudioSource& source);

    Engine& engine_;
    int hook_ = 0;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> playing_;
};

} // namespace eng

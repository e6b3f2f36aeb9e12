// A sound source on a scene object: one clip played, paused and stopped (music, a pooled
// sound), plus one-shots that overlap it. The settings are plain fields; a playing sound
// follows changes to them from the next frame on. A source that is disabled, or whose
// object is deactivated or destroyed, stops.
//
//   auto* music = object->addComponent<AudioSource>();
//   music->clip = AudioClipCache::shared().get("music/bg_lobby");
//   music->loop = true;
//   music->play();
//   slot->playOneShot(hitClip, 0.8f);
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

namespace eng {

class AudioSystem;
struct Time;

// Which time a sound counts its playing time in where no device plays it (the null
// backend): real time, or game time that follows the time scale. A sound on game time
// also holds while the time scale is 0, on a device too.
enum class AudioClock { Real, Game };

class AudioSource : public Component {
public:
    static constexpr int kMaxOneShots = 8;   // overlapping one-shots per source; a 9th replaces the oldest
    static constexpr float kHoldPitch = 0.01f; // below this a source holds where it is

    AudioSource() = default;
    // Copies the settings; the copy starts silent.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    // --- settings ---
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.f; // 0..1
    float pitch = 1.f;  // playback speed (and tone); a device plays 0.5 to 2
    bool loop = false;
    bool mute = false;
    AudioClock clock = AudioClock::Real;

    // Plays `clip` from the start (or from setTime's position), un-pausing; a disabled
    // source or one without a clip plays nothing.
    void play();
    // Plays `oneShot` over whatever the source plays, at volume * volumeScale.
    void playOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1.f);
    void pause();
    // Un-pauses where it was paused.
    void resume();
    // Silences the clip and the one-shots.
    void stop();

    // Something sounds and the source is not paused.
    bool isPlaying() const { return voiceCount_ > 0 && !paused_; }
    bool isPaused() const { return paused_; }
    // Seconds into the clip (0 when stopped, unless setTime chose where play starts).
    double time() const;
    void setTime(double seconds);

    // The engine's audio system is made here, while scenes are built, rather than at a
    // first play that may come from inside an engine hook.
    void onCreated() override { system(); }
    void onDisabled() override { stop(); }
    void onDestroyed() override { stop(); }

private:
    friend class AudioSystem;

    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        int id = -1; // the backend's voice; -1 when silent
        double position = 0.0; // clip seconds
        float volumeScale = 1.f;
        VoiceParams applied;
    };

    AudioSystem& system();
    VoiceParams paramsFor(const Voice& voice, bool looping, const Time& time) const;
    void start(Voice& voice, const std::shared_ptr<const AudioClip>& what, double offset, float volumeScale,
               bool looping);
    void end(Voice& voice);
    void applyNow();
    // Once a frame from the audio system: counts playing time, follows the settings,
    // and ends voices that played out.
    void advance(const Time& time, bool onDevice);

    Voice main_;
    std::array<Voice, kMaxOneShots> shots_;
    AudioSystem* system_ = nullptr;
    size_t playingIndex_ = 0; // place in the system's playing list while voiceCount_ > 0
    int voiceCount_ = 0;
    double startAt_ = 0.0; // where the next play() starts
    bool paused_ = false;
};

} // namespace eng

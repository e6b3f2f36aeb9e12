// The pool of audio sources short sounds share, so that up to 20 overlap; a sound that
// finds every source busy is dropped.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class AudioSource;
}

namespace game {

class SoundPlay : public eng::Component {
public:
    static constexpr int kPoolSize = 20;
    static constexpr float kPoolVolume = 0.5f;

    std::vector<eng::Ref<eng::AudioSource>> SoundSourceList;

    SoundPlay() = default;
    SoundPlay(const SoundPlay&) = default;

    void visitRefs(eng::RefRemap& remap) override { remap(SoundSourceList); }
    void onStarted() override;

    eng::AudioSource* getAS_idle();
    // Each returns the pooled source used, or null when none is idle or the clip is missing.
    eng::AudioSource* playSound(const std::shared_ptr<const eng::AudioClip>& ac, float volume);
    // Looping; the caller stops the source when the loop should end.
    eng::AudioSource* playSoundLoop(const std::shared_ptr<const eng::AudioClip>& ac, float volume);
    // Set up for looping but not started.
    eng::AudioSource* getAudioSourceLoop(const std::shared_ptr<const eng::AudioClip>& ac, float volume);

private:
    eng::AudioSource* prepare(const std::shared_ptr<const eng::AudioClip>& ac, float volume, bool loop);
};

} // namespace game

/*
 * Keeps a list of the playing sources and walks it once a frame, after the backend has done its
 * own update. Each source stores its index in that list, so leaving it needs no search. Exceptions
 * from the backend are caught here and become an engine error, with -1 or false for the caller
 * where a result is due.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <exception>

#include "engine/audio/audio_source.h"
#include "engine/audio/null/null_audio_backend.h"
#include "engine/core/engine.h"

namespace eng {

namespace {

constexpr size_t kTypicalPlaying = 64; // the pool, the slots and the music, with room

} // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), backend_(std::make_unique<NullAudioBackend>()) {
    playing_.reserve(kTypicalPlaying);
    hook_ = engine.addHook(Phase::FrameBegin, [this] { update(); });
}

AudioSystem::~AudioSystem() {
    // The hook captures this, so it goes first. The loop below relies on stop() taking the source
    // off the list.
    engine_.removeHook(hook_);
    while (!playing_.empty()) playing_.back()->stop();
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    while (!playing_.empty()) playing_.back()->stop();
    // Voice ids belong to the backend that gave them, hence the stop above; backend_ is never
    // null.
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioSystem::preload(const AudioClip& clip) {
    try {
        backend_->preload(clip);
    } catch (const std::exception& e) {
        engine_.error(e.what());
    }
}

int AudioSystem::startVoice(const AudioClip& clip, const VoiceParams& params, double offset) {
    try {
        return backend_->startVoice(clip, params, offset);
    } catch (const std::exception& e) {
        engine_.error(e.what());
        return -1;
    }
}

bool AudioSystem::changeVoice(int voice, const VoiceParams& params, double position) {
    try {
        backend_->changeVoice(voice, params, position);
        return true;
    } catch (const std::exception& e) {
        engine_.error(e.what());
        return false;
    }
}

void AudioSystem::addPlaying(AudioSource& source) {
    source.playingIndex_ = playing_.size();
    playing_.push_back(&source);
}

void AudioSystem::removePlaying(AudioSource& source) {
    const size_t i = source.playingIndex_;
    // With four sources, removing index 1 moves the one at 3 to 1. Removing the last one assigns
    // it to itself.
    playing_[i] = playing_.back();
    playing_[i]->playingIndex_ = i;
    playing_.pop_back();
}

void AudioSystem::update() {
    backend_->update();
    const Time& time = engine_.time();
    const bool onDevice = backend_->playsOnDevice();
    // A source that falls silent leaves the list (the last one moves into its place).
    for (size_t i = 0; i < playing_.size();) {
        AudioSource* source = playing_[i];
        source->advance(time, onDevice);
        // The index stays when another source has moved into this slot, so that one is advanced
        // this frame too.
        if (i < playing_.size() && playing_[i] == source) ++i;
    }
}

} // namespace eng

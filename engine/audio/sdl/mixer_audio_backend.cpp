/*
 * Plays each voice in one of two ways: from the single music stream, or from a decoded copy in
 * memory on the mixer channel with the voice's index. startVoice makes that choice, and
 * changeVoice can later move a voice from the stream to its channel, never back. Copies are shared
 * between the cache and the voices, so a copy in use outlives any trimming. SDL_mixer reads a
 * voice's view while its channel plays, so a channel is halted before its view or samples are
 * replaced. update() must run regularly, because it restarts loops that began mid-clip.
 */
#include "engine/audio/sdl/mixer_audio_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <stdexcept>

#include "engine/assets/asset_error.h"

namespace eng {

namespace {

constexpr int kPitchSteps = 100; // pitch is resampled in hundredths
constexpr int kMinPitchKey = 50; // 0.5: half speed at most (a copy twice as long)
constexpr int kMaxPitchKey = 200;

// Rounds to a whole step, then clamps: 1.234 gives 123, and 0.1 gives 10, which is raised to 50.
// Pitches with the same key share one copy.
int pitchKey(float pitch) {
    return std::clamp(static_cast<int>(std::lround(pitch * kPitchSteps)), kMinPitchKey, kMaxPitchKey);
}

// Pitch keys stay below 1024, so two clips never share a cache key: clip 3 at normal pitch gives 3
// * 1024 + 100 = 3172.
uint64_t cacheKey(const AudioClip& clip, int key) { return clip.id * 1024 + static_cast<uint64_t>(key); }

int mixVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)); }

bool mixerOpen = false; // SDL_mixer has one device per process

} // namespace

// The samples live either in chunk or in owned, and data points into whichever it is. Copying is
// off because a second owner would free the chunk twice.
struct MixerAudioBackend::Decoded {
    Mix_Chunk* chunk = nullptr; // as SDL_mixer decoded it (pitch 1)
    std::vector<Uint8> owned;   // a resampled copy (other pitches)
    const Uint8* data = nullptr;
    Uint32 bytes = 0;
    double secondsPerFrame = 0.0; // of clip time, at this copy's pitch

    Decoded() = default;
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
    ~Decoded() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

MixerAudioBackend::MixerAudioBackend(const Options& options)
    : cacheBudget_(options.cacheBytes), streamFromSeconds_(options.streamFromSeconds) {
    if (mixerOpen) throw std::runtime_error("the audio device is already open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw std::runtime_error(std::string("no audio: ") + SDL_GetError());
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(options.sampleRate, AUDIO_S16SYS, options.channels, options.bufferFrames) != 0) {
        // The text is copied before the clean-up calls, which may replace SDL's last error.
        std::string reason = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("the audio device would not open: " + reason);
    }
    // Set only once the device is open, so a failed attempt does not block the next one.
    mixerOpen = true;
    // The device may open with other values than were asked for, so the real ones are read back.
    // Every decoded copy and position is counted in these.
    Mix_QuerySpec(&rate_, &format_, &deviceChannels_);
    // One frame is a sample for each channel: 16-bit stereo gives 2 * 16 / 8 = 4 bytes.
    frameBytes_ = deviceChannels_ * static_cast<int>(SDL_AUDIO_BITSIZE(format_)) / 8;
    voices_.resize(static_cast<size_t>(Mix_AllocateChannels(options.voices)));
}

MixerAudioBackend::~MixerAudioBackend() {
    closeStream();
    // -1 halts every channel. This comes before the voices are cleared, since the mixer still
    // reads their views and samples.
    Mix_HaltChannel(-1);
    voices_.clear();
    cache_.clear(); // chunks go back to SDL_mixer while it is open
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

std::string MixerAudioBackend::driverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

std::shared_ptr<MixerAudioBackend::Decoded> MixerAudioBackend::decode(const AudioClip& clip) {
    Mix_Chunk* chunk = Mix_LoadWAV(clip.path.c_str());
    if (!chunk) {
        // Remembered before the throw, so that decoded() returns null for this clip from then on
        // instead of reading the file again.
        failed_.insert(clip.id);
        throw AssetError("audio clip " + clip.path.string() + " could not be decoded: " + Mix_GetError());
    }
    auto d = std::make_shared<Decoded>();
    d->chunk = chunk;
    d->data = chunk->abuf;
    // Drops a partial frame at the end: with 4-byte frames, 1003 bytes become 1000.
    d->bytes = chunk->alen - chunk->alen % static_cast<Uint32>(frameBytes_);
    d->secondsPerFrame = 1.0 / rate_;
    return d;
}

// Playing at pitch p is playing the samples as if they were recorded at p times the
// device rate: SDL's stream converter does the resampling.
std::shared_ptr<MixerAudioBackend::Decoded> MixerAudioBackend::resample(const Decoded& base, int key) {
    const double pitch = double(key) / kPitchSteps;
    // At key 150 and a 44100 Hz device the source rate is 66150, so the copy has two thirds of the
    // frames, and each of them covers 1.5 / 44100 seconds of the clip.
    const int sourceRate = static_cast<int>(std::lround(rate_ * pitch));
    SDL_AudioStream* stream =
        SDL_NewAudioStream(format_, static_cast<Uint8>(deviceChannels_), sourceRate, format_,
                           static_cast<Uint8>(deviceChannels_), rate_);
    if (!stream) throw std::runtime_error(std::string("audio resampling failed: ") + SDL_GetError());
    auto d = std::make_shared<Decoded>();
    // The flush brings out the last samples, which the converter otherwise holds back while it
    // waits for more input.
    if (SDL_AudioStreamPut(stream, base.data, static_cast<int>(base.bytes)) == 0 && SDL_AudioStreamFlush(stream) == 0) {
        d->owned.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = SDL_AudioStreamGet(stream, d->owned.data(), static_cast<int>(d->owned.size()));
        d->owned.resize(static_cast<size_t>(std::max(got, 0)));
    }
    SDL_FreeAudioStream(stream);
    // Taken after the last resize, which could have moved the buffer.
    d->data = d->owned.data();
    d->bytes = static_cast<Uint32>(d->owned.size() - d->owned.size() % static_cast<size_t>(frameBytes_));
    d->secondsPerFrame = pitch / rate_;
    return d;
}

// Throws when a clip fails for the first time and returns null for one already known to fail, so
// callers must handle both.
std::shared_ptr<MixerAudioBackend::Decoded> MixerAudioBackend::decoded(const AudioClip& clip, float pitch) {
    const int key = pitchKey(pitch);
    if (auto it = cache_.find(cacheKey(clip, key)); it != cache_.end()) {
        it->second.lastUse = ++useClock_;
        return it->second.decoded;
    }
    if (failed_.count(clip.id)) return nullptr;
    // The inner call cannot return null: known failures have returned above, and a new one throws.
    // It also caches the normal-pitch copy, which later pitches are resampled from.
    std::shared_ptr<Decoded> d = key == kPitchSteps ? decode(clip) : resample(*decoded(clip, 1.f), key);
    cache_[cacheKey(clip, key)] = {d, ++useClock_};
    cachedBytes_ += d->bytes;
    // d still holds the new copy here, so trimming cannot drop it even if it is larger than the
    // whole budget.
    trimCache();
    return d;
}

// Least recently used first; what a voice plays stays.
void MixerAudioBackend::trimCache() {
    while (cachedBytes_ > cacheBudget_) {
        auto oldest = cache_.end();
        for (auto it = cache_.begin(); it != cache_.end(); ++it) {
            // A count of 1 means that only the cache holds the copy. If every copy is in use, the
            // loop gives up and the cache stays over budget for now.
            if (it->second.decoded.use_count() > 1) continue;
            if (oldest == cache_.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        if (oldest == cache_.end()) return;
        cachedBytes_ -= oldest->second.decoded->bytes;
        cache_.erase(oldest);
    }
}

bool MixerAudioBackend::streams(const AudioClip& clip, float pitch) const {
    // The pitch is compared in steps, so 1.004 still counts as normal speed and streams, while
    // 1.01 does not.
    return clip.lengthSeconds() >= streamFromSeconds_ && pitchKey(pitch) == kPitchSteps;
}

Mix_Music* MixerAudioBackend::openStream(const AudioClip& clip) {
    // Shares failed_ with decode(): a clip that failed either way is not opened here. The first
    // failure throws, later ones give null.
    Mix_Music* music = failed_.count(clip.id) ? nullptr : Mix_LoadMUS(clip.path.c_str());
    if (!music) {
        const bool first = failed_.insert(clip.id).second;
        if (first) throw AssetError("audio clip " + clip.path.string() + " could not be opened: " + Mix_GetError());
    }
    return music;
}

// (Re)starts the stream at a clip position; a loop goes round the whole clip.
void MixerAudioBackend::playStream(double positionSeconds) {
    const Voice& v = voices_[static_cast<size_t>(streamVoice_)];
    Mix_VolumeMusic(mixVolume(v.params.gain));
    const int loops = v.params.loop ? -1 : 0;
    // A format that cannot seek starts from the top rather than not at all.
    const bool started = Mix_FadeInMusicPos(music_, loops, 0, std::max(positionSeconds, 0.0)) == 0 ||
                         (positionSeconds > 0.0 && Mix_FadeInMusicPos(music_, loops, 0, 0.0) == 0);
    if (!started) return; // the voice reads as ended
    // Starting the music clears any pause, so a paused voice has to be paused again after each
    // restart or seek.
    if (v.params.paused) Mix_PauseMusic();
}

void MixerAudioBackend::closeStream() {
    if (!music_) return;
    // Only the stream is released. The voice keeps its slot, and the caller must clear it or move
    // it to its channel.
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    streamVoice_ = -1;
}

void MixerAudioBackend::preload(const AudioClip& clip) {
    if (streams(clip, 1.f)) return; // read as it plays
    // A clip that failed earlier gives null rather than an exception, so it is turned into an
    // error here and each preload of it is reported.
    if (!decoded(clip, 1.f)) {
        throw AssetError("audio clip " + clip.path.string() + " could not be decoded");
    }
}

int MixerAudioBackend::startVoice(const AudioClip& clip, const VoiceParams& params, double offsetSeconds) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.used; });
    if (it == voices_.end()) return -1;
    // A streamed voice takes a slot as well, though its channel stays silent. In both branches the
    // slot is filled only after the clip has opened or decoded, so a failure leaves it free.
    if (streamVoice_ < 0 && streams(clip, params.pitch)) {
        music_ = openStream(clip);
        if (!music_) return -1;
        const int channel = static_cast<int>(it - voices_.begin());
        Voice& v = *it;
        v.used = true;
        v.streamed = true;
        v.clip = &clip;
        v.params = params;
        // Set before playStream, which finds its voice through this index.
        streamVoice_ = channel;
        playStream(offsetSeconds);
        return channel;
    }
    std::shared_ptr<Decoded> d = decoded(clip, params.pitch);
    if (!d) return -1;
    const int channel = static_cast<int>(it - voices_.begin());
    Voice& v = *it;
    v.used = true;
    v.clip = &clip;
    v.decoded = std::move(d);
    v.params = params;
    play(channel, offsetSeconds);
    return channel;
}

// (Re)starts the channel at a clip position. A loop from the top is the mixer's own
// loop; one from the middle plays the rest once and then loops the whole clip.
void MixerAudioBackend::play(int channel, double positionSeconds) {
    Voice& v = voices_[static_cast<size_t>(channel)];
    Mix_HaltChannel(channel);
    const Decoded& d = *v.decoded;
    const Uint32 frames = d.bytes / static_cast<Uint32>(frameBytes_);
    // Positions are clip seconds at every pitch: at 1.5 and 44100 Hz, 3 seconds is frame 3 / (1.5
    // / 44100) = 88200. A position outside the clip is clamped to its start or end.
    const auto startFrame =
        static_cast<Uint32>(std::clamp(positionSeconds / d.secondsPerFrame, 0.0, static_cast<double>(frames)));
    // Zero tells SDL_mixer that the view does not own its samples; they belong to the Decoded
    // copy.
    v.view.allocated = 0;
    v.view.abuf = const_cast<Uint8*>(d.data) + size_t(startFrame) * size_t(frameBytes_);
    v.view.alen = (frames - startFrame) * static_cast<Uint32>(frameBytes_);
    v.view.volume = MIX_MAX_VOLUME;
    // A 10-second loop started at 4 seconds plays its last 6 seconds once; update() then starts
    // the endless loop from the top.
    v.loopPending = v.params.loop && startFrame > 0;
    Mix_Volume(channel, mixVolume(v.params.gain));
    if (v.view.alen == 0) return; // at the end: nothing left to sound (or the loop restarts in update)
    const int loops = v.params.loop && !v.loopPending ? -1 : 0;
    if (Mix_PlayChannel(channel, &v.view, loops) < 0) {
        v.loopPending = false; // the voice reads as ended
        return;
    }
    if (v.params.paused) Mix_Pause(channel);
}

void MixerAudioBackend::changeVoice(int voice, const VoiceParams& params, double positionSeconds) {
    Voice& v = voices_.at(static_cast<size_t>(voice));
    assert(v.used && "changing a voice that is not playing");
    if (v.streamed) {
        // Tested against normal speed, not against the old pitch, so a pitch set while paused
        // takes effect with the change that un-pauses.
        if (!params.paused && pitchKey(params.pitch) != kPitchSteps) {
            // Another speed: on as a decoded copy, from where the stream is.
            std::shared_ptr<Decoded> d = decoded(*v.clip, params.pitch); // may throw: the stream plays on
            if (!d) return;
            // Closed only once the copy is ready. This also resets streamVoice_, so later seeks
            // and stops of this voice go to its channel.
            closeStream();
            v.streamed = false;
            v.decoded = std::move(d);
            v.params = params;
            play(voice, positionSeconds);
            return;
        }
        const VoiceParams old = v.params;
        v.params = params;
        // The loop count is fixed when the music starts, so changing it takes a restart at the
        // current position.
        if (params.loop != old.loop) {
            playStream(positionSeconds);
            return;
        }
        if (params.gain != old.gain) Mix_VolumeMusic(mixVolume(params.gain));
        if (params.paused != old.paused) {
            if (params.paused) Mix_PauseMusic();
            else Mix_ResumeMusic();
        }
        return;
    }
    // Compared in steps, so a slide from 1.001 to 1.004 does not restart the voice.
    if (pitchKey(params.pitch) != pitchKey(v.params.pitch) || params.loop != v.params.loop) {
        std::shared_ptr<Decoded> d = decoded(*v.clip, params.pitch); // may throw: the voice plays on as it was
        Mix_HaltChannel(voice); // the mixer lets go of the old copy before it may go
        // Without a new copy the voice goes on with the one it has.
        if (d) v.decoded = std::move(d);
        v.params = params;
        play(voice, positionSeconds);
        return;
    }
    const VoiceParams old = v.params;
    v.params = params;
    if (params.gain != old.gain) Mix_Volume(voice, mixVolume(params.gain));
    if (params.paused != old.paused) {
        if (params.paused) Mix_Pause(voice);
        else Mix_Resume(voice);
    }
}

void MixerAudioBackend::seekVoice(int voice, double positionSeconds) {
    assert(voices_.at(static_cast<size_t>(voice)).used && "seeking a voice that is not playing");
    // streamVoice_ is -1 while nothing streams, which matches no voice.
    if (voice == streamVoice_) playStream(positionSeconds);
    else play(voice, positionSeconds);
}

void MixerAudioBackend::stopVoice(int voice) {
    Voice& v = voices_.at(static_cast<size_t>(voice));
    assert(v.used && "stopping a voice twice");
    if (voice == streamVoice_) closeStream();
    else Mix_HaltChannel(voice);
    // Comes after the halt, as the mixer reads v.view until then. It frees the slot and lets go of
    // the copy, which may now be trimmed.
    v = {};
}

bool MixerAudioBackend::voiceSounding(int voice) const {
    const Voice& v = voices_.at(static_cast<size_t>(voice));
    if (v.streamed) return Mix_PlayingMusic() != 0;
    // SDL_mixer counts a paused channel as playing. loopPending covers the gap between the end of
    // the first part and the next update(), so a loop is not taken for finished.
    return v.used && (v.loopPending || Mix_Playing(voice) != 0);
}

void MixerAudioBackend::update() {
    for (size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        const int channel = static_cast<int>(i);
        if (!v.used || v.streamed || !v.loopPending || Mix_Playing(channel)) continue;
        v.loopPending = false;
        v.view.abuf = const_cast<Uint8*>(v.decoded->data);
        v.view.alen = v.decoded->bytes;
        // An empty copy or a failed start leaves the channel silent with loopPending off, so the
        // voice reads as ended.
        if (v.view.alen == 0 || Mix_PlayChannel(channel, &v.view, -1) < 0) continue;
        if (v.params.paused) Mix_Pause(channel);
    }
}

} // namespace eng

/*
 * These tests play real files through SDL_mixer and compare what AudioSource reports with what the
 * mixer itself says. There are two ways to play: short clips are decoded whole, kept in a cache
 * measured by cachedBytes() and played on channels, while one long clip at a time can be streamed
 * as the mixer's music. Mix_Playing and Mix_PlayingMusic show which way was taken. A test calls
 * open() before its first play, then alternates real waiting with engine frames through runFor or
 * runUntil. Failed decoding or opening arrives in errors_ by way of the engine's reportError.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sdl/mixer_audio_backend.h"
#include "engine/core/engine.h"
#include "tests/engine/audio/audio_files.h"

namespace eng {
namespace {

using test::AudioFolder;
using test::writeWav;

// SDL's dummy driver plays to nowhere in real time, so frames here are paced by the clock.
class MixerAudioBackendTest : public testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its audio starts, so it must be set before open() creates
        // the backend.
        setenv("SDL_AUDIODRIVER", "dummy", 1); // tests stay quiet on a desktop too
        writeWav(folder_ / "tenth.wav", {44100, 1, 16, 4410});
        // 22050 Hz is below the usual device rates, so this 4 s clip generally has to be resampled
        // before it can play.
        writeWav(folder_ / "long.wav", {22050, 1, 16, 22050 * 4});
        std::filesystem::copy_file(std::filesystem::path(MJ_TEST_FIXTURES) / "audio/tone.ogg", folder_ / "tone.ogg");
        engine_.reportError = [this](const std::string& message) { errors_.push_back(message); };
    }

    // The reference is taken before the pointer moves into the audio system, which owns the
    // backend from then on. It stays valid until another backend is set or the engine ends.
    MixerAudioBackend& open(const MixerAudioBackend::Options& options = {}) {
        auto backend = std::make_unique<MixerAudioBackend>(options);
        MixerAudioBackend& b = *backend;
        AudioSystem::of(engine_).setBackend(std::move(backend));
        return b;
    }
    AudioSource* source() { return engine_.createObject("speaker")->addComponent<AudioSource>(); }

    // Runs real-time frames until `done` or a generous limit (a guard against a hang,
    // not a timing check); returns whether `done` came.
    template <class Done>
    bool runUntil(Done done, double limitSeconds = 5.0) {
        const Uint64 start = SDL_GetTicks64();
        // The condition is tested before the first wait, so one that already holds runs no frame
        // at all.
        while (!done()) {
            if (double(SDL_GetTicks64() - start) / 1000.0 > limitSeconds) return false;
            SDL_Delay(5);
            // SDL_Delay waits for at least 5 ms, so the engine's own time can fall behind the real
            // time that the device plays in.
            engine_.runFrame(0.005);
        }
        return true;
    }
    void runFor(double seconds) {
        const Uint64 start = SDL_GetTicks64();
        // The result is dropped and the default limit of runUntil applies, so waits have to stay
        // below 5 s.
        runUntil([&] { return double(SDL_GetTicks64() - start) / 1000.0 >= seconds; });
    }

    AudioFolder folder_;
    AudioClipCache clips_{{folder_.path()}};
    Engine engine_;
    std::vector<std::string> errors_;
};

TEST_F(MixerAudioBackendTest, PlaysClipsToTheirEndOnTheDummyDevice) {
    MixerAudioBackend& backend = open();
    EXPECT_EQ(backend.driverName(), "dummy");
    AudioSource* wav = source();
    AudioSource* ogg = source();
    wav->clip = clips_.get("tenth");
    ogg->clip = clips_.get("tone");
    wav->play();
    ogg->play();
    EXPECT_TRUE(wav->isPlaying());
    EXPECT_TRUE(ogg->isPlaying());
    EXPECT_TRUE(runUntil([&] { return !wav->isPlaying() && !ogg->isPlaying(); }));
    EXPECT_GT(backend.cachedBytes(), 0u);
    EXPECT_TRUE(errors_.empty());
}

// A decoded clip is changed here in each way that can happen mid-play: new pitch, seek, pause and
// loop switched off. The source and the mixer's channel must agree that it goes on, and only the
// last change lets it end.
TEST_F(MixerAudioBackendTest, LoopsPausesAndChangesPitchWhilePlaying) {
    open();
    AudioSource* s = source();
    s->clip = clips_.get("tenth");
    s->loop = true;
    s->play();
    runFor(0.35); // three and a half times round
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Mix_Playing(-1), 1); // the device really plays it

    s->pitch = 1.5f;
    runFor(0.1);
    EXPECT_TRUE(s->isPlaying());
    s->setTime(0.05); // mid-clip: the rest, then the whole clip loops again
    runFor(0.2);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Mix_Playing(-1), 1);

    s->pause();
    runFor(0.2);
    EXPECT_TRUE(s->isPaused());
    s->resume();
    s->loop = false;
    EXPECT_TRUE(runUntil([&] { return !s->isPlaying(); }));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(MixerAudioBackendTest, EachPitchIsOneResampledCopy) {
    MixerAudioBackend& backend = open();
    auto clip = clips_.get("long");
    AudioSystem::of(engine_).preload(*clip);
    const size_t once = backend.cachedBytes(); // 4 s at the device's rate
    // 4 bytes a frame is two channels of 16 bits. At 44100 Hz, 4 s come to 705600 bytes; the 64
    // bytes of tolerance are 16 frames of rounding in the resampler.
    EXPECT_NEAR(double(once), 4.0 * backend.deviceRate() * 4, 64.0);

    AudioSource* s = source();
    s->clip = clip;
    s->pitch = 0.5f; // twice as long
    s->play();
    s->stop();
    s->play();
    // The plain copy counts once and the half-speed copy, twice as long, counts twice, which makes
    // 3. A second copy made by the second play would bring it to 5.
    EXPECT_NEAR(double(backend.cachedBytes()), 3.0 * double(once), 0.01 * double(once));
}

TEST_F(MixerAudioBackendTest, CacheDropsDecodedClipsNobodyPlays) {
    // A budget of one byte puts any decoded clip over the limit, so what stays in the cache stays
    // only because it is playing.
    MixerAudioBackend& backend = open({.cacheBytes = 1});
    AudioSource* s = source();
    s->clip = clips_.get("long");
    s->loop = true;
    s->play();
    const size_t playing = backend.cachedBytes();
    EXPECT_GT(playing, 0u); // over budget, but playing
    s->stop();
    s->clip = clips_.get("tenth");
    s->play();
    // The 4 s clip was dropped once it had stopped, and only the 0.1 s one is left.
    EXPECT_LT(backend.cachedBytes(), playing);
}

TEST_F(MixerAudioBackendTest, AClipThatWillNotDecodeIsReportedOnce) {
    open();
    auto clip = clips_.get("tenth");
    // The clip object already exists, as loading it needed only the header's facts; the samples
    // are read from the path at the first play, which now fails.
    std::filesystem::remove(folder_ / "tenth.wav"); // gone before its first play
    AudioSource* s = source();
    s->clip = clip;
    s->play();
    s->play();
    EXPECT_FALSE(s->isPlaying());
    // Two plays, one report: the failure is remembered per clip, so a sound triggered often can't
    // flood the log. ASSERT keeps errors_[0] from being read when the list is empty.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find((folder_ / "tenth.wav").string()), std::string::npos) << errors_[0];
}

TEST_F(MixerAudioBackendTest, MusicStreamsInsteadOfBeingDecodedWhole) {
    // 9 s is long enough to stream with the default options, unlike the 4 s clip.
    writeWav(folder_ / "music.wav", {22050, 1, 16, 22050 * 9});
    MixerAudioBackend& backend = open();
    AudioSource* s = source();
    s->clip = clips_.get("music");
    s->loop = true;
    s->volume = 0.6f;
    s->play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(backend.cachedBytes(), 0u); // nothing decoded ahead
    // Passing -1 asks for the volume without changing it. 0.6 * 128 = 76.8, which rounds to 77.
    EXPECT_EQ(Mix_VolumeMusic(-1), int(std::lround(0.6 * MIX_MAX_VOLUME)));
    runFor(0.05);
    s->stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // -1 means that no voice holds the stream, so the next long clip can have it.
    EXPECT_EQ(backend.streamVoice(), -1);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(MixerAudioBackendTest, AStreamLoopsPausesFollowsItsVolumeAndEnds) {
    MixerAudioBackend& backend = open({.streamFromSeconds = 0.05}); // a tenth of a second streams too
    AudioSource* s = source();
    s->clip = clips_.get("tenth");
    s->loop = true;
    s->play();
    EXPECT_GE(backend.streamVoice(), 0);
    runFor(0.35); // three and a half times round
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    s->volume = 0.25f;
    // Volume and mute are plain fields, so a few frames have to run before the mixer shows them;
    // pause and resume below take effect at once.
    runFor(0.02);
    EXPECT_EQ(Mix_VolumeMusic(-1), int(std::lround(0.25 * MIX_MAX_VOLUME)));
    s->mute = true;
    runFor(0.02);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    s->mute = false;

    s->pause();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    runFor(0.2);
    EXPECT_TRUE(s->isPaused());
    s->resume();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    s->setTime(0.05);
    s->loop = false;
    EXPECT_TRUE(runUntil([&] { return !s->isPlaying(); }));
    EXPECT_EQ(backend.streamVoice(), -1);
    // Still nothing decoded: looping and seeking were done on the stream itself, without falling
    // back to a decoded copy.
    EXPECT_EQ(backend.cachedBytes(), 0u);
    EXPECT_TRUE(errors_.empty());
}

// SDL_mixer has one music stream, and it plays at its normal speed only. A second long clip, or a
// change of pitch, therefore moves to a decoded copy on a channel, and the listener's source keeps
// playing across the move.
TEST_F(MixerAudioBackendTest, ASecondLongClipOrAnotherSpeedPlaysDecoded) {
    MixerAudioBackend& backend = open({.streamFromSeconds = 0.05});
    AudioSource* music = source();
    AudioSource* other = source();
    music->clip = clips_.get("long");
    other->clip = clips_.get("tenth");
    music->loop = other->loop = true;
    music->play();
    other->play(); // the stream is taken: decoded, on a channel
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    const size_t decodedOther = backend.cachedBytes();
    EXPECT_GT(decodedOther, 0u);

    music->pitch = 1.5f; // the stream goes on as a decoded copy at that speed
    runFor(0.05);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // Both sources are on channels now, and the music stream is empty.
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_GT(backend.cachedBytes(), decodedOther);
    EXPECT_TRUE(errors_.empty());
}

// The same rule as for decoding, on the other path: opening the stream fails at play, not at load,
// and is reported once however often play is called.
TEST_F(MixerAudioBackendTest, AStreamThatWillNotOpenIsReportedOnce) {
    open({.streamFromSeconds = 0.05});
    auto clip = clips_.get("tenth");
    std::filesystem::remove(folder_ / "tenth.wav"); // gone before its first play
    AudioSource* s = source();
    s->clip = clip;
    s->play();
    s->play();
    EXPECT_FALSE(s->isPlaying());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find((folder_ / "tenth.wav").string()), std::string::npos) << errors_[0];
}

TEST_F(MixerAudioBackendTest, OnlyOneDeviceAtATime) {
    MixerAudioBackend first;
    // The first backend is still alive here and holds the device, so the second constructor has to
    // throw.
    EXPECT_THROW(MixerAudioBackend second, std::runtime_error);
}

} // namespace
} // namespace eng

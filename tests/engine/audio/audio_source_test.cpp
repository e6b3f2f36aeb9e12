/*
 * These tests check the playing rules of AudioSource against a backend whose voices can be
 * inspected. A test sets the public fields of a source and calls play, playOneShot, pause or
 * setTime; AudioSystem passes this on to a NullAudioBackend, and run() moves the engine forward so
 * that clips can end. Results are read from both ends: isPlaying() and time() on the source, and
 * gain, pitch, loop and paused on the backend's voice. Voices are looked up by index and taken in
 * starting order from 0, so the order of the play calls matters wherever voice(n) is read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "tests/engine/audio/audio_files.h"

namespace eng {
namespace {

using test::AudioFolder;
using test::writeWav;

// An engine on the null backend with clips of known length: "half" lasts 0.5 s, "second" 1 s.
class AudioSourceTest : public testing::Test {
protected:
    // The files have to exist before clips_.get looks for them. 4000 frames at 8000 Hz make 0.5 s,
    // 8000 make 1 s.
    AudioSourceTest() : clips_({folder_.path()}), runner_(engine_) {
        writeWav(folder_ / "half.wav", {8000, 1, 16, 4000});
        writeWav(folder_ / "second.wav", {8000, 1, 16, 8000});
        half = clips_.get("half");
        second = clips_.get("second");
    }

    // Each call makes a new object with one source on it, so sources don't share an object unless
    // a test builds that itself.
    AudioSource* source(const char* name = "speaker") {
        return engine_.createObject(name)->addComponent<AudioSource>();
    }
    // The cast is unchecked and holds because the backends used with this fixture are all
    // NullAudioBackend. Ask again after setBackend, since a reference kept from before would refer
    // to the replaced backend.
    NullAudioBackend& backend() { return static_cast<NullAudioBackend&>(AudioSystem::of(engine_).backend()); }
    void run(double seconds) { runner_.runSeconds(seconds); }

    // Declaration order matters: clips_ takes its path from folder_ and runner_ takes engine_, so
    // each must come after what it uses. Destruction runs the other way, which ends the engine
    // before the cache and the folder.
    AudioFolder folder_;
    AudioClipCache clips_;
    Engine engine_;
    HeadlessRunner runner_;
    std::shared_ptr<const AudioClip> half, second;
};

TEST_F(AudioSourceTest, ClipPlaysForItsLengthUnlessItLoops) {
    AudioSource* once = source("once");
    AudioSource* looped = source("looped");
    once->clip = second;
    looped->clip = second;
    looped->loop = true;
    once->play();
    looped->play();
    EXPECT_TRUE(once->isPlaying());

    run(0.9);
    EXPECT_TRUE(once->isPlaying());
    // The tolerance leaves room for time that moves in whole frames.
    EXPECT_NEAR(once->time(), 0.9, 0.02);
    run(0.2);
    EXPECT_FALSE(once->isPlaying());
    // A source whose clip has ended reports 0, not the clip's length.
    EXPECT_EQ(once->time(), 0.0);
    EXPECT_TRUE(looped->isPlaying());
    // 0.9 + 0.2 = 1.1 s in a clip of 1 s is 0.1 s into the second round.
    EXPECT_NEAR(looped->time(), 0.1, 0.02); // round the loop again
    EXPECT_EQ(backend().activeVoices(), 1u); // the ended voice went back

    run(10.0);
    EXPECT_TRUE(looped->isPlaying());
    looped->stop();
    EXPECT_FALSE(looped->isPlaying());
    EXPECT_EQ(backend().activeVoices(), 0u);
}

struct ClockCase {
    const char* what;
    AudioClock clock;
    float pitch;
    double timeScale;
    double secondsToEnd; // real seconds the 1 s clip lasts
};

// The clip's speed is its pitch, times the time scale when it follows the game clock. The last
// case gives 0.5 * 2.0 = 1, so 1 s of clip takes 1 s of real time; the first ignores its scale of
// 0.5 and takes 1 s as well.
TEST_F(AudioSourceTest, PlayingTimeFollowsItsClockAndPitch) {
    const ClockCase cases[] = {
        {"real time ignores the time scale", AudioClock::Real, 1.f, 0.5, 1.0},
        {"game time follows it", AudioClock::Game, 1.f, 0.5, 2.0},
        {"double pitch is twice as fast", AudioClock::Real, 2.f, 1.0, 0.5},
        {"half pitch on doubled game time", AudioClock::Game, 0.5f, 2.0, 1.0},
    };
    for (const auto& c : cases) {
        engine_.time().timeScale = c.timeScale;
        AudioSource* s = source(c.what);
        s->clip = second;
        s->clock = c.clock;
        s->pitch = c.pitch;
        s->play();
        // The end is bracketed: still playing 0.05 s before the expected moment, stopped 0.05 s
        // after it.
        run(c.secondsToEnd - 0.05);
        EXPECT_TRUE(s->isPlaying()) << c.what;
        run(0.1);
        EXPECT_FALSE(s->isPlaying()) << c.what;
    }
}

// A speed of zero, whether from the time scale or from the pitch, pauses the voice in the backend
// but leaves the source playing. A pool that looks for sources not playing would otherwise take a
// held one and cut off its sound.
TEST_F(AudioSourceTest, GameClockAndZeroPitchHold) {
    AudioSource* game = source("game");
    AudioSource* still = source("still");
    game->clip = half;
    game->clock = AudioClock::Game;
    still->clip = half;
    still->pitch = 0.f;
    game->play();
    still->play();
    engine_.time().timeScale = 0.0;
    run(0.1); // the hold reaches the backend at the next frame
    EXPECT_TRUE(backend().voice(0).params.paused);
    EXPECT_TRUE(backend().voice(1).params.paused);
    run(3.0);
    EXPECT_TRUE(game->isPlaying()); // held, not paused by anyone
    EXPECT_TRUE(still->isPlaying());
    engine_.time().timeScale = 1.0;
    // The time scale was 0 from the first frame on, so all 0.5 s of the clip were still to come,
    // and 0.6 s is enough to end it.
    run(0.6);
    EXPECT_FALSE(game->isPlaying());
    EXPECT_TRUE(still->isPlaying());
}

// The game's sound pool: the first source not playing takes the next sound.
TEST_F(AudioSourceTest, PooledSourcesFreeThemselvesWhenTheirClipEnds) {
    Object* pool = engine_.createObject("pool");
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 20; ++i) sources.push_back(pool->addComponent<AudioSource>());
    // Searches from the front, so the lowest free source is taken first; nullptr means that all
    // are busy.
    auto idle = [&]() -> AudioSource* {
        for (AudioSource* s : sources) {
            if (!s->isPlaying()) return s;
        }
        return nullptr;
    };
    // This works only if isPlaying() turns true within play() itself. If it waited for the next
    // frame, idle() would hand out sources[0] every time.
    for (int i = 0; i < 20; ++i) {
        AudioSource* s = idle();
        ASSERT_NE(s, nullptr) << "sound " << i;
        // Even sources get the 0.5 s clip and odd ones the 1 s clip, ten of each, which is why ten
        // are free after 0.6 s and sources[0] is the first of them.
        s->clip = i % 2 ? second : half;
        s->play();
    }
    EXPECT_EQ(idle(), nullptr); // a 21st sound in the same frame is dropped
    EXPECT_EQ(AudioSystem::of(engine_).playingSources(), 20u);

    run(0.6); // the half-second ones are done
    int free = 0;
    for (AudioSource* s : sources) free += s->isPlaying() ? 0 : 1;
    EXPECT_EQ(free, 10);
    EXPECT_EQ(idle(), sources[0]);

    run(0.5);
    for (AudioSource* s : sources) EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioSystem::of(engine_).playingSources(), 0u);
    EXPECT_EQ(backend().activeVoices(), 0u);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndResumeGoesOn) {
    AudioSource* s = source();
    s->clip = second;
    s->play();
    run(0.4);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    EXPECT_TRUE(backend().voice(0).params.paused); // at once, not next frame
    const double at = s->time();
    run(5.0);
    // Compared exactly: while paused, the time may not creep at all.
    EXPECT_EQ(s->time(), at);
    s->resume();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(backend().voice(0).params.paused);
    // 0.4 s before the pause and 0.5 s after it make 0.9 s, still short of the end; the next 0.2 s
    // pass it. The 5 s in between don't count.
    run(0.5);
    EXPECT_TRUE(s->isPlaying());
    run(0.2);
    EXPECT_FALSE(s->isPlaying());
}

// play() on a paused source starts over from 0 instead of resuming, and the old voice is given up:
// a single active voice shows that none was left behind.
TEST_F(AudioSourceTest, PlayRestartsAndPlayWhilePausedUnpauses) {
    AudioSource* s = source();
    s->clip = second;
    s->play();
    run(0.5);
    s->pause();
    s->play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0);
    EXPECT_EQ(backend().activeVoices(), 1u);
}

TEST_F(AudioSourceTest, SetTimeSeeksOrChoosesWherePlayStarts) {
    AudioSource* s = source();
    s->clip = second;
    // On a stopped source, setTime only notes where the next play begins, and time() reports that
    // at once.
    s->setTime(0.75);
    EXPECT_EQ(s->time(), 0.75);
    s->play();
    EXPECT_EQ(backend().voice(0).startOffset, 0.75);
    // 0.75 + 0.3 = 1.05 s, just past the end of the 1 s clip.
    run(0.3);
    EXPECT_FALSE(s->isPlaying());

    s->play(); // from the top again
    run(0.1);
    // On a playing source this is a seek, which the backend sees as a voice with a new start
    // offset. 0.95 + 0.1 is again past the end.
    s->setTime(0.95);
    EXPECT_EQ(backend().voice(0).startOffset, 0.95);
    run(0.1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndEachOther) {
    AudioSource* s = source();
    s->clip = second;
    s->volume = 0.5f;
    s->play();
    s->playOneShot(half, 0.8f);
    s->playOneShot(half);
    EXPECT_EQ(backend().activeVoices(), 3u);
    // A one-shot's gain is the source's volume times its own scale: 0.5 * 0.8 = 0.4. Without a
    // scale it is the volume alone, 0.5. Voice 0 belongs to the clip.
    EXPECT_FLOAT_EQ(backend().voice(1).params.gain, 0.4f);
    EXPECT_FLOAT_EQ(backend().voice(2).params.gain, 0.5f);
    EXPECT_FALSE(backend().voice(1).params.loop);

    s->stop(); // the one-shots too
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(backend().activeVoices(), 0u);

    s->playOneShot(half); // a one-shot alone keeps the source busy until it ends
    EXPECT_TRUE(s->isPlaying());
    run(0.6);
    EXPECT_FALSE(s->isPlaying());
}

// The first one-shot is 0.2 s ahead of the others, so it is the one to give way when the limit is
// reached. The count of active voices stays at the limit, while the new sound still gets to play.
TEST_F(AudioSourceTest, TooManyOneShotsReplaceTheOneFurthestThrough) {
    AudioSource* s = source();
    s->playOneShot(second);
    run(0.2);
    for (int i = 1; i < AudioSource::kMaxOneShots; ++i) s->playOneShot(second);
    EXPECT_EQ(backend().startedCount(), size_t(AudioSource::kMaxOneShots));
    s->playOneShot(half);
    EXPECT_EQ(backend().activeVoices(), size_t(AudioSource::kMaxOneShots));
    EXPECT_EQ(backend().voice(0).clip, half.get()); // the first one's voice, now the newest
    // The longest of the rest had a full second left, so 1.1 s ends them all.
    run(1.1);
    EXPECT_FALSE(s->isPlaying());
}

// The settings are plain fields, so a change reaches the voice when the engine runs a frame, not
// when it is assigned.
TEST_F(AudioSourceTest, SettingsReachAPlayingSoundByTheNextFrame) {
    AudioSource* s = source();
    s->clip = second;
    s->loop = true;
    s->play();
    s->volume = 1.7f; // clamped
    s->pitch = 1.5f;
    engine_.runFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(backend().voice(0).params.gain, 1.f);
    EXPECT_FLOAT_EQ(backend().voice(0).params.pitch, 1.5f);
    s->mute = true;
    s->loop = false;
    engine_.runFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(backend().voice(0).params.gain, 0.f);
    EXPECT_FALSE(backend().voice(0).params.loop);
    EXPECT_TRUE(s->isPlaying()); // muted is still playing
    // At pitch 1.5 one pass through the clip takes about 0.67 s, so a second is enough to finish
    // the round under way when the loop was switched off.
    run(1.0);
    EXPECT_FALSE(s->isPlaying()); // no longer looping
}

// All three sources loop, so none of them can stop by reaching its end; only the disabling, hiding
// or destroying can explain it.
TEST_F(AudioSourceTest, DisabledInactiveAndDestroyedSourcesStop) {
    AudioSource* disabled = source("disabled");
    AudioSource* hidden = source("hidden");
    AudioSource* gone = source("gone");
    for (AudioSource* s : {disabled, hidden, gone}) {
        s->clip = second;
        s->loop = true;
        s->play();
    }
    disabled->setEnabled(false);
    hidden->object().setActive(false);
    engine_.destroy(&gone->object());
    engine_.runFrame(1.0 / 60);
    // gone isn't asked, because its component goes with the destroyed object; the backend's voice
    // count covers it instead.
    EXPECT_FALSE(disabled->isPlaying());
    EXPECT_FALSE(hidden->isPlaying());
    EXPECT_EQ(backend().activeVoices(), 0u);
    EXPECT_EQ(AudioSystem::of(engine_).playingSources(), 0u);

    disabled->play(); // a disabled source plays nothing
    hidden->playOneShot(half);
    EXPECT_FALSE(disabled->isPlaying());
    EXPECT_FALSE(hidden->isPlaying());
    // Still the three starts from the loop above: the last two calls never reached the backend.
    EXPECT_EQ(backend().startedCount(), 3u);
}

TEST_F(AudioSourceTest, PlayWithoutAClipPlaysNothing) {
    AudioSource* s = source();
    s->play();
    s->playOneShot(nullptr);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(backend().startedCount(), 0u);
}

// Settings are copied, and the clip is shared rather than loaded again, but the playing state
// stays with the original. The two active voices at the end are the original's loop and the copy's
// own.
TEST_F(AudioSourceTest, TemplateCopiesKeepTheSettingsButStartSilent) {
    AudioSource* original = source("template");
    original->clip = half;
    original->volume = 0.3f;
    original->loop = true;
    original->clock = AudioClock::Game;
    original->play();
    Object* copy = engine_.instantiate(original->object());
    auto* s = copy->getComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip, half);
    EXPECT_FLOAT_EQ(s->volume, 0.3f);
    EXPECT_TRUE(s->loop);
    EXPECT_EQ(s->clock, AudioClock::Game);
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_EQ(backend().activeVoices(), 2u);
}

TEST_F(AudioSourceTest, ANewBackendStopsWhatPlayedOnTheOld) {
    AudioSource* s = source();
    s->clip = half;
    s->loop = true;
    s->play();
    AudioSystem::of(engine_).setBackend(std::make_unique<NullAudioBackend>(4));
    // The source loops and no frame has run since, so only the change of backend can have stopped
    // it.
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_EQ(backend().activeVoices(), 1u);
}

// With room for one voice, the second play is dropped without an error, and the sound already
// playing isn't cut off for it.
TEST_F(AudioSourceTest, AFullBackendDropsTheSound) {
    AudioSystem::of(engine_).setBackend(std::make_unique<NullAudioBackend>(1));
    AudioSource* a = source("a");
    AudioSource* b = source("b");
    a->clip = b->clip = half;
    a->play();
    b->play();
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
}

// Says when the engine lets go of its backend.
class WatchedBackend : public NullAudioBackend {
public:
    // The flag has to outlive the backend, since the destructor writes through this pointer.
    explicit WatchedBackend(bool* gone) : gone_(gone) {}
    ~WatchedBackend() override { *gone_ = true; }

private:
    bool* gone_;
};

// find() only looks and gives nullptr before the first use, whereas of() creates the system and
// then returns the same one for that engine.
TEST(AudioSystemTest, OneSystemPerEngineEndingWithIt) {
    bool gone = false;
    AudioFolder folder;
    auto clip = AudioClip::load(writeWav(folder / "a.wav", {}), "a");
    {
        // The inner scope ends the engine while gone, the folder and the clip are still alive, so
        // the flag can be read afterwards.
        Engine engine;
        EXPECT_EQ(AudioSystem::find(engine), nullptr);
        AudioSystem& system = AudioSystem::of(engine);
        EXPECT_EQ(&AudioSystem::of(engine), &system);
        system.setBackend(std::make_unique<WatchedBackend>(&gone));
        {
            Engine other;
            EXPECT_NE(&AudioSystem::of(other), &system);
        }
        auto* s = engine.createObject("music")->addComponent<AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->play(); // still playing when the engine ends
        EXPECT_EQ(system.playingSources(), 1u);
    }
    EXPECT_TRUE(gone);
}

} // namespace
} // namespace eng

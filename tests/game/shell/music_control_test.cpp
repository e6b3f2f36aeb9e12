/*
 * Checks how music and sounds use their audio sources: music has one looping source, while sounds
 * take free ones from a pool. The fixture puts both on one object with the player, hands it clips
 * that have a length but no samples, and runs a frame so that the pool is filled. Tests then ask
 * for sounds by clip or by name and count the pool sources in use.
 */
#include "game/shell/music_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/object.h"
#include "game/data/game_bean.h"
#include "game/shell/sound_play.h"

namespace game {
namespace {

// The length follows from the frame count: 8000 frames at 8000 per second last one second.
std::shared_ptr<const eng::AudioClip> clip(const std::string& name, double seconds = 1.0) {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = name;
    c->sampleRate = 8000;
    c->channels = 1;
    c->frames = static_cast<int64_t>(seconds * 8000);
    return c;
}

class MusicControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Object* holder = engine.createObject("Audio Player");
        music = holder->addComponent<eng::AudioSource>();
        music->loop = true;
        player = holder->addComponent<MusicControl>();
        player->c_music = music;
        pool = holder->addComponent<SoundPlay>();
        player->sPlay = pool;
        player->bg_lobby = clip("bg_lobby", 30.0);
        player->bg_chapter1 = clip("bg_chapter1", 30.0);
        player->destroy_ball = clip("destroy_ball");
        player->skill_backTime = clip("skill_backTime");
        runner.runFrames(1); // the pool fills on its first frame
    }

    int playing() const {
        int n = 0;
        for (const auto& source : pool->SoundSourceList) n += source->isPlaying() ? 1 : 0;
        return n;
    }

    eng::Engine engine;
    eng::HeadlessRunner runner{engine};
    eng::AudioSource* music = nullptr;
    MusicControl* player = nullptr;
    SoundPlay* pool = nullptr;
};

TEST_F(MusicControlTest, TwentySoundsOverlapAndTheTwentyFirstIsDropped) {
    ASSERT_EQ(pool->SoundSourceList.size(), 20u);
    // No frame runs in between, so none of the one-second sounds can end and free its source.
    for (int i = 0; i < 20; ++i) EXPECT_NE(player->playSound(player->destroy_ball), nullptr);
    EXPECT_EQ(player->playSound(player->destroy_ball), nullptr);
    EXPECT_EQ(playing(), 20);
}

TEST_F(MusicControlTest, TheSwitchesSilenceSoundsAndKeepTheMusic) {
    player->playMusic(MusicName::bg_chapter1);
    ASSERT_TRUE(music->isPlaying());

    // Switching music off affects later requests only: the lobby piece is ignored and the chapter
    // piece plays on.
    GameBean::isMusicOn = 0;
    player->playMusic(MusicName::bg_lobby);
    EXPECT_EQ(music->clip, player->bg_chapter1); // untouched
    EXPECT_TRUE(music->isPlaying());

    GameBean::isSoundOn = 0;
    player->playSound(SoundName::destroy_ball);
    // A loop asked for with sounds off still hands back a source, marked as looping but not
    // playing, so the caller gets no null.
    eng::AudioSource* loop = player->playSoundLoop(player->destroy_ball);
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->loop);
    EXPECT_EQ(playing(), 0);
}

TEST_F(MusicControlTest, TheTimeBackSoundOnlyLoopsThroughItsOwnCall) {
    // Its clip is assigned in SetUp, so the silence comes from this name being turned down, not
    // from an empty clip.
    player->playSound(SoundName::skill_backTime);
    EXPECT_EQ(playing(), 0);
    player->playSound(SoundName::destroy_ball);
    EXPECT_EQ(playing(), 1);
    runner.runSeconds(1.5); // a one-shot frees its source when it ends
    EXPECT_EQ(playing(), 0);
    EXPECT_EQ(player->clipOf(static_cast<SoundName>(99)), nullptr);
}

} // namespace
} // namespace game

// The result panels' animations on the HUD's layout: a win or an endless result plays
// the animation of its stars, each star event plays its note and lights its star, and a
// win's details show when the animation ends; a loss plays the broken star first.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/skeleton_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/headless_runner.h"
#include "engine/core/object.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_hud.h"
#include "game/shell/music_control.h"
#include "game/shell/sound_play.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"
#include "tests/game/level_ui/level_hud_fixture.h"

namespace game {
namespace {

std::shared_ptr<eng::AudioClip> longClip() {
    auto c = std::make_shared<eng::AudioClip>();
    c->sampleRate = 8000;
    c->channels = 1;
    c->frames = 8000 * 30;
    return c;
}

// The built HUD together with a real sound pool, so a star's note can be observed as a playing
// source. The tests start a result, check the first moment before any frame has run, then let the
// animation play out and look again.
class HudResultAnimTest : public test::LevelHudFixture {
protected:
    void SetUp() override {
        start();
        eng::Object* audio = engine_.createObject("Audio Player");
        player = audio->addComponent<MusicControl>();
        pool = audio->addComponent<SoundPlay>();
        player->sPlay = pool;
        // Each note gets a clip of its own, since playing tells them apart by the clip a source
        // holds.
        for (MusicControl::Clip* clip : {&player->star_1, &player->star_2, &player->star_3}) *clip = longClip();
        makeTurret();
        turret->_levelData = GameData::instance().levelData.front();
        makeBuiltHud();
        frames(1);
    }
    // Counts the pool's sources that hold this clip and are still sounding. Two overlapping plays
    // of one note count as 2.
    int playing(const MusicControl::Clip& clip) const {
        return static_cast<int>(std::count_if(pool->SoundSourceList.begin(), pool->SoundSourceList.end(),
                                              [&](const auto& source) { return source->clip == clip && source->isPlaying(); }));
    }

    MusicControl* player = nullptr;
    SoundPlay* pool = nullptr;
};

class HudWinAnimTest : public HudResultAnimTest, public testing::WithParamInterface<int> {};

TEST_P(HudWinAnimTest, TheWinsStarsPopInWithTheirNotesAndTheDetailsFollow) {
    const int stars = GetParam();
    hud->currLevelStar = stars;
    hud->showWin();
    ASSERT_TRUE(hud->spine_win);
    // The star count picks the animation: 2 stars ask for "UI_shengli_2xingtan".
    EXPECT_EQ(hud->spine_win->tracks().currentName(0), "UI_shengli_" + std::to_string(stars) + "xingtan");
    EXPECT_FALSE(hud->view_win_infor->activeSelf()) << "the details wait for the stars";
    for (const auto& star : hud->winStars) EXPECT_FALSE(star->activeSelf()) << "no star is lit before its event";

    // 180 frames, enough for the star events and the end of the animation that brings in the
    // details.
    frames(3 * 60);
    EXPECT_TRUE(hud->view_win_infor->activeSelf());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hud->winStars[size_t(i)]->activeSelf(), i < stars) << "star " << i;
    // One note for each star won: with 2 stars, star_1 and star_2 sound once and star_3 stays
    // silent.
    EXPECT_EQ(playing(player->star_1), stars >= 1 ? 1 : 0);
    EXPECT_EQ(playing(player->star_2), stars >= 2 ? 1 : 0);
    EXPECT_EQ(playing(player->star_3), stars >= 3 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Stars, HudWinAnimTest, testing::Values(1, 2, 3));

TEST_F(HudResultAnimTest, TheEndlessResultsStarsPopInWithTheirNotes) {
    GameBean::selectGameMode = 1;
    // Four of five, so one star has to stay dark and the third note has to be used twice.
    hud->currLevelStar = 4;
    hud->showWinEndless();
    ASSERT_TRUE(hud->spine_winEndless);
    EXPECT_EQ(hud->spine_winEndless->tracks().currentName(0), "UI_wujin_4xingtan");
    // Checked before any frame runs, as the stars may light only through the animation's events.
    for (const auto& star : hud->endlessStars) EXPECT_FALSE(star->activeSelf());
    frames(3 * 60);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(hud->endlessStars[size_t(i)]->activeSelf(), i < 4) << "star " << i;
    EXPECT_EQ(playing(player->star_1), 1);
    EXPECT_EQ(playing(player->star_2), 1);
    EXPECT_EQ(playing(player->star_3), 2) << "the third and fourth stars";
}

struct EventCase {
    const char* event;
    int note; // 1 to 3: the star_N sound; 0: none
};

// Calls the event handler directly, with no animation behind it, so names that the animations may
// not contain can be tried too.
TEST_F(HudResultAnimTest, EachStarEventPlaysItsNoteAndOthersNone) {
    // From the third star on, the events share the third note. "star6" looks like a star event but
    // lies past the last star and has to stay silent.
    const EventCase cases[] = {{"star1", 1}, {"star2", 2}, {"star3", 3}, {"star4", 3}, {"star5", 3}, {"shine", 0}, {"star6", 0}};
    const eng::SkeletonClip clip;
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.event);
        frames(1);
        // Notes from earlier rows are still sounding, so the change is what counts: at "star4" the
        // third note goes from 1 to 2.
        const int before[3] = {playing(player->star_1), playing(player->star_2), playing(player->star_3)};
        eng::EventKey e;
        e.name = c.event;
        hud->win_starSound_Event(clip, e);
        EXPECT_EQ(playing(player->star_1) - before[0], c.note == 1 ? 1 : 0);
        EXPECT_EQ(playing(player->star_2) - before[1], c.note == 2 ? 1 : 0);
        EXPECT_EQ(playing(player->star_3) - before[2], c.note == 3 ? 1 : 0);
    }
}

TEST_F(HudResultAnimTest, TheLossDropsItsBrokenStarBeforeTheDetails) {
    hud->showLose();
    ASSERT_TRUE(hud->spine_lose);
    EXPECT_EQ(hud->spine_lose->tracks().currentName(0), "UI_shibai_tanchu");
    EXPECT_FALSE(hud->view_lose_infor->activeSelf());
    // 120 frames, by which time the broken star's animation has to be over and the details shown.
    frames(2 * 60);
    EXPECT_TRUE(hud->view_lose_infor->activeSelf());
}

} // namespace
} // namespace game

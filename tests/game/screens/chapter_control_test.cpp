// A chapter card's lock and star total: a chapter opens at the exact star of the last
// level before it, and a locked card is grey, shows its padlock and hides its stars.
#include "game/screens/chapter_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/render_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_binder.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/screens/game_layouts.h"
#include "tests/game/data/data_test_support.h"

namespace game {
namespace {

class ChapterControlTest : public test::PlayerStateFixture {
protected:
    ChapterControlTest() {
        eng::RenderRegistry::of(engine_).setScreenSize({750.f, 1334.f});
        start();
    }
    // Takes the level's index from zero and writes straight into the shared table. No event is
    // raised, so a card already on screen keeps its old look until updateHUD is raised.
    void stars(int levelIndex, int count) { GameBean::levelBeanList[size_t(levelIndex)].levelStar = count; }

    // One card of the shipped look for chapter `id`.
    ChapterControl& card(int id) {
        eng::Canvas* canvas = eng::Canvas::create(engine_, "Lobby");
        const eng::BuiltLayout built = GameLayouts::build("lobby_chapter_card", &canvas->object());
        auto* chapter = built.root->addComponent<ChapterControl>();
        chapter->id = id;
        const eng::LayoutBinder b(built);
        b.bind("i_map", chapter->i_map);
        b.bind("t_star", chapter->t_star);
        b.bind("i_lock", chapter->i_lock);
        // The id and the three references are set before this frame runs, so whatever the card
        // does in its first frame finds them in place.
        engine_.runFrame(1.0 / 60.0);
        return *chapter;
    }
};

TEST_F(ChapterControlTest, AChapterUnlocksAtTheExactStarOfTheLevelBeforeIt) {
    ASSERT_GE(GameBean::levelBeanList.size(), 120u);
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> won; // level index, stars
        int chapter;
        bool locked;
    };
    // With forty levels to a chapter, chapter n depends on index (n - 1) * 40 - 1: 39 for chapter
    // 2 and 79 for chapter 3. For a table of 120 levels the past-the-end case gives 1 + 3 + 1 = 5,
    // whose deciding index, 159, lies outside the table; chapter 4 would still look at index 119,
    // inside it.
    const std::vector<Case> cases = {
        {"new player, chapter 1", {}, 1, false},
        {"new player, chapter 2", {}, 2, true},
        {"level 39 won, 40 not", {{38, 3}}, 2, true},
        {"level 40 with one star", {{39, 1}}, 2, false},
        {"chapter 2's opening is not chapter 3's", {{39, 3}}, 3, true},
        {"level 80 with a star", {{79, 2}}, 3, false},
        {"a chapter past the level table", {}, 1 + int(GameBean::levelBeanList.size()) / 40 + 1, true},
        {"no chapter 0", {}, 0, true},
    };
    for (const Case& c : cases) {
        // The table is static and outlives each case, so stars left by the case before would open
        // chapters here.
        for (LevelBean& level : GameBean::levelBeanList) level.levelStar = 0;
        for (auto [index, count] : c.won) stars(index, count);
        EXPECT_EQ(ChapterControl::isChapterLocked(c.chapter), c.locked) << c.what;
    }
}

TEST_F(ChapterControlTest, AnOpenCardShowsItsChaptersStarTotal) {
    stars(0, 3);
    stars(1, 2);
    stars(39, 1);
    stars(40, 3); // chapter 2's first level: not chapter 1's
    ChapterControl& first = card(1);
    EXPECT_FALSE(first.isLock);
    // 3 + 2 + 1 from indexes 0, 1 and 39, out of forty levels at three stars each. The three stars
    // at index 40 must be missing from this sum and turn up on the second card.
    EXPECT_EQ(first.t_star->text, "6/120");
    EXPECT_TRUE(first.t_star->object().parent()->activeSelf());
    EXPECT_FALSE(first.i_map->grey);
    EXPECT_FALSE(first.i_lock->activeSelf());
    // The single star at index 39 does double duty: it counts in chapter 1's total and it opens
    // this card.
    ChapterControl& second = card(2);
    EXPECT_FALSE(second.isLock);
    EXPECT_EQ(second.t_star->text, "3/120");
}

TEST_F(ChapterControlTest, ALockedCardIsGreyWithItsPadlockAndNoStarsUntilItOpens) {
    ChapterControl& locked = card(2);
    EXPECT_TRUE(locked.isLock);
    EXPECT_TRUE(locked.i_map->grey);
    EXPECT_TRUE(locked.i_lock->activeSelf());
    EXPECT_FALSE(locked.t_star->object().parent()->activeSelf());
    locked.click();
    EXPECT_EQ(GameHUDControl::chapterIndex, 0) << "a locked card takes no touch";

    stars(39, 1);
    GameBean::updateHUD.raise(); // the card follows the player's progress
    // No frame runs between the event and these checks, so the card has to refresh inside the
    // event call itself.
    EXPECT_FALSE(locked.isLock);
    EXPECT_FALSE(locked.i_map->grey);
    EXPECT_FALSE(locked.i_lock->activeSelf());
    EXPECT_TRUE(locked.t_star->object().parent()->activeSelf());
    // The star that opened the chapter belongs to chapter 1, so chapter 2 starts from nothing.
    EXPECT_EQ(locked.t_star->text, "0/120");
    locked.click();
    // The stored index counts from zero, so chapter 2 is written as 1. The earlier click left it
    // at 0, which shows that this value comes from the second click.
    EXPECT_EQ(GameHUDControl::chapterIndex, 1);
}

} // namespace
} // namespace game

// The level selection: the page it opens on, a page's stars, locks and boss marks, pages
// turned or sprung back by dragging, a boss level started at once and any other opening
// the information panel, and chapters or levels outside the table shown sensibly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/object.h"
#include "game/data/game_data.h"
#include "game/shell/loading_hud_control.h"
#include "tests/game/screens/select_screens_fixture.h"

namespace game {
namespace {

// Opens the selection screen over the lobby with a prepared set of won levels, then turns pages or
// presses levels through queued input and lets frames run until movements end. The wins have to be
// set before the screen opens, because they decide its first page, its locks and its stars.
// Levels, chapters and pages are indexed from 0, with 40 levels to a chapter in five pages of
// eight, while names and labels count from 1. The parameterised suites share these helpers and
// differ in the table of cases they run.
class LevelSelectTest : public test::SelectScreensFixture {
protected:
    void SetUp() override { startInLobby(); }

    // Counts with activeInHierarchy, so a star under a hidden parent is not taken as shown.
    static int starsShown(const LevelSelectItemControl& item) {
        int n = 0;
        for (const auto& star : item.starList) n += star->activeInHierarchy() ? 1 : 0;
        return n;
    }
    // A drag over the page area by `dx` screen pixels, in steps as a finger moves.
    void drag(float dx) {
        const eng::Vec2 start{375.f, 700.f};
        engine_.input().queueTouchDown(0, start);
        frames(1);
        const int steps = 12;
        // One move per frame: a dx of -120 goes 10 pixels at a time, and the last step lands
        // exactly on the full distance, where the finger is then lifted.
        for (int i = 1; i <= steps; ++i) {
            engine_.input().queueTouchMove(0, {start.x + dx * static_cast<float>(i) / steps, start.y});
            frames(1);
        }
        engine_.input().queueTouchUp(0, {start.x + dx, start.y});
        frames(30); // the page movements end
    }
};

// Page is the 0-based page expected. With 10 levels won the next index is 10, and 10 / 8 gives
// page 1. In chapter 1 with 61 won, the next index is 61 - 40 = 21 within the chapter, and 21 / 8
// gives page 2.
struct OpeningCase {
    const char* what;
    int chapter;
    int wonFromStart; // levels won from the first
    int alsoWon;      // one more level won (an index), or -1
    int page;
};

class LevelSelectOpeningTest : public LevelSelectTest, public testing::WithParamInterface<OpeningCase> {};

TEST_P(LevelSelectOpeningTest, OpensOnThePageOfTheNextLevelOrTheLastOnceTheChapterEndIsWon) {
    const OpeningCase c = GetParam();
    winLevels(c.wonFromStart);
    // A single star is enough for a level to count as won. This is set after winLevels, so the
    // extra win stands beside the run from the start.
    if (c.alsoWon >= 0) GameBean::levelBeanList[size_t(c.alsoWon)].levelStar = 1;
    LevelSelectControl* select = openSelection(c.chapter);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->curChapter, c.page);
    for (int p = 0; p < LevelSelectControl::kPages; ++p) {
        // Hidden pages wait one page width away on their own side however far they are in the
        // order: with page 1 shown, pages 2, 3 and 4 all stand at 750.
        const float expected = p < c.page ? -750.f : p > c.page ? 750.f : 0.f;
        EXPECT_FLOAT_EQ(select->pageX(p), expected) << "page " << p;
    }
    EXPECT_EQ(select->b_left->activeSelf(), c.page > 0);
    EXPECT_EQ(select->b_right->activeSelf(), c.page < LevelSelectControl::kPages - 1);
    EXPECT_EQ(select->pointLight->parent(), select->pointList[size_t(c.page)].get()) << "the light marks the page's dot";
    EXPECT_EQ(select->items.size(), 40u);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The fourth case sets two rules against each other: 12 wins alone would open page 1 (12 / 8), but
// the won level at index 39 ends the chapter, so page 4 opens.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelSelectOpeningTest,
    testing::Values(OpeningCase{"a new player", 0, 0, -1, 0},
                    OpeningCase{"levels 1 to 10 won", 0, 10, -1, 1},
                    OpeningCase{"only level 40 won", 0, 0, 39, 4},
                    OpeningCase{"level 40 won, the next level on page 1", 0, 12, 39, 4},
                    OpeningCase{"chapter 2 with nothing of it won", 1, 0, -1, 0},
                    OpeningCase{"chapter 2 with levels up to 61 won", 1, 61, -1, 2}),
    [](const testing::TestParamInfo<OpeningCase>& param) {
        std::string name = param.param.what;
        // GoogleTest accepts only letters, digits and underscores here, so "only level 40 won"
        // becomes "only_level_40_won". The cast is needed because isalnum is undefined for
        // negative char values.
        for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST_F(LevelSelectTest, APageShowsEachLevelsStarsLockAndBossMark) {
    // Levels 9, 10 and 11 get 1, 3 and 2 stars, so each count is seen once on the page that opens.
    const int stars[] = {3, 3, 3, 3, 3, 3, 3, 3, 1, 3, 2, 0};
    for (int i = 0; i < 12; ++i) GameBean::levelBeanList[size_t(i)].levelStar = stars[i];
    // Level 12 not won: it is the next level, and page 1 (levels 9 to 16) opens.
    LevelSelectControl* select = openSelection(0);
    ASSERT_EQ(select->curChapter, 1);
    struct Case {
        int level; // 1-based
        int stars;
        bool locked;
    };
    // Level 12 has no stars and is still open, because it is the next one to play; 13 and 16 have
    // none either and stay locked.
    for (Case c : {Case{9, 1, false}, Case{10, 3, false}, Case{11, 2, false}, Case{12, 0, false}, Case{13, 0, true},
                   Case{16, 0, true}}) {
        SCOPED_TRACE(c.level);
        LevelSelectItemControl* item = select->item(c.level - 1);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->object().parent(), select->view_list[1].get());
        EXPECT_EQ(item->object().name, "b_level_" + std::to_string(c.level));
        EXPECT_EQ(starsShown(*item), c.stars);
        EXPECT_EQ(item->isLock, c.locked);
        EXPECT_EQ(item->view_lock->activeSelf(), c.locked);
        EXPECT_EQ(item->view_unlock->activeSelf(), !c.locked);
        EXPECT_EQ(item->t_levelLight->object().activeSelf(), !c.locked);
        EXPECT_EQ(item->t_levelLight->text, std::to_string(c.level));
        EXPECT_EQ(item->i_current->activeSelf(), c.level == 12) << "the player's next level wears the rim";
        const bool boss = GameData::instance().levelData[size_t(c.level - 1)].gameMode == 3;
        EXPECT_EQ(item->i_bossLeve->activeSelf(), boss);
    }
    EXPECT_TRUE(select->item(9)->i_bossLeve->activeSelf()) << "level 10 is the chapter's first boss";
    EXPECT_FALSE(select->item(8)->i_bossLeve->activeSelf());
}

// Pages are 0-based, and page is the one expected once the movement has ended.
struct DragCase {
    int startPage;
    float dx; // screen pixels, negative to the left
    int page;
};

class LevelSelectDragTest : public LevelSelectTest, public testing::WithParamInterface<DragCase> {};

TEST_P(LevelSelectDragTest, ADragTurnsPastAHundredUnitsAndSpringsBackOtherwise) {
    const DragCase c = GetParam();
    // For start page 2 this wins 17 levels, so the next index is 17 and 17 / 8 gives page 2. The
    // extra one puts the next level inside the page instead of on its first place.
    winLevels(8 * c.startPage + 1); // the next level is on the start page
    LevelSelectControl* select = openSelection(0);
    ASSERT_EQ(select->curChapter, c.startPage);
    drag(c.dx);
    EXPECT_EQ(select->curChapter, c.page);
    EXPECT_FALSE(select->isMoveAction);
    EXPECT_FLOAT_EQ(select->moveOffx, 0.f);
    EXPECT_NEAR(select->pageX(c.page), 0.f, 0.01f) << "the page shown stands in the middle";
    // The neighbour on the side the finger came from is back where it waits (the other
    // one only moved further out of sight).
    const int cameInto = c.dx < 0.f ? c.page + 1 : c.page - 1;
    if (cameInto >= 0 && cameInto < LevelSelectControl::kPages) {
        EXPECT_NEAR(select->pageX(cameInto), c.dx < 0.f ? 750.f : -750.f, 0.01f);
    }
}

// 80 and 120 lie on either side of the turning distance, in both directions. The last two cases
// drag beyond the last and the first page, where there is nothing to turn to.
INSTANTIATE_TEST_SUITE_P(Cases, LevelSelectDragTest,
                         testing::Values(DragCase{2, -80.f, 2}, DragCase{2, -120.f, 3}, DragCase{2, 120.f, 1},
                                         DragCase{2, 80.f, 2}, DragCase{4, -120.f, 4}, DragCase{0, 120.f, 0}),
                         [](const testing::TestParamInfo<DragCase>& param) {
                             const DragCase& c = param.param;
                             // The direction is spelled out and the distance made positive, since
                             // a minus sign is not allowed in a test name: -80 from page 2 gives
                             // "page2_left80".
                             return "page" + std::to_string(c.startPage) + (c.dx < 0.f ? "_left" : "_right") +
                                    std::to_string(static_cast<int>(std::abs(c.dx)));
                         });

TEST_F(LevelSelectTest, ArrowsTurnOnePageAtATimeAndHideAtTheEnds) {
    LevelSelectControl* select = openSelection(0);
    press(select->b_right.get());
    press(select->b_right.get()); // while the first turn moves: ignored
    frames(30);
    EXPECT_EQ(select->curChapter, 1);
    // Three turns lead from page 1 to page 4. The remaining rounds find the arrow hidden and press
    // nothing, so they check that the page stays put.
    for (int i = 0; i < 5; ++i) {
        if (select->b_right->activeSelf()) press(select->b_right.get());
        frames(30);
    }
    EXPECT_EQ(select->curChapter, 4);
    EXPECT_FALSE(select->b_right->activeSelf());
    EXPECT_TRUE(select->b_left->activeSelf());
}

TEST_F(LevelSelectTest, ABossLevelStartsAtOnceAnyOtherOpensTheInformationPanel) {
    // Nine wins cover indices 0 to 8, so level 9 can be played again and the boss at index 9 is
    // the next level, hence unlocked.
    winLevels(9);
    LevelSelectControl* select = openSelection(0);
    press(&select->item(8)->object()); // level 9
    frames(2);
    EXPECT_TRUE(loaded("LevelInfor"));
    EXPECT_EQ(GameBean::currentLevelID, 8);
    EXPECT_EQ(LoadingHUDControl::instance, nullptr);
    // The panel must be gone before the boss is pressed, or the check that no panel opens would
    // find this one.
    pressBack();
    frames(30);
    ASSERT_FALSE(loaded("LevelInfor"));

    press(&select->item(9)->object()); // level 10, the boss
    frames(1);
    EXPECT_FALSE(loaded("LevelInfor"));
    EXPECT_EQ(LoadScene::sceneName, "Level 10");
    EXPECT_TRUE(loaded("LoadingHUD"));
    EXPECT_EQ(GameBean::selectGameMode, 0);
    EXPECT_TRUE(sent("FirebaseTrackLevelEvent", "EnterGamelevel_N", "10"));
}

TEST_F(LevelSelectTest, ALockedLevelDoesNothing) {
    LevelSelectControl* select = openSelection(0);
    LevelSelectItemControl* locked = select->item(3);
    ASSERT_TRUE(locked->isLock);
    EXPECT_FALSE(locked->object().getComponent<eng::Button>()->interactable) << "no touch reaches it";
    // Calls the item directly, past the button that takes no touch, to show that the item refuses
    // by itself as well.
    locked->open();
    frames(2);
    EXPECT_FALSE(loaded("LevelInfor"));
    EXPECT_EQ(GameBean::currentLevelID, 0);
}

// A chapterShown of -1 stands for the last chapter, whose index is worked out from the level
// table.
struct OutsideCase {
    int chapter;
    int chapterShown;
};

class LevelSelectOutsideTest : public LevelSelectTest, public testing::WithParamInterface<OutsideCase> {};

TEST_P(LevelSelectOutsideTest, AChapterOutsideTheTableShowsTheNearestOne) {
    const OutsideCase c = GetParam();
    // Rounds up, so a chapter that is not full still counts: 280 levels give 7 chapters and 281
    // give 8.
    const int chapters = static_cast<int>(GameData::instance().levelData.size() + 39) / 40;
    const int shown = c.chapterShown < 0 ? chapters - 1 : c.chapterShown;
    LevelSelectControl* select = openSelection(c.chapter);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(LevelSelectControl::shownChapter(), shown);
    ASSERT_FALSE(select->items.empty()) << "never an empty screen";
    EXPECT_EQ(select->items.front()->levelID, 40 * shown);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelSelectOutsideTest,
                         testing::Values(OutsideCase{-3, 0}, OutsideCase{999, -1}),
                         [](const testing::TestParamInfo<OutsideCase>& param) {
                             return param.param.chapter < 0 ? std::string("below") : std::string("beyond");
                         });

TEST_F(LevelSelectTest, EveryLevelWonOpensEveryChapterOnItsLastPage) {
    winLevels(static_cast<int>(GameBean::levelBeanList.size()));
    // With no level left to win, the progress equals the list's size, one past the last index, and
    // the screen still has to pick a valid page.
    ASSERT_EQ(GameBean::getLevelProgrees(), static_cast<int>(GameBean::levelBeanList.size()));
    LevelSelectControl* select = openSelection(0);
    EXPECT_EQ(select->curChapter, 4);
    EXPECT_FALSE(select->item(39)->isLock);
}

} // namespace
} // namespace game

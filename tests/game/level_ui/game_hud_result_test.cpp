// What the level results record: stars as the score grows, gold, keys and props of a
// win, the endless result's gold, the last level having no next button, and each result
// stored whole in one commit or not at all, a refused save kept and stored by its retry.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "engine/core/object.h"
#include "engine/store/kv_store.h"
#include "engine/ui/text.h"
#include "game/level_ui/game_hud_control.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"
#include "game/data/save_keeper.h"
#include "tests/game/data/data_test_support.h"
#include "tests/game/data/failing_store.h"
#include "tests/game/level_ui/level_hud_fixture.h"

namespace game {
namespace {

class HudResultTest : public test::LevelHudFixture {
protected:
    // Builds only the parts of the HUD that the results touch. The panels, stars and keys start
    // hidden, so an active one was switched on by the call under test. Level 0 is current, with a
    // reward of 20 gold.
    void SetUp() override {
        start();
        makeTurret();
        makeBareHud();
        hud->levelData.star1 = 100;
        hud->levelData.star2 = 200;
        hud->levelData.star3 = 300;
        hud->levelData.reward = 20;
        hud->_currentLevelID = 0;
        for (int i = 0; i < 3; ++i) hud->i_stars.push_back(hidden("Star " + std::to_string(i)));
        hud->p_win = hidden("Win Panel");
        hud->i_key = hidden("Key");
        hud->b_next = engine_.createObject("Next");
        hud->p_winEndless = hidden("Endless Panel");
        hud->i_keyEndless = hidden("Endless Key");
        auto* gold = engine_.createObject("Gold")->addComponent<eng::Text>("", 30.f, eng::kWhite);
        hud->t_goldEndlessNum = gold;
        GameBean::currentLevelID = 0;
    }

    int litStars() const {
        int n = 0;
        for (const auto& star : hud->i_stars) n += star->activeSelf() ? 1 : 0;
        return n;
    }
};

// Reaching a threshold exactly is enough: 99 earns nothing against 100, while 300 earns the third
// star. The jump from 99 to 250 passes 100 and 200 at once and must light both stars.
TEST_F(HudResultTest, StarsLightAsTheScoreReachesThemAndOneJumpLightsSeveral) {
    hud->setScores(99);
    EXPECT_EQ(hud->currLevelStar, 0);
    hud->setScores(250);
    EXPECT_EQ(hud->currLevelStar, 2);
    EXPECT_EQ(litStars(), 2);
    hud->setScores(300);
    EXPECT_EQ(hud->currLevelStar, 3);
}

struct KeyCase {
    int storedStars;
    int newStars;
    bool keyEarned;
};
std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
    return out << "stored " << c.storedStars << " stars, won with " << c.newStars;
}

class HudKeyTest : public HudResultTest, public ::testing::WithParamInterface<KeyCase> {};

// Sets the stars directly instead of playing up a score, then compares the win with the state
// noted before it. Gold is paid on every win, while the key depends on the stars stored earlier.
TEST_P(HudKeyTest, AKeyIsEarnedTheFirstTimeALevelReachesThreeStars) {
    const KeyCase& c = GetParam();
    GameBean::levelBeanList[0].levelStar = c.storedStars;
    const int keys = GameBean::playerKeyNum;
    const int golds = GameBean::playerGolds;
    hud->currLevelStar = c.newStars;

    hud->showWin();
    EXPECT_TRUE(hud->p_win->activeSelf());
    EXPECT_EQ(hud->i_key->activeSelf(), c.keyEarned);
    EXPECT_EQ(GameBean::playerKeyNum, keys + (c.keyEarned ? 1 : 0));
    EXPECT_EQ(GameBean::playerGolds, golds + 20);
    // The stored stars keep the best result, so winning with 1 after an earlier 3 leaves 3.
    EXPECT_EQ(GameBean::levelBeanList[0].levelStar, std::max(c.storedStars, c.newStars));
    EXPECT_EQ(GameBean::currentLevelID, 1);
}

// A key needs three stars now and fewer than three stored: going from 2 to 3 earns it, repeating 3
// does not, and neither does a first win with 2.
INSTANTIATE_TEST_SUITE_P(Wins, HudKeyTest,
                         ::testing::Values(KeyCase{0, 3, true}, KeyCase{3, 3, false}, KeyCase{2, 3, true},
                                           KeyCase{0, 2, false}, KeyCase{3, 1, false}));

TEST_F(HudResultTest, ABossWinCountsThreeStarsAndTwoPropsAndTheDoubleRewardRepeatsThem) {
    GameHUDControl::gameMode = 3;
    // This is a copy, so it keeps the old counts while the win changes the live ones.
    const auto before = GameBean::playerProp;
    hud->showWin();
    EXPECT_EQ(hud->currLevelStar, 3);
    // The boss win draws its props at random, so the test sums the change over all props instead
    // of expecting particular ones.
    int added = 0;
    for (size_t i = 0; i < before.size(); ++i) added += GameBean::playerProp[i] - before[i];
    EXPECT_EQ(added, 2);
    const int golds = GameBean::playerGolds;
    hud->getDoubleRewarde();
    added = 0;
    for (size_t i = 0; i < before.size(); ++i) added += GameBean::playerProp[i] - before[i];
    // Still measured from before the win: two props from the win and two more from the double
    // reward make 4. Gold was noted after the win, so it grows by just one more 20.
    EXPECT_EQ(added, 4);
    EXPECT_EQ(GameBean::playerGolds, golds + 20);
}

TEST_F(HudResultTest, TheLastLevelHasNoNextButton) {
    // Starts on the last level but one. The first win moves on to the last level and still offers
    // the next button; the second is won on the last level itself and must hide it.
    GameBean::currentLevelID = static_cast<int>(GameData::instance().levelData.size()) - 2;
    hud->showWin();
    EXPECT_TRUE(hud->b_next->activeSelf());
    hud->b_next->setActive(true);
    hud->showWin();
    EXPECT_FALSE(hud->b_next->activeSelf());
}

struct EndlessCase {
    int stars;
    int score;
    int gold;
};
std::ostream& operator<<(std::ostream& out, const EndlessCase& c) {
    return out << c.stars << " stars at " << c.score << " points";
}

class HudEndlessTest : public HudResultTest, public ::testing::WithParamInterface<EndlessCase> {};

// Gives the result its stars and score directly, then checks that the gold paid and the gold shown
// agree. A key comes only with all five stars, and the stars are recorded for entry 0.
TEST_P(HudEndlessTest, TheEndlessResultPaysByStarsAndScore) {
    const EndlessCase& c = GetParam();
    GameBean::selectGameMode = 1;
    hud->currLevelStar = c.stars;
    turret->Score = c.score;
    props->currentCop = turret;
    const int golds = GameBean::playerGolds;
    const int keys = GameBean::playerKeyNum;
    hud->showWinEndless();
    EXPECT_EQ(GameBean::playerGolds, golds + c.gold);
    EXPECT_EQ(hud->t_goldEndlessNum->text, "x" + std::to_string(c.gold));
    EXPECT_EQ(GameBean::playerKeyNum, keys + (c.stars == 5 ? 1 : 0));
    EXPECT_EQ(GameBean::endlessStarCollect.at(0), c.stars);
}

// Score matters beyond the stars: with five stars, 12499 points pay 30 gold, 13499 pay 40 and
// 30000 pay 150. Even no stars and no points pay 5.
INSTANTIATE_TEST_SUITE_P(Results, HudEndlessTest,
                         ::testing::Values(EndlessCase{0, 0, 5}, EndlessCase{1, 3000, 5}, EndlessCase{3, 8000, 15},
                                           EndlessCase{5, 12499, 30}, EndlessCase{5, 13499, 40},
                                           EndlessCase{5, 30000, 150}));

enum class Outcome { win, bossWin, endless, doubleReward };
std::ostream& operator<<(std::ostream& out, Outcome o) {
    switch (o) {
    case Outcome::win: return out << "a win";
    case Outcome::bossWin: return out << "a boss win";
    case Outcome::endless: return out << "an endless result";
    case Outcome::doubleReward: return out << "the double reward";
    }
    // Reached only by a value outside the enumerators; without it such a value would run off the
    // end of the function.
    return out;
}

class HudResultSaveTest : public HudResultTest, public ::testing::WithParamInterface<Outcome> {
protected:
    // Prepares the state each result starts from while the ordinary store is still in place. The
    // failing store goes in last, so the first win that the double reward needs is neither counted
    // nor made to fail.
    void SetUp() override {
        HudResultTest::SetUp();
        switch (GetParam()) {
        case Outcome::bossWin:
            GameHUDControl::gameMode = 3;
            break;
        case Outcome::endless:
            turret->Score = 13499;
            props->currentCop = turret;
            break;
        case Outcome::doubleReward:
            GameHUDControl::gameMode = 3;
            hud->currLevelStar = 3;
            hud->showWin(); // grants a key, which the double reward repeats
            break;
        case Outcome::win:
            break;
        }
        restoreMode();
        engine_.setStore(&failing);
    }
    // The player state's mode, which a new run of the game starts without.
    void restoreMode() {
        if (GetParam() == Outcome::endless) GameBean::selectGameMode = 1;
    }
    // The ordinary store goes back first, because the failing one is a member of this fixture and
    // is destroyed before the base class's members.
    void TearDown() override {
        engine_.setStore(&store_);
        HudResultTest::TearDown();
    }

    // Performs the result under test. It is called once without a fault and once for each failing
    // write, so it must do the same thing each time; the fixed seed keeps the boss win's props
    // equal between runs.
    void run() {
        engine_.random().seed(7); // a boss win's props are drawn: the same each run
        switch (GetParam()) {
        case Outcome::win:
        case Outcome::bossWin:
            hud->currLevelStar = 3; // gold, stars, a key and the next level
            hud->showWin();
            break;
        case Outcome::endless:
            hud->currLevelStar = 5; // gold, a key and the scene's stars
            hud->showWinEndless();
            break;
        case Outcome::doubleReward:
            hud->getDoubleRewarde();
            break;
        }
    }

    // Wraps the fixture's own store, so what gets through can be read from store_.values, while
    // this object counts writes and commits and fails the write numbered failAt.
    test::FailingStore failing{store_};
};

// What the result's save stores when nothing fails, and the gold it grants.
struct FaultFreeResult {
    std::map<std::string, test::RecordingStore::Stored, std::less<>> stored;
    int commits = 0;
    int writes = 0;
    int gold = 0;
};

// First runs the result without a fault to learn what it stores and how many writes that takes.
// Then it repeats the result from the same start, failing a different write each time, and checks
// the store after the failure, after the retry and after a restart.
TEST_P(HudResultSaveTest, EveryFailedWriteOfTheSaveStoresNoneOfItAndItsRetryGrantsTheResultOnce) {
    const auto initial = store_.values;
    const int goldBefore = GameBean::playerGolds;
    FaultFreeResult reference;
    {
        // The counters run on from earlier use, so the numbers for this save are differences. If
        // the count stands at 40 and ends at 45, the save took 5 writes.
        const int writes = failing.writes;
        const int commits = failing.commits;
        run();
        reference.stored = store_.values;
        reference.commits = failing.commits - commits;
        reference.writes = failing.writes - writes;
        reference.gold = GameBean::playerGolds - goldBefore;
    }
    ASSERT_EQ(reference.commits, 1) << GetParam() << " is stored in one commit";
    // A result that paid nothing would make the later gold checks pass without proving that it was
    // granted once.
    ASSERT_GT(reference.gold, 0);

    // The write numbered n of that save fails, for every n, on a new run from the same state.
    for (int n = 1; n <= reference.writes; ++n) {
        // Putting the old values back and starting again makes the player state load from them, so
        // nothing granted in the previous round carries over.
        store_.values = initial;
        start();
        restoreMode();
        int told = 0;
        SaveKeeper::saveFailed.subscribe(this, std::function<void()>([&told] { ++told; }));
        // Taken after the start, so that anything the start itself stores does not count as part
        // of the failed save.
        const auto before = store_.values;
        // The failing write is an absolute number, so it is set after the start and just before
        // the run: with 40 writes already made, n = 3 fails write 43.
        failing.failAt = failing.writes + n;
        run();

        EXPECT_TRUE(store_.values == before) << "write " << n << " of " << GetParam() << "'s save failed, yet part of it was stored";
        EXPECT_TRUE(SaveKeeper::hasUnsaved()) << "write " << n;
        EXPECT_EQ(told, 1) << "the player is told once, write " << n;
        ASSERT_FALSE(SaveKeeper::failures().empty());
        EXPECT_EQ(SaveKeeper::failures().back().reason, "save.db cannot be written: the disk is full");
        EXPECT_EQ(GameBean::playerGolds, goldBefore + reference.gold) << "memory keeps the result, write " << n;

        // Zero switches the fault off, so the retry can go through.
        failing.failAt = 0;
        EXPECT_TRUE(SaveKeeper::retry());
        EXPECT_TRUE(store_.values == reference.stored) << "the retry of write " << n << " stores what a fault-free save stores";
        // The failure stays in the list after the retry and is marked as saved.
        EXPECT_TRUE(SaveKeeper::failures().back().saved);
        // A restart reads back exactly what memory held: nothing lost, nothing granted twice.
        const std::string inMemory = GameBean::getLocalSaveValue();
        start();
        EXPECT_EQ(GameBean::getLocalSaveValue(), inMemory) << "write " << n;
        EXPECT_EQ(GameBean::playerGolds, goldBefore + reference.gold) << "write " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Results, HudResultSaveTest,
                         ::testing::Values(Outcome::win, Outcome::bossWin, Outcome::endless, Outcome::doubleReward));

} // namespace
} // namespace game

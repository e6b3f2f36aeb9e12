// Endless play on the HUD: the difficulty steps taken as the score passes them (one a score
// change), the five star marks at their scores, and the endless result keeping the best
// stars of the scene with its stars shown on the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/chain/main_start.h"
#include "game/level_ui/game_hud_control.h"
#include "game/shell/load_scene.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"
#include "tests/game/data/data_test_support.h"
#include "tests/game/level_ui/level_hud_fixture.h"

namespace game {
namespace {

// An endless level without its built layout: a turret, two ball lines and a bare HUD whose fields
// are filled by hand. The tests then call the HUD directly with a score, a star count or a replay
// click and read the lines, marks, save and scene name it leaves behind.
class HudEndlessPlayTest : public test::LevelHudFixture {
protected:
    void SetUp() override {
        start();
        GameBean::selectGameMode = 1;
        makeTurret();
        for (int i = 0; i < 2; ++i) {
            MainStart& line = addLine();
            // A known starting list, so the chapter test can tell that a line's colours were left
            // alone.
            line.SetOfColorNum = {6};
            lines.push_back(&line);
        }
        makeBareHud();
        hud->levelData = GameData::instance().levelEndlessData.front();
        hud->_currentLevelID = 0;
        // The marks start hidden, so one found active was lit by setScores.
        for (int i = 0; i < 5; ++i) hud->i_stars.push_back(hidden("Star " + std::to_string(i)));
        // One flag for each step in the table, all unset. The first step is therefore still to be
        // taken when the score is 0.
        hud->endlessDiff.assign(steps().size(), false);
    }

    // The tests take scores and expected values from the loaded table, so they follow it when it
    // is retuned.
    static const std::vector<EndlessLevelDifficultyData>& steps() { return GameData::instance().endlessLevelDiffData; }

    // The order matters: the first line plays by levelColorList1 and the second by
    // levelColorList2.
    std::vector<MainStart*> lines;
};

// Each score change in turn, and the step the lines then play by.
struct ScoreStep {
    int score;
    // Index into steps() of the last step taken once this change has been handled.
    int step;
};

// The changes run in order on one HUD, so each row starts from the flags and speeds the row before
// it left.
TEST_F(HudEndlessPlayTest, EachDifficultyStepIsTakenAtItsScoreOneAScoreChange) {
    // These four checks pin the shape of the table that the rows below need: a first step at 0,
    // then scores far enough apart that steps 1, 2 and 3 are reached separately. Without them a
    // retuned table could fail below for a misleading reason.
    ASSERT_GE(steps().size(), 4u);
    ASSERT_EQ(steps()[0].score, 0);
    ASSERT_LT(steps()[1].score + 1, steps()[2].score);
    ASSERT_LT(steps()[2].score, steps()[3].score);
    // The last two rows use the same score. The first call finds steps 2 and 3 both due and takes
    // 2; the second takes 3 though the score has not grown.
    const ScoreStep changes[] = {
        {0, 0},                                           // the first step applies as the run starts
        {steps()[1].score - 1, 0},                        // short of the next step
        {steps()[1].score, 1},                            // at its score
        {steps()[3].score, 2},                            // a jump past two steps takes one
        {steps()[3].score, 3},                            // the next score change takes the other
    };
    for (const ScoreStep& change : changes) {
        SCOPED_TRACE("score " + std::to_string(change.score));
        hud->setScores(change.score);
        const EndlessLevelDifficultyData& expected = steps()[size_t(change.step)];
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i));
            const MainStart& line = *lines[i];
            EXPECT_FLOAT_EQ(line.BaseSpeed, expected.baseSpeed);
            // The saved speed has to move along with the current one, so both are compared.
            EXPECT_FLOAT_EQ(line.saveBaseSpeed, expected.baseSpeed);
            EXPECT_EQ(line.SetOfColorNum, i == 0 ? expected.levelColorList1 : expected.levelColorList2);
            // The form with both ends compares lengths as well, so a list that is merely a prefix
            // of the other fails.
            EXPECT_TRUE(std::equal(line.continueSameBallPer.begin(), line.continueSameBallPer.end(),
                                   expected.continueSameBallPer.begin(), expected.continueSameBallPer.end()));
        }
        // Checks presence alone: the turret may hold further colours, left from earlier steps for
        // example.
        for (int colour : expected.levelColorList1) {
            EXPECT_NE(std::find(turret->CollorOfBallsNum.begin(), turret->CollorOfBallsNum.end(), colour),
                      turret->CollorOfBallsNum.end())
                << "the turret's pool lacks colour " << colour;
        }
        // After the jump in the fourth row, flags 0 to 2 are set and flag 3 is not, although its
        // score has been reached. That unset flag is what lets the fifth row take it.
        for (size_t k = 0; k < hud->endlessDiff.size(); ++k) EXPECT_EQ(hud->endlessDiff[k], int(k) <= change.step) << k;
    }
}

// Undoes the fixture's endless mode, then plants a speed and keeps the colour list {6}, so that a
// step taken by mistake would show in either.
TEST_F(HudEndlessPlayTest, ChapterPlayTakesNoDifficultyStep) {
    GameBean::selectGameMode = 0;
    hud->levelData = GameData::instance().levelData.front();
    lines[0]->BaseSpeed = 0.02f;
    hud->setScores(100000);
    EXPECT_FLOAT_EQ(lines[0]->BaseSpeed, 0.02f);
    EXPECT_EQ(lines[0]->SetOfColorNum, std::vector<int>{6});
}

struct StarCase {
    int score;
    int stars;
};
std::ostream& operator<<(std::ostream& out, const StarCase& c) { return out << c.score << " points"; }

class HudEndlessStarTest : public HudEndlessPlayTest, public ::testing::WithParamInterface<StarCase> {};

// Every case starts from a fresh HUD and makes one score change. Unlike difficulty steps, stars
// may come several at once: a single jump to 12500 lights five.
TEST_P(HudEndlessStarTest, FiveStarMarksLightAtTheEndlessStarScores) {
    hud->setScores(GetParam().score);
    EXPECT_EQ(hud->currLevelStar, GetParam().stars);
    // Marks light from the first upwards: at 7500 points, marks 0, 1 and 2 are on and 3 and 4 are
    // off.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(hud->i_stars[size_t(i)]->activeSelf(), i < GetParam().stars) << "mark " << i;
}

// The scores sit on either side of marks 2500 apart, so 2499 gives none and 2500 gives one. The
// last case shows that the count stops at five.
INSTANTIATE_TEST_SUITE_P(Scores, HudEndlessStarTest,
                         ::testing::Values(StarCase{2499, 0}, StarCase{2500, 1}, StarCase{4999, 1}, StarCase{5000, 2},
                                           StarCase{7500, 3}, StarCase{10000, 4}, StarCase{12499, 4},
                                           StarCase{12500, 5}, StarCase{40000, 5}));

// The scene's best stars stay when a later run collects fewer; the panel shows this run's.
struct BestCase {
    int stored;
    int stars;
    // The larger of the two counts above: a run of 2 over a best of 4 keeps 4, and a run of 5 over
    // a best of 2 keeps 5.
    int kept;
};
std::ostream& operator<<(std::ostream& out, const BestCase& c) {
    return out << c.stars << " stars over a best of " << c.stored;
}

class HudEndlessBestTest : public HudEndlessPlayTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(HudEndlessBestTest, TheEndlessResultKeepsTheScenesBestStarsInTheSaveWithItsGold) {
    const BestCase& c = GetParam();
    // The result panel has its own five stars, separate from the marks lit during play.
    for (int i = 0; i < 5; ++i) hud->endlessStars.push_back(hidden("Result Star " + std::to_string(i)));
    hud->p_winEndless = hidden("Endless Panel");
    // Slot 0 belongs to the scene the fixture chose with _currentLevelID, and the save key below
    // ends in the same index.
    GameBean::endlessStarCollect.at(0) = c.stored;
    const int golds = GameBean::playerGolds;
    hud->currLevelStar = c.stars;
    // Drops what the setup may have committed, so the single commit expected below can come only
    // from showWinEndless.
    store_.clearCommits();
    hud->showWinEndless();

    EXPECT_EQ(GameBean::endlessStarCollect.at(0), c.kept);
    // The panel follows this run and not the best: with 4 stored and 2 collected, two stars are
    // lit while 4 stays in the save.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(hud->endlessStars[size_t(i)]->activeSelf(), i < c.stars) << "star " << i;
    ASSERT_EQ(store_.commits.size(), 1u) << "gold and stars go to the save together";
    EXPECT_EQ(store_.values.at("endlessStarCollect0"), test::RecordingStore::Stored{c.kept});
    // The amount is left open; the test asks just that the gold has grown.
    EXPECT_GT(GameBean::playerGolds, golds);
}

INSTANTIATE_TEST_SUITE_P(Results, HudEndlessBestTest,
                         ::testing::Values(BestCase{0, 3, 3}, BestCase{4, 2, 4}, BestCase{2, 5, 5}, BestCase{5, 0, 5}));

// Before, the endless result's "Try again" opened a chapter level.
struct ReplayCase {
    int tickets;
    const char* scene; // the scene asked for
};
std::ostream& operator<<(std::ostream& out, const ReplayCase& c) { return out << c.tickets << " tickets"; }

class HudEndlessReplayTest : public HudEndlessPlayTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(HudEndlessReplayTest, TheEndlessResultsReplayIsAnotherRunOfTheSceneForATicket) {
    // Empty builders cover the scenes a replay might ask for. The chapter's "Level 3" is among
    // them, so a wrong choice shows up in the name compared at the end.
    for (const char* name : {"Level", "LoadingHUD", "EndlessLevel 3", "Level 3"}) {
        engine_.scenes().registerBuilder(name, [](eng::Scene&, int) {});
    }
    // The index counts from 0 and the scene names from 1, so index 2 belongs to "EndlessLevel 3".
    hud->_currentLevelID = 2;
    GameBean::currentLevelID = 2;
    GameBean::endlessEnterTicket = GetParam().tickets;
    hud->click_replay();
    // One ticket is spent but the count does not go below 0: 2 becomes 1, 1 becomes 0 and 0 stays
    // 0.
    EXPECT_EQ(GameBean::endlessEnterTicket, std::max(GetParam().tickets - 1, 0));
    EXPECT_EQ(LoadScene::sceneName, GetParam().scene);
}

// A single ticket is still enough for a run; with none, the replay leads to "Level" instead.
INSTANTIATE_TEST_SUITE_P(Tickets, HudEndlessReplayTest,
                         ::testing::Values(ReplayCase{2, "EndlessLevel 3"}, ReplayCase{1, "EndlessLevel 3"},
                                           ReplayCase{0, "Level"}));

} // namespace
} // namespace game

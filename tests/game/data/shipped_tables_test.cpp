// The balancing tables as shipped: exactly what the generator makes, readable by the game,
// and shaped the way the level flow and the screens rely on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numeric>

#include "engine/assets/asset_root.h"
#include "game/data/game_data.h"
#include "tools/shipped_tables.h"

namespace game {
namespace {

const std::filesystem::path kShipped = std::filesystem::path(MJ_SOURCE_ASSETS) / "Datas";

// Binary mode keeps line ends as they are on disk, which a byte comparison needs on Windows. A
// file that cannot be opened reads as an empty string, so the caller checks that it exists first.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ShippedTables, AreByteForByteWhatTheGeneratorMakes) {
    for (const tools::TableFile& table : tools::makeShippedTables()) {
        ASSERT_TRUE(std::filesystem::exists(kShipped / table.name)) << table.name;
        // The comparison is wrapped in EXPECT_TRUE so that a failure prints the table's name and
        // the advice below, not two whole tables.
        EXPECT_TRUE(readFile(kShipped / table.name) == table.text)
            << table.name << " differs from the generator's output; run make_tables assets/Datas";
    }
}

// The byte comparison above only makes sense if the generator is repeatable; anything random or
// dependent on address order in it would show up as a difference here.
TEST(ShippedTables, GeneratorRunsTheSameEveryTime) {
    const auto first = tools::makeShippedTables();
    const auto second = tools::makeShippedTables();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].text, second[i].text) << first[i].name;
}

// Made for each test: reading the tables also fills the wheel's statics, which every
// test starts without.
class ShippedData : public testing::Test {
protected:
    std::unique_ptr<GameData> data_ =
        std::make_unique<GameData>(eng::AssetRoot(std::filesystem::path(MJ_SOURCE_ASSETS)));
};

int runSum(const std::array<int, 7>& runs) { return std::accumulate(runs.begin(), runs.end(), 0); }

TEST_F(ShippedData, ChapterLevelsAreSevenChaptersOfFortyWithABossEveryTenth) {
    const auto& levels = data_->levelData;
    ASSERT_EQ(levels.size(), 280u);
    // n counts from 0 and level ids from 1, so n % 10 == 9 picks levels 10, 20 and so on up to
    // 280.
    for (size_t n = 0; n < levels.size(); ++n) {
        const LevelData& l = levels[n];
        SCOPED_TRACE("level " + std::to_string(n + 1));
        EXPECT_EQ(l.levelId, static_cast<int>(n) + 1);
        if (n % 10 == 9) {
            EXPECT_EQ(l.gameMode, 3);
        } else {
            // Mode 2 never ends, so a chapter level in it could never be won.
            EXPECT_TRUE(l.gameMode == 0 || l.gameMode == 1) << l.gameMode;
        }
        // Each id names a shipped map of the level's kind (tests/game/scenes/level_maps_test.cpp).
        EXPECT_GE(l.levelMiniMapID, 1);
        EXPECT_FALSE(l.levelColorList1.empty());
        EXPECT_FALSE(l.levelColorList2.empty());
        for (int c : l.levelColorList1) EXPECT_TRUE(c >= 0 && c <= 6) << c;
        EXPECT_GE(l.levelColorList1.size(), 3u); // the run rule needs a second colour to switch to
        // The seven entries are shares in percent of the possible run lengths, so they have to add
        // up to exactly 100.
        EXPECT_EQ(runSum(l.continueSameBallPer), 100);
        EXPECT_LT(l.star1, l.star2);
        EXPECT_LT(l.star2, l.star3);
        // Clearing every ball (one ball's points each) always earns the first star.
        const int balls = l.ballNum * (tools::tables::isTwinMap(l.levelMiniMapID) ? 2 : 1);
        // With a ballNum of 50 on a twin map there are 100 balls, so star1 may be at most 1200.
        EXPECT_LE(l.star1, 12 * balls);
        EXPECT_LE(l.StartBalls, l.ballNum);
        EXPECT_GT(l.EndSpeed, 0.f);
        // Together with its neighbours this fixes the order 0 < EndSpeed < BaseSpeed <
        // starPushSpeed. The two progress marks below are ordered likewise: starProgressPer comes
        // before slowdownProgressPer, which stays short of 1, the end of the path.
        EXPECT_LT(l.EndSpeed, l.BaseSpeed);
        EXPECT_LT(l.BaseSpeed, l.starPushSpeed);
        EXPECT_GT(l.slowdownProgressPer, l.starProgressPer);
        EXPECT_LT(l.slowdownProgressPer, 1.f);
    }
    EXPECT_EQ(levels[0].levelMiniMapID, 1);
}

TEST_F(ShippedData, DifficultyNeverFallsBetweenLevelsOfTheSameKind) {
    const auto& levels = data_->levelData;
    // Mode 3 is tested first, so a boss level counts as kind 2 even on a twin map; the others
    // split into twin maps (1) and the rest (0). Comparing across kinds would fail wrongly, since
    // the kinds are tuned differently.
    auto kind = [](const LevelData& l) { return l.gameMode == 3 ? 2 : tools::tables::isTwinMap(l.levelMiniMapID) ? 1 : 0; };
    for (int k = 0; k < 3; ++k) {
        // Starts as null for each kind, so the first level of a kind has nothing to be compared
        // with. Afterwards it points into the level list, which does not change during the test.
        const LevelData* previous = nullptr;
        for (const LevelData& l : levels) {
            if (kind(l) != k) continue;
            if (previous) {
                SCOPED_TRACE("level " + std::to_string(l.levelId));
                EXPECT_GE(l.levelColorList1.size(), previous->levelColorList1.size());
                EXPECT_GE(l.ballNum, previous->ballNum);
                EXPECT_GE(l.BaseSpeed, previous->BaseSpeed);
                EXPECT_GE(l.continueSameBallPer[0], previous->continueSameBallPer[0]); // more one-ball runs
                EXPECT_GE(l.levelDifficulty, previous->levelDifficulty);
            }
            previous = &l;
        }
    }
    // The checks above allow equal neighbours, so a completely flat table would pass them; these
    // strict comparisons of level 280 with level 1 demand a real rise.
    EXPECT_GT(levels.back().ballNum, levels.front().ballNum);
    EXPECT_GT(levels.back().BaseSpeed, levels.front().BaseSpeed);
    EXPECT_GT(levels.back().levelColorList1.size(), levels.front().levelColorList1.size());
}

TEST_F(ShippedData, RewardsGrowWithTheChapter) {
    const auto& levels = data_->levelData;
    for (int chapter = 1; chapter < 7; ++chapter) {
        // With chapter counted from 0, chapter * 40 is the index of its first level: for 1 that is
        // level 41, compared with level 1. Adding 9 gives the chapter's first boss, level 50,
        // which must pay more than level 41.
        EXPECT_GT(levels[static_cast<size_t>(chapter * 40)].reward, levels[static_cast<size_t>((chapter - 1) * 40)].reward);
        EXPECT_GT(levels[static_cast<size_t>(chapter * 40 + 9)].reward, levels[static_cast<size_t>(chapter * 40)].reward);
    }
}

// The tutorial is held against level 1, so making level 1 easier can break this test without any
// change to the tutorial.
TEST_F(ShippedData, TutorialLevelIsSlowWithThreeColoursAndFewBalls) {
    const LevelData& t = data_->levelGuideData;
    EXPECT_EQ(t.levelColorList1.size(), 3u);
    EXPECT_LT(t.ballNum, data_->levelData[0].ballNum);
    EXPECT_LT(t.BaseSpeed, data_->levelData[0].BaseSpeed);
    EXPECT_EQ(t.gameMode, 0);
}

TEST_F(ShippedData, EndlessScenesOpenOneAfterAnother) {
    const auto& scenes = data_->levelEndlessData;
    ASSERT_EQ(scenes.size(), 8u);
    // The first scene asks for nothing, so there is always one to play.
    EXPECT_EQ(scenes[0].levelDifficulty, 0);
    for (size_t s = 1; s < scenes.size(); ++s) {
        EXPECT_GT(scenes[s].levelDifficulty, scenes[s - 1].levelDifficulty);
        // The limit grows by 5 with each scene that comes before: scenes[3] may ask for at most
        // 15. A higher value would leave the scene closed for good.
        EXPECT_LE(scenes[s].levelDifficulty, 5 * static_cast<int>(s)) << "scene " << s + 1 << " cannot be opened";
    }
    for (const LevelData& scene : scenes) EXPECT_EQ(scene.gameMode, 2);

    const auto& steps = data_->endlessLevelDiffData;
    ASSERT_GE(steps.size(), 8u);
    // Starting at score 0 means that a new run already has a step that applies. Scores and speeds
    // then rise strictly, while the number of colours may stay the same from one step to the next.
    EXPECT_EQ(steps[0].score, 0);
    for (size_t s = 1; s < steps.size(); ++s) {
        EXPECT_GT(steps[s].score, steps[s - 1].score);
        EXPECT_GT(steps[s].baseSpeed, steps[s - 1].baseSpeed);
        EXPECT_GE(steps[s].levelColorList1.size(), steps[s - 1].levelColorList1.size());
    }
}

TEST_F(ShippedData, SkillsHaveElevenLevelsOfRisingBonusAndPrice) {
    ASSERT_EQ(data_->yangchengData.size(), 3u);
    for (const YangchengData& skill : data_->yangchengData) {
        ASSERT_EQ(skill.additionPer.size(), 11u);
        // Index 0 is the skill before any upgrade, so it gives no bonus.
        EXPECT_EQ(skill.additionPer[0], 0.f);
        for (size_t level = 1; level < 11; ++level) EXPECT_GT(skill.additionPer[level], skill.additionPer[level - 1]);
        // Runs one short of the bonus loop: eleven levels have ten steps between them, so the
        // prices compared are those at indexes 0 to 9.
        for (size_t level = 1; level < 10; ++level) EXPECT_GT(skill.price[level], skill.price[level - 1]);
    }
}

TEST_F(ShippedData, SignInCycleHasFifteenDaysWithBigFifthTenthAndLastDays) {
    const auto& days = data_->signData;
    ASSERT_EQ(days.size(), 15u);
    // A negative resource type stands for gold, so the sum takes those amounts and counts other
    // rewards as 0. A day may hold several rewards, with type and amount at the same index.
    auto gold = [&](size_t day) {
        int sum = 0;
        for (size_t i = 0; i < days[day].resType.size(); ++i) sum += days[day].resType[i] < 0 ? days[day].resNum[i] : 0;
        return sum;
    };
    // Indexes 4, 9 and 14 are days 5, 10 and 15. Each has more kinds of reward than the day before
    // it and more gold than any ordinary day; the big days are not compared with one another.
    for (size_t big : {4u, 9u, 14u}) {
        EXPECT_GT(days[big].resType.size(), days[big - 1].resType.size());
        for (size_t other = 0; other < 15; ++other) {
            if (other == 4 || other == 9 || other == 14) continue;
            EXPECT_GT(gold(big), gold(other));
        }
    }
    for (const SignData& day : days) {
        // Kinds that are not gold must lie between 0 and 5.
        for (int kind : day.resType) EXPECT_TRUE(kind < 0 || kind <= 5);
    }
}

TEST_F(ShippedData, WheelHasTenSlotsWhoseOddsAddUpToAHundred) {
    // The wheel's tables are static members, filled when the fixture builds data_. The assertion
    // on the size guards the [0] on the next line.
    ASSERT_EQ(GameData::awheelOddsList.size(), 1u);
    const auto& odds = GameData::awheelOddsList[0].odds;
    EXPECT_EQ(std::accumulate(odds.begin(), odds.end(), 0), 100);
    ASSERT_EQ(GameData::awheelSlotAwradType.size(), 10u);
    // Type 6 is gold and the lower types are props. The conditional in the loop picks which of the
    // two flags to set, so both end up true only if the wheel offers at least one slot of each
    // sort.
    bool gold = false, prop = false;
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_GE(GameData::awheelSlotAwradType[i], 0);
        EXPECT_LE(GameData::awheelSlotAwradType[i], 6);
        EXPECT_GT(GameData::awheelValue[i], 0);
        (GameData::awheelSlotAwradType[i] == 6 ? gold : prop) = true;
    }
    EXPECT_TRUE(gold && prop);
    EXPECT_EQ(data_->buffData.size(), 4u);
}

} // namespace
} // namespace game

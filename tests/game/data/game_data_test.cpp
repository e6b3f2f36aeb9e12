/*
 * Writes small tab-separated tables into a temporary asset folder, loads them through GameData and
 * compares the resulting fields, lists and error texts with known values. The fixture holds the
 * table texts in a map; a case edits that map first and then calls load(), which writes the tables
 * to disk before it constructs GameData. Cases with valid tables read the loaded lists, some from
 * the object and some from statics of the class. The parameterised cases swap in one faulty table
 * and compare the complete TableError message, so the wording and the counting of lines and
 * columns are part of what is checked.
 */
#include "game/data/game_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/assets/asset_error.h"
#include "tests/common/temp_folder.h"

namespace game {
namespace {

// One level line in the 23-column layout, with the parts a case changes.
std::string levelLine(const std::string& id, const std::string& colours = "0,1,2-3,4", const std::string& slowdown = "10",
                      const std::string& mode = "1") {
    // Counted from 1, the arguments land in columns 1 (id), 2 (colours), 10 (slowdown) and 23
    // (mode). The seven numbers after slowdown are columns 11 to 17 and add up to 100.
    return id + "\t" + colours + "\t4\t2\t50\t100\t200\t300\t40\t" + slowdown +
           "\t5\t20\t35\t25\t10\t5\t0\t0.05\t0.025\t12\t0.2\t0.25\t" + mode + "\n";
}

// levelLine("1") with one column (from 0) replaced.
std::string levelLineWith(size_t column, const std::string& value) {
    // The index here is one less than the column an error message names: levelLineWith(17, "1e30")
    // is reported as column 18.
    std::string line = levelLine("1");
    size_t begin = 0;
    // Each pass steps over one tab, so column 0 leaves begin at 0. The index must stay within 0 to
    // 22: for 23 the last find fails, npos + 1 wraps to 0, and the id would be replaced.
    for (size_t i = 0; i < column; ++i) begin = line.find('\t', begin) + 1;
    // The newline ends the last column, so replacing column 22 keeps the line break.
    const size_t end = line.find_first_of("\t\n", begin);
    return line.replace(begin, end - begin, value);
}

std::string tutorialLine() {
    // Has 22 columns, one fewer than levelLine, because it ends before the mode.
    return "0\t0,1,2-0,1,2\t1\t1\t20\t260\t400\t550\t24\t20\t0\t10\t40\t30\t20\t0\t0\t0.04\t0.02\t8\t0.15\t0.15\n";
}

// A set of small valid tables in a temporary asset folder; a case replaces one of them.
class GameDataFixture : public testing::Test {
protected:
    // Runs anew for every case, so a table replaced by one case does not reach the next. The odds
    // table carries an eleventh number and a second line on purpose; neither may show up in the
    // loaded odds.
    GameDataFixture() {
        tables_ = {
            {"LevelData", "header\n" + levelLine("1") + levelLine("2", "5,6-6", "0", "3")},
            {"level0", "header\n" + tutorialLine()},
            {"EndlessLevelData", "header\n" + levelLine("1", "0,1,2,3-0,1,2,3", "12", "2")},
            {"EndlessLevelDiffData", "header\n0,1,2-0,1\t5\t20\t35\t25\t10\t5\t0\t1000\t0.057\n"},
            {"YangchengData", "h\n0\t200\t0\t210\t0\t220\n3\t300\t5\t310\t2\t320\n"},
            {"SignData", "h\n1\t-1,2\t100,3\n"},
            {"BuffData", "h\n0\tslow\t1\n3\tcoin\t20\n"},
            {"Awheels/awheelOdds", "h\n20\t10\t15\t10\t8\t10\t2\t9\t8\t8\t99\n1\t1\t1\t1\t1\t1\t1\t1\t1\t1\n"},
            {"Awheels/awheelValue", wheelValues(10)},
        };
    }

    // Kinds cycle through 0 to 6 and amounts rise in tens: 10 slots give kinds 0 to 6, 0, 1, 2 and
    // amounts 10 to 100.
    static std::string wheelValues(int slots) {
        std::string text = "kind\tamount\n";
        for (int i = 0; i < slots; ++i) text += std::to_string(i % 7) + "\t" + std::to_string(10 * (i + 1)) + "\n";
        return text;
    }

    // Writes all the tables on every call, overwriting earlier ones, so changes to tables_ must
    // come before it. Errors in a table are thrown from here, because constructing GameData loads
    // the files.
    std::unique_ptr<GameData> load() {
        for (auto& [name, text] : tables_) {
            const std::filesystem::path file = tmp_.path() / "Datas" / (name + ".txt");
            // A name may hold a subfolder, such as "Awheels/awheelOdds", which has to exist before
            // the file can be opened.
            std::filesystem::create_directories(file.parent_path());
            // The unnamed stream is closed at the end of this statement, so the text is on disk
            // before GameData reads it. Binary mode keeps "\n" as one byte on every platform.
            std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        }
        return std::make_unique<GameData>(eng::AssetRoot(tmp_.path()));
    }

    eng::test::TempFolder tmp_;
    // Maps a path below Datas, without ".txt", to the table's whole text, header included.
    std::map<std::string, std::string> tables_;
};

TEST_F(GameDataFixture, LevelLineFillsEveryFieldFromItsColumn) {
    auto data = load();
    ASSERT_EQ(data->levelData.size(), 2u);
    const LevelData& l = data->levelData[0];
    EXPECT_EQ(l.levelId, 1);
    EXPECT_EQ(l.levelColorList1, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(l.levelColorList2, (std::vector<int>{3, 4}));
    EXPECT_EQ(l.levelDifficulty, 4);
    EXPECT_EQ(l.levelMiniMapID, 2);
    EXPECT_EQ(l.reward, 50);
    EXPECT_EQ(l.star1, 100);
    EXPECT_EQ(l.star2, 200);
    EXPECT_EQ(l.star3, 300);
    EXPECT_EQ(l.ballNum, 40);
    // The column holds a percentage that is taken off the whole: 10 becomes 1 - 10 / 100 = 0.9.
    EXPECT_FLOAT_EQ(l.slowdownProgressPer, 0.9f);
    EXPECT_EQ(l.continueSameBallPer, (std::array<int, 7>{5, 20, 35, 25, 10, 5, 0}));
    EXPECT_FLOAT_EQ(l.BaseSpeed, 0.05f);
    EXPECT_FLOAT_EQ(l.EndSpeed, 0.025f);
    EXPECT_EQ(l.StartBalls, 12);
    EXPECT_FLOAT_EQ(l.starPushSpeed, 0.2f);
    EXPECT_FLOAT_EQ(l.starProgressPer, 0.25f);
    EXPECT_EQ(l.gameMode, 1);

    const LevelData& boss = data->levelData[1];
    EXPECT_FLOAT_EQ(boss.slowdownProgressPer, 1.0f); // no slow-down zone
    EXPECT_EQ(boss.levelColorList1, (std::vector<int>{5, 6}));
    // "5,6-6" shows that the two lists may differ in length and share a colour.
    EXPECT_EQ(boss.levelColorList2, (std::vector<int>{6}));
    EXPECT_EQ(boss.gameMode, 3);
}

TEST_F(GameDataFixture, TutorialLevelReadsOnlyItsFirstLineAndHasNoModeColumn) {
    // The added line has none of the table's columns, so it would stop the load if it were parsed.
    tables_["level0"] = "header\n" + tutorialLine() + "this line is never read\n";
    auto data = load();
    EXPECT_EQ(data->levelGuideData.levelId, 0);
    EXPECT_EQ(data->levelGuideData.ballNum, 24);
    EXPECT_FLOAT_EQ(data->levelGuideData.slowdownProgressPer, 0.8f);
    // With no column 23 to read, the mode stays 0.
    EXPECT_EQ(data->levelGuideData.gameMode, 0);
}

TEST_F(GameDataFixture, SkillTableGivesEachSkillOneLevelPerLine) {
    // Each line holds three pairs of addition and price, one pair per skill. Level 3 gives "3 103
    // 6 203 9.5 303", so skill 2 gets addition 9.5 and price 303 at index 3.
    std::string text = "h\n";
    for (int level = 0; level < 11; ++level) {
        text += std::to_string(level) + "\t" + std::to_string(100 + level) + "\t" + std::to_string(2 * level) + "\t" +
                std::to_string(200 + level) + "\t" + std::to_string(3 * level) + ".5\t" + std::to_string(300 + level) + "\n";
    }
    tables_["YangchengData"] = text;
    auto data = load();
    ASSERT_EQ(data->yangchengData.size(), 3u);
    for (const YangchengData& skill : data->yangchengData) {
        EXPECT_EQ(skill.additionPer.size(), 11u);
        EXPECT_EQ(skill.price.size(), 11u);
    }
    EXPECT_FLOAT_EQ(data->yangchengData[0].additionPer[10], 10.f);
    EXPECT_EQ(data->yangchengData[0].price[10], 110);
    EXPECT_FLOAT_EQ(data->yangchengData[1].additionPer[4], 8.f);
    EXPECT_EQ(data->yangchengData[1].price[0], 200);
    EXPECT_FLOAT_EQ(data->yangchengData[2].additionPer[3], 9.5f);
    EXPECT_EQ(data->yangchengData[2].price[3], 303);
}

// EndlessLevelData shares the 23-column layout of LevelData. EndlessLevelDiffData has no id: the
// colours are column 1, the seven shares columns 2 to 8, the score column 9 and the speed column
// 10.
TEST_F(GameDataFixture, EndlessTablesAreReadInTheirLayouts) {
    auto data = load();
    ASSERT_EQ(data->levelEndlessData.size(), 1u);
    EXPECT_EQ(data->levelEndlessData[0].gameMode, 2);
    EXPECT_EQ(data->levelEndlessData[0].levelColorList1.size(), 4u);
    ASSERT_EQ(data->endlessLevelDiffData.size(), 1u);
    const EndlessLevelDifficultyData& step = data->endlessLevelDiffData[0];
    EXPECT_EQ(step.levelColorList1, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(step.levelColorList2, (std::vector<int>{0, 1}));
    EXPECT_EQ(step.continueSameBallPer, (std::array<int, 7>{5, 20, 35, 25, 10, 5, 0}));
    EXPECT_EQ(step.score, 1000);
    EXPECT_FLOAT_EQ(step.baseSpeed, 0.057f);
}

TEST_F(GameDataFixture, SignInLineListsItsRewardKindsAndAmounts) {
    // The second line has one kind but two amounts, which loads. The reverse, fewer amounts than
    // kinds, is an error and is among the broken tables below.
    tables_["SignData"] = "h\n1\t-1,2\t100,3\n2\t4\t1,99\n";
    auto data = load();
    ASSERT_EQ(data->signData.size(), 2u);
    EXPECT_EQ(data->signData[0].resType, (std::vector<int>{-1, 2}));
    EXPECT_EQ(data->signData[0].resNum, (std::vector<int>{100, 3}));
    EXPECT_EQ(data->signData[1].resNum, (std::vector<int>{1})); // the extra amount is not used
}

TEST_F(GameDataFixture, BuffLineSkipsItsSecondColumn) {
    auto data = load();
    // The middle column holds a word, so reading it as a number would fail the load.
    EXPECT_EQ(data->buffData, (std::vector<BuffData>{{0, 1}, {3, 20}}));
}

TEST_F(GameDataFixture, WheelOddsComeFromTheFirstLineAndItsFirstTenColumns) {
    auto data = load();
    ASSERT_EQ(GameData::awheelOddsList.size(), 1u);
    // The eleventh number, 99, is left out, and the line of ones below it adds no second entry.
    EXPECT_EQ(GameData::awheelOddsList[0].odds, (std::array<int, 10>{20, 10, 15, 10, 8, 10, 2, 9, 8, 8}));
    EXPECT_EQ(GameData::awheelSlotAwradType, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 0, 1, 2}));
    EXPECT_EQ(GameData::awheelValue.front(), 10);
    EXPECT_EQ(GameData::awheelValue.back(), 100);
}

TEST_F(GameDataFixture, LoadingAgainReplacesEveryList) {
    auto data = load();
    // The constructor has already loaded once. Lists that were appended to instead of replaced
    // would now hold twice as much, such as 4 levels instead of 2.
    data->loadGameData();
    EXPECT_EQ(data->levelData.size(), 2u);
    EXPECT_EQ(data->yangchengData[0].price.size(), 2u);
    EXPECT_EQ(data->signData.size(), 1u);
    EXPECT_EQ(GameData::awheelOddsList.size(), 1u);
    EXPECT_EQ(GameData::awheelValue.size(), 10u);
}

TEST_F(GameDataFixture, ConstructionRegistersTheInstance) {
    auto data = load();
    EXPECT_EQ(&GameData::instance(), data.get());
    // Destroying the registered object also clears the registration, so exists() must be checked
    // after the reset.
    data.reset();
    EXPECT_FALSE(GameData::exists());
}

struct BrokenTable {
    const char* table;
    std::string text;
    const char* message; // what the error must say after the file's path
};

// GoogleTest finds this through the namespace of BrokenTable, so it has to stay beside the struct.
// It makes a failing case show its table and message.
void PrintTo(const BrokenTable& c, std::ostream* os) { *os << c.table << ": " << c.message; }

class GameDataBrokenTable : public GameDataFixture, public testing::WithParamInterface<BrokenTable> {};

TEST_P(GameDataBrokenTable, StopsLoadingNamingFileLineAndColumn) {
    const BrokenTable& c = GetParam();
    // Only this table changes; the others stay valid, so the error has to come from it.
    tables_[c.table] = c.text;
    const std::string path = (tmp_.path() / "Datas" / (std::string(c.table) + ".txt")).string();
    try {
        load();
        FAIL() << "the table loaded";
    } catch (const TableError& e) {
        EXPECT_EQ(std::string(e.what()), path + c.message);
    }
    EXPECT_FALSE(GameData::exists()); // a failed load leaves no half-made instance behind
}

// Lines and columns in the messages count from 1. "1O" ends in a letter, so a number followed by
// other characters must be refused, not cut short. Values such as 1e30 are well-formed numbers and
// fail on their range instead, which is why their messages differ.
INSTANTIATE_TEST_SUITE_P(Cases, GameDataBrokenTable, testing::Values(
    BrokenTable{"LevelData", "h\n" + levelLine("1") + levelLine("2", "0,1,2-3,4", "1O"),
                " line 3, column 10 (slow-down share): \"1O\" is not a number"},
    BrokenTable{"LevelData", "h\n" + levelLine("1", "0,1,2"),
                " line 2, column 2 (levelColorList1-levelColorList2): \"0,1,2\" is not two comma lists joined by \"-\""},
    BrokenTable{"LevelData", "h\n" + levelLine("1", "0,1,2-3,4", "10", "") + levelLine("2"),
                " line 2, column 23 (gameMode): a whole number is expected, found nothing"},
    BrokenTable{"level0", "h\n", ": record line 1 after the header is missing (the table has 0)"},
    BrokenTable{"YangchengData", "h\n0\t200\t0\t210\t0\n", " line 2, column 6 (price): missing; the line has only 5 columns"},
    BrokenTable{"EndlessLevelDiffData", "h\n0,1-2\t5\t20\t35\t25\t10\t5\t0\t1000\tfast\n",
                " line 2, column 10 (baseSpeed): \"fast\" is not a number"},
    BrokenTable{"SignData", "h\n1\t-1,2\t100\n", " line 2, column 3 (resNum): has 1 amounts for 2 reward kinds"},
    BrokenTable{"BuffData", "h\n0\tslow\t\n1\tmulticolour\t5\n", " line 2, column 3 (unlockLevel): a whole number is expected, found nothing"},
    BrokenTable{"Awheels/awheelOdds", "h\n1\t2\t3\n", " line 2, column 4 (odds): missing; the line has only 3 columns"},
    BrokenTable{"Awheels/awheelValue", "kind\tamount\n6\t20\n", ": the wheel has 10 slots, the table has 1 record lines"},
    // Values outside what the game can play.
    BrokenTable{"LevelData", "h\n" + levelLineWith(17, "1e30"),
                " line 2, column 18 (BaseSpeed): 1e+30 is outside 0 to 2 samples per step"},
    BrokenTable{"LevelData", "h\n" + levelLineWith(18, "-0.5"),
                " line 2, column 19 (EndSpeed): -0.5 is outside 0 to 2 samples per step"},
    BrokenTable{"LevelData", "h\n" + levelLineWith(20, "3"),
                " line 2, column 21 (starPushSpeed): 3 is outside 0 to 2 samples per step"},
    BrokenTable{"LevelData", "h\n" + levelLineWith(8, "-5"), " line 2, column 9 (ballNum): -5 is below 0"},
    BrokenTable{"LevelData", "h\n" + levelLineWith(19, "-1"), " line 2, column 20 (StartBalls): -1 is below 0"},
    BrokenTable{"LevelData", "h\n" + levelLineWith(22, "7"), " line 2, column 23 (gameMode): level kind 7 is none of 0 to 3"},
    BrokenTable{"LevelData", "h\n" + levelLineWith(1, "0,9-1"),
                " line 2, column 2 (levelColorList1-levelColorList2): colour 9 is none of 0 to 6"},
    BrokenTable{"EndlessLevelData", "h\n" + levelLineWith(1, "0,1-2,8"),
                " line 2, column 2 (levelColorList1-levelColorList2): colour 8 is none of 0 to 6"},
    BrokenTable{"level0", "h\n" + levelLineWith(17, "100"), " line 2, column 18 (BaseSpeed): 100 is outside 0 to 2 samples per step"},
    BrokenTable{"EndlessLevelDiffData", "h\n0,1-2\t5\t20\t35\t25\t10\t5\t0\t1000\t1e30\n",
                " line 2, column 10 (baseSpeed): 1e+30 is outside 0 to 2 samples per step"},
    BrokenTable{"EndlessLevelDiffData", "h\n0,7-2\t5\t20\t35\t25\t10\t5\t0\t1000\t0.1\n",
                " line 2, column 1 (levelColorList1-levelColorList2): colour 7 is none of 0 to 6"},
    BrokenTable{"LevelData", "header only\n", ": has no record line after the header"},
    BrokenTable{"EndlessLevelData", "header only\n", ": has no record line after the header"},
    BrokenTable{"EndlessLevelDiffData", "header only\n", ": has no record line after the header"}));

TEST_F(GameDataFixture, AMissingTableIsAnAssetErrorNamingItsPath) {
    auto data = load();
    // The reload below goes through loadGameData() because load() would write the removed file
    // again.
    std::filesystem::remove(tmp_.path() / "Datas" / "BuffData.txt");
    try {
        data->loadGameData();
        FAIL() << "the table is missing";
    } catch (const eng::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("BuffData.txt"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace game

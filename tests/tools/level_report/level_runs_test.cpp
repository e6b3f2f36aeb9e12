// The report's plan: level lists as typed on the command line, and the runs they make
// from the shipped tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/assets/asset_root.h"
#include "game/data/game_data.h"
#include "tools/level_report/level_runs.h"

namespace tools {
namespace {

struct ListCase {
    const char* text;
    std::vector<int> numbers;
};

// The expected vectors compare element by element, so order counts: "40,1-3" must give 40 before
// 1, 2 and 3, without sorting. The word "none" is accepted and gives an empty list.
TEST(LevelList, ReadsNumbersAndRangesInTheirOrder) {
    const ListCase cases[] = {
        {"1-5", {1, 2, 3, 4, 5}}, {"10,20,30", {10, 20, 30}}, {"40,1-3", {40, 1, 2, 3}},
        {"7", {7}},               {"none", {}},                {"280", {280}},
    };
    // The second argument is the highest number allowed, and it is inclusive: "280" passes here,
    // while "270-281" is refused in the next test.
    for (const ListCase& c : cases) EXPECT_EQ(parseNumberList(c.text, 280, "--levels"), c.numbers) << c.text;
}

struct BadListCase {
    const char* text;
    const char* message;
};

// A range is quoted whole even when one end is at fault, as with '270-281', while a duplicate is
// named by its number: in "1-3,2" the range has already supplied 2. Blanks are not trimmed, so '3
// ' is refused.
TEST(LevelList, NamesTheOptionAndTheBadEntry) {
    const BadListCase cases[] = {
        {"", "--levels: '' is not a number"},
        {"1,,3", "--levels: '' is not a number"},
        {"1-", "--levels: '1-' is not a number"},
        {"a-3", "--levels: 'a-3' is not a number"},
        {"0", "--levels: '0' is outside 1 to 280"},
        {"270-281", "--levels: '270-281' is outside 1 to 280"},
        {"9-3", "--levels: the range '9-3' runs backwards"},
        {"1-3,2", "--levels: 2 is listed twice"},
        {"3 ", "--levels: '3 ' is not a number"},
    };
    for (const BadListCase& c : cases) {
        try {
            parseNumberList(c.text, 280, "--levels");
            // This records the failure and carries on, so one wrongly accepted text does not hide
            // the cases after it; FAIL would leave the test here.
            ADD_FAILURE() << "accepted '" << c.text << "'";
        } catch (const PlanError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(LevelKind, FollowsTheLevelsModeAndTracks) {
    struct Case {
        int gameMode;
        bool endless;
        size_t tracks;
        const char* kind;
    };
    // The track count decides between "aim" and "two-track" in mode 0. Mode 2 gives "endless" even
    // with the endless flag unset.
    const Case cases[] = {
        {0, false, 1, "aim"}, {0, false, 2, "two-track"}, {1, false, 1, "slide"},
        {3, false, 1, "boss"}, {2, false, 1, "endless"},  {2, true, 2, "endless"},
    };
    for (const Case& c : cases) {
        game::LevelData record;
        record.gameMode = c.gameMode;
        EXPECT_EQ(levelKind(record, c.endless, c.tracks), c.kind) << c.gameMode << " " << c.tracks;
    }
}

class ShippedPlan : public testing::Test {
protected:
    // Must stay declared before data: members are initialised in declaration order, and data is
    // built from assets.
    eng::AssetRoot assets{std::filesystem::path(MJ_SOURCE_ASSETS)};
    std::unique_ptr<game::GameData> data = std::make_unique<game::GameData>(assets);
};

TEST_F(ShippedPlan, EverySeedOfALevelIsARunOfItsOwnWithTheLevelsMapAndKind) {
    ReportPlan plan;
    plan.levels = {10, 3};
    plan.endless = {2};
    plan.seeds = 2;
    plan.firstSeed = 5;
    const std::vector<LevelRun> runs = planRuns(plan, *data, assets);
    // Three scenes (levels 10 and 3, endless 2) times two seeds make six runs. They are grouped by
    // scene in the plan's order, endless last, with seeds counting up from firstSeed: indices 0
    // and 1 are Level 10 with seeds 5 and 6, and index 4 is the first endless run.
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].scene, "Level 10");
    EXPECT_EQ(runs[0].kind, "boss");
    EXPECT_EQ(runs[0].seed, 5);
    EXPECT_EQ(runs[1].scene, "Level 10");
    EXPECT_EQ(runs[1].seed, 6);
    EXPECT_EQ(runs[2].scene, "Level 3");
    EXPECT_EQ(runs[2].label(), "3");
    EXPECT_EQ(runs[4].scene, "EndlessLevel 2");
    EXPECT_EQ(runs[4].label(), "EndlessLevel 2");
    EXPECT_EQ(runs[4].kind, "endless");
    // Scene numbers start at 1 and table rows at 0, so EndlessLevel 2 takes its map from row 1.
    EXPECT_EQ(runs[4].map, "map_" + std::to_string(data->levelEndlessData[1].levelMiniMapID));
    for (const LevelRun& run : runs) {
        EXPECT_TRUE(std::filesystem::exists(assets.file("levels/" + run.map, ".json"))) << run.scene << " " << run.map;
    }
}

TEST_F(ShippedPlan, ALevelBeyondTheTableIsNamed) {
    ReportPlan plan;
    // One more than the row count is the first number past the end. The message below expects 9,
    // so the test holds only while the table has eight rows; adding a row means changing that text
    // too.
    plan.endless = {static_cast<int>(data->levelEndlessData.size()) + 1};
    try {
        planRuns(plan, *data, assets);
        FAIL() << "planned a missing endless scene";
    } catch (const PlanError& e) {
        EXPECT_NE(std::string(e.what()).find("--endless: there is no endless scene 9"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace tools

// The level tables against the maps: each record's mini-map number names a map that exists
// and whose declared kind fits the level, or start-up stops naming the table line and file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/asset_root.h"
#include "game/chain/map_error.h"
#include "game/chain/track_map_file.h"
#include "game/data/game_data.h"
#include "game/scenes/level_maps.h"
#include "tests/common/temp_folder.h"
#include "tools/shipped_tables.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// A level record with just the three fields the map check is tested on; the others keep their
// defaults. record(35, 5, 1) is level 35 on map_5 with gameMode 1.
LevelData record(int id, int map, int gameMode) {
    LevelData level;
    level.levelId = id;
    level.levelMiniMapID = map;
    level.gameMode = gameMode;
    return level;
}

TEST(LevelMapsTest, EachLevelKindTakesItsMapKinds) {
    // Modes 0 and 2 take aim and twin maps, mode 1 only slide maps, and mode 3 the boss arena.
    const struct {
        int gameMode;
        MapKind kind;
        bool fits;
    } cases[] = {
        {0, MapKind::Aim, true},    {0, MapKind::Twin, true},   {0, MapKind::Slide, false}, {0, MapKind::Boss, false},
        {1, MapKind::Slide, true},  {1, MapKind::Aim, false},   {1, MapKind::Twin, false},  {1, MapKind::Boss, false},
        {2, MapKind::Aim, true},    {2, MapKind::Twin, true},   {2, MapKind::Slide, false}, {3, MapKind::Boss, true},
        {3, MapKind::Slide, false}, {3, MapKind::Aim, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.gameMode) + " on " + std::string(TrackMapFile::kindName(c.kind)));
        EXPECT_EQ(LevelMaps::fits(c.kind, c.gameMode), c.fits);
        // The two functions have to agree: misfit gives an empty text exactly when fits says yes.
        EXPECT_EQ(LevelMaps::misfit(record(7, 3, c.gameMode), c.kind).empty(), c.fits);
    }
    // One message is compared whole, to pin how level, kind and map are worded.
    EXPECT_EQ(LevelMaps::misfit(record(35, 5, 1), MapKind::Twin),
              "level 35 is a slide level, which needs a slide map, but map_5 is a two-track map");
}

// Runs the table check against a temporary asset folder, so each test decides which maps exist and
// what they declare. The folder belongs to the fixture and is new for each test.
class LevelMapsTableTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(temp.path() / "levels"); }

    // The kind and the number of tracks are set apart from each other so that a test can make them
    // disagree. writeMap(4, "twin", 2) writes {"kind": "twin", "tracks": [{"interval": 0.1},
    // {"interval": 0.1}]}; any count other than 2 gives one track.
    void writeMap(int id, const std::string& kind, int tracks = 1) {
        std::string list = R"({"interval": 0.1})";
        if (tracks == 2) list += R"(, {"interval": 0.1})";
        eng::test::writeBytes(temp.path() / "levels" / ("map_" + std::to_string(id) + ".json"),
                              R"({"kind": ")" + kind + R"(", "tracks": [)" + list + "]}");
    }

    // Turns the check's outcome into text: the message of the MapError, or an empty string when
    // the table passes. The records are handed over directly, and the table's path serves to name
    // it in messages. An exception of another type is not caught and fails the test.
    std::string errorOf(const std::vector<LevelData>& records) {
        try {
            LevelMaps::checkTable(records, "Datas/LevelData.txt", eng::AssetRoot(temp.path()));
        } catch (const MapError& e) {
            return e.what();
        }
        return {};
    }

    eng::test::TempFolder temp;
};

TEST_F(LevelMapsTableTest, ATableWhoseMapsExistAndFitPasses) {
    writeMap(1, "aim");
    writeMap(2, "slide");
    writeMap(3, "boss");
    writeMap(4, "twin", 2);
    // Level and map numbers differ on purpose, as in level 3 on map_4, so mixing up the two fields
    // would show. Level 5 plays map_1 again, in mode 2: levels may share a map.
    EXPECT_EQ(errorOf({record(1, 1, 0), record(2, 2, 1), record(3, 4, 0), record(4, 3, 3), record(5, 1, 2)}), "");
}

TEST_F(LevelMapsTableTest, AMissingOrUnfitMapNamesTheTableLineAndTheFile) {
    writeMap(1, "aim");
    writeMap(2, "slide");
    writeMap(4, "twin");     // one track: not two
    writeMap(5, "corridor"); // no such kind
    // Written by hand because writeMap always puts in a kind.
    eng::test::writeBytes(temp.path() / "levels" / "map_6.json", R"({"tracks": []})");
    const std::string map2 = (temp.path() / "levels" / "map_2.json").string();
    const struct {
        const char* what;
        LevelData broken;
        std::vector<std::string> said;
    } cases[] = {
        {"a map that does not exist", record(3, 9, 0), {"line 4: level 3 plays map_9", "map_9.json", "cannot be read"}},
        {"a slide map for an aiming level", record(3, 2, 0), {"line 4: level 3 is an aiming level", "map_2 is a slide map", map2}},
        {"an aiming map for a boss", record(3, 1, 3), {"line 4: level 3 is a boss level", "needs a boss arena"}},
        {"a twin map of one track", record(3, 4, 0), {"line 4: level 3 plays map_4", "has 2 tracks, this one 1"}},
        {"a kind no map has", record(3, 5, 0), {"map_5.json: kind \"corridor\" is none of aim, slide, boss, twin"}},
        {"no kind at all", record(3, 6, 0), {"map_6.json: has no \"kind\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = errorOf({record(1, 1, 0), record(2, 2, 1), c.broken, record(4, 9, 0)});
        // A search limited to position 0 finds the text only at the very start, so the message
        // must open with the table and the line.
        EXPECT_EQ(message.rfind("Datas/LevelData.txt: line 4: ", 0), 0u) << message;
        // Only the telling parts are looked for, which leaves the rest of the wording free to
        // change.
        for (const std::string& part : c.said) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

// The shipped tables pass the start-up check, and the generator's lists of maps by kind
// are the kinds the map files declare.
TEST(LevelMapsShippedTest, TheShippedTablesPlayMapsThatExistAndFit) {
    EXPECT_NO_THROW(LevelMaps::checkShippedTables());
    const struct {
        MapKind kind;
        std::vector<int> maps;
    } lists[] = {
        {MapKind::Aim, {tools::tables::kAimMaps.begin(), tools::tables::kAimMaps.end()}},
        {MapKind::Slide, {tools::tables::kSlideMaps.begin(), tools::tables::kSlideMaps.end()}},
        {MapKind::Twin, {tools::tables::kTwinMaps.begin(), tools::tables::kTwinMaps.end()}},
        {MapKind::Boss, {tools::tables::kBossMaps.begin(), tools::tables::kBossMaps.end()}},
    };
    for (const auto& list : lists) {
        for (int map : list.maps) {
            SCOPED_TRACE(map);
            // The kind is read from the map file itself, so a map moved to another list, or a file
            // given another kind, fails here under its map number.
            EXPECT_EQ(TrackMapFile::loadKind(eng::AssetRoot::global(), "map_" + std::to_string(map)), list.kind);
        }
    }
}

// Slide levels play slide maps, bosses boss arenas, two-chain levels two-track maps, and
// every chapter plays a spread of its kind's maps, longer and more winding ones later.
TEST(LevelMapsShippedTest, TheTableGivesEachChapterItsOwnSpreadOfMaps) {
    const std::vector<LevelData>& levels = GameData::instance().levelData;
    // The loops below index the table by chapter and place, so a table of the wrong size must end
    // the test before they read past its end.
    ASSERT_EQ(levels.size(), size_t(tools::tables::kLevels));
    for (int chapter = 0; chapter < tools::tables::kChapters; ++chapter) {
        std::vector<int> seen;
        for (int i = 0; i < tools::tables::kLevelsPerChapter; ++i) {
            // Chapters lie one after another in the table: counting from 0, chapter 2 starts at
            // index 2 * kLevelsPerChapter.
            const LevelData& level = levels[size_t(chapter * tools::tables::kLevelsPerChapter + i)];
            // Keeps each map number once, so the size of the list is the number of different maps
            // in the chapter.
            if (std::find(seen.begin(), seen.end(), level.levelMiniMapID) == seen.end()) seen.push_back(level.levelMiniMapID);
        }
        EXPECT_GE(seen.size(), 12u) << "chapter " << chapter + 1 << " repeats its tracks";
    }
    // The last chapter's long chains get the long aiming tracks, the first chapter's the short ones.
    const auto lengthOf = [](int map) {
        float length = 0.f;
        const TrackMap m = TrackMapFile::load("map_" + std::to_string(map));
        for (const TrackMapTrack& t : m.tracks) length += float(t.samples.size()) * t.interval;
        return length;
    };
    // Averages over levels, not over maps, so a map played twice counts twice. A chapter without a
    // matching level would give 0 / 0, which is not a number, and the comparison below would then
    // fail.
    const auto meanAimLength = [&](int chapter) {
        float sum = 0.f;
        int count = 0;
        for (int i = 0; i < tools::tables::kLevelsPerChapter; ++i) {
            const LevelData& level = levels[size_t(chapter * tools::tables::kLevelsPerChapter + i)];
            // Mode 0 also plays twin maps; these are left out because lengthOf adds up both of
            // their tracks and would inflate the mean.
            if (level.gameMode != 0 || TrackMapFile::loadKind(eng::AssetRoot::global(), "map_" + std::to_string(level.levelMiniMapID)) != MapKind::Aim) continue;
            sum += lengthOf(level.levelMiniMapID);
            ++count;
        }
        return sum / float(count);
    };
    // The margin asks for a clear difference: means of 40 and 50 would not be enough, 40 and 56
    // would.
    EXPECT_GT(meanAimLength(tools::tables::kChapters - 1), meanAimLength(0) + 15.f);
}

} // namespace
} // namespace game

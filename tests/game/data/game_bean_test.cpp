/*
 * Checks how GameBean's static player state is loaded from a store, defended against damaged
 * values and written back. A test usually prepares store_, calls start() to load, and then
 * compares the statics with the stored values; a second start() shows what survives a restart.
 * Because start() overwrites the statics, tests change them after it and save them before the next
 * one. Damaged values are followed through their whole path: the default in memory, the original
 * left in place, a copy under the key with "_damaged" added, and the replacement by a later save.
 * Tables of cases drive the damage and save tests.
 */
#include "game/data/game_bean.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <climits>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/store/sqlite_store.h"
#include "tests/common/temp_folder.h"
#include "tests/game/data/data_test_support.h"

namespace game {
namespace {

using test::indexedKeys;
using test::keys;

class GameBeanTest : public test::PlayerStateFixture {};

TEST_F(GameBeanTest, FirstStartOnAnEmptyStoreTakesEveryDefault) {
    // Set before start(), because the first start picks the interface language from it.
    systemLanguage_ = "de-DE";
    start();
    const GameData& data = GameData::instance();
    EXPECT_EQ(GameBean::playerGolds, 800);
    EXPECT_EQ(GameBean::isSoundOn, 1);
    EXPECT_EQ(GameBean::isMusicOn, 1);
    EXPECT_EQ(GameBean::aimGuide, 1);
    EXPECT_EQ(GameBean::rate_playLevelCount, -1);
    EXPECT_EQ(GameBean::skin_state_p, (std::array<int, 3>{2, 0, 0}));
    EXPECT_EQ(GameBean::skin_state_d, (std::array<int, 3>{2, 0, 0}));
    ASSERT_EQ(GameBean::levelBeanList.size(), data.levelData.size());
    for (size_t i = 0; i < data.levelData.size(); ++i) {
        // An unplayed level has its id from the level table, no stars and no key taken.
        EXPECT_EQ(GameBean::levelBeanList[i], (LevelBean{data.levelData[i].levelId, 0, false}));
    }
    EXPECT_EQ(GameBean::endlessStarCollect, std::vector<int>(data.levelEndlessData.size(), 0));
    EXPECT_EQ(GameBean::endlessEnterTicket, 5);
    EXPECT_EQ(GameBean::endlessGetEnterTicket, 10);
    EXPECT_EQ(GameBean::isVip, 0);
    EXPECT_EQ(GameBean::playerProp, (std::array<int, 6>{}));
    EXPECT_EQ(GameBean::showXinshouLibaoState, -1);
    EXPECT_EQ(GameBean::skillLv, (std::array<int, 3>{}));

    // The value 1 means that the first start is over, which is why getIsFristInGame() below
    // answers false.
    EXPECT_EQ(GameBean::isFristInGame, 1);
    EXPECT_EQ(GameBean::gameLanguage, static_cast<int>(Language::german));
    EXPECT_EQ(store_.getInt("isFristInGame"), 1);
    EXPECT_EQ(store_.getInt("gameLanguage", -1), static_cast<int>(Language::german));
    EXPECT_EQ(store_.getString("logOutTime"), clock_.now().toTickText());
    // Compares the raw text, so the order of the members is fixed along with their values.
    EXPECT_TRUE(store_.text("levelBean").starts_with("[{\"levelId\":1,\"levelStar\":0,\"isGetKey\":false},{\"levelId\":2,"))
        << store_.text("levelBean").substr(0, 80);
    EXPECT_TRUE(errors_.empty());
    EXPECT_FALSE(GameBean::getIsFristInGame());
}

// The first choice is stored and wins over the system's language from then on. The clock also
// moves a day, so a day change does not choose again either.
TEST_F(GameBeanTest, LaterStartKeepsTheLanguageChosenAtTheFirst) {
    systemLanguage_ = "fr-FR";
    start();
    systemLanguage_ = "tr-TR";
    clock_.advanceDays(1);
    start();
    EXPECT_EQ(GameBean::gameLanguage, static_cast<int>(Language::french));
}

TEST(GameBeanLanguage, SystemLanguageChoosesTheInterfaceLanguage) {
    // For Chinese the region matters: "zh-TW" and "zh_HK" give zhtw, plain "zh" and "zh-CN" give
    // chinese. Elsewhere the region is ignored, and both '-' and '_' separate it. A language
    // without its own entry, such as Italian, falls back to English.
    const std::pair<const char*, Language> cases[] = {
        {"zh-CN", Language::chinese}, {"zh", Language::chinese},        {"zh-TW", Language::zhtw},
        {"zh_HK", Language::zhtw},    {"fr", Language::french},         {"fr-CA", Language::french},
        {"de-AT", Language::german},  {"es-MX", Language::spanish},     {"tr-TR", Language::turkish},
        {"pt-BR", Language::portuguese}, {"it-IT", Language::english}, {"en-GB", Language::english},
        {"", Language::english},
    };
    for (auto [tag, language] : cases) EXPECT_EQ(GameBean::languageForSystemTag(tag), language) << tag;
}

// Builds a levelBean text as the game stores it; ordered_json keeps the members in the order they
// are added. Stars run 0, 1, 2, 3, 0 and so on, so the entry at index 3 has three stars, and the
// first entry alone has its key taken. `withScores` adds a member that the game no longer keeps.
std::string storedLevels(int count, bool withScores = false) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i) {
        nlohmann::ordered_json entry;
        entry["levelId"] = i + 1;
        entry["levelStar"] = i % 4;
        entry["isGetKey"] = i == 0;
        if (withScores) entry["scores"] = 1234;
        list.push_back(entry);
    }
    return list.dump();
}

TEST_F(GameBeanTest, StoredResultsShorterThanTheTableAreCompletedAndLoseTheirScores) {
    // Renumbers the rows 1 to 12, so that the ids of the two levels added to the ten stored ones
    // are known.
    prepareData_ = [](GameData& data) { data.levelData.resize(12); for (int i = 0; i < 12; ++i) data.levelData[static_cast<size_t>(i)].levelId = i + 1; };
    store_.setString("levelBean", storedLevels(10, true));
    start();
    ASSERT_EQ(GameBean::levelBeanList.size(), 12u);
    EXPECT_EQ(GameBean::levelBeanList[0], (LevelBean{1, 0, true}));
    EXPECT_EQ(GameBean::levelBeanList[3], (LevelBean{4, 3, false}));
    EXPECT_EQ(GameBean::levelBeanList[10], (LevelBean{11, 0, false}));
    EXPECT_EQ(GameBean::levelBeanList[11], (LevelBean{12, 0, false}));
    // Loading writes the completed list back, so the scores are gone from the store without a
    // separate save.
    EXPECT_EQ(store_.text("levelBean").find("scores"), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(store_.text("levelBean")).size(), 12u);
}

TEST_F(GameBeanTest, StoredResultsLongerThanTheTableKeepTheirExtraEntries) {
    prepareData_ = [](GameData& data) { data.levelData.resize(3); };
    store_.setString("levelBean", storedLevels(5));
    start();
    // The list is not cut to the table's three rows. It may therefore be longer than levelData,
    // and an index into one is not necessarily valid in the other.
    EXPECT_EQ(GameBean::levelBeanList.size(), 5u);
}

TEST_F(GameBeanTest, OpenAllLevelsSwitchGivesEveryLevelOneStar) {
    // Must be in place before start(), since the stars are given while loading.
    links().isOpenAllLevel = [] { return true; };
    start();
    for (const LevelBean& bean : GameBean::levelBeanList) EXPECT_EQ(bean.levelStar, 1);
}

// A damaged stored text is reported, the game plays on with the default, and the text
// stays in the store (and is copied aside) until a save made after loading.
struct DamagedCase {
    const char* key;
    const char* text;
};

class GameBeanDamaged : public GameBeanTest, public testing::WithParamInterface<DamagedCase> {};

// Walks one damaged text through its life. Loading reports it, copies it aside and leaves the
// original, even though loading also saves; after that an ordinary save may replace it, but not
// the copy.
TEST_P(GameBeanDamaged, IsReportedKeptAndReplacedOnlyByTheNextSave) {
    const DamagedCase& c = GetParam();
    store_.setInt("isFristInGame", 1);
    store_.setString(c.key, c.text);
    start();
    EXPECT_TRUE(loggedErrorContaining(std::string("\"") + c.key + "\" is damaged")) << c.key;
    EXPECT_EQ(store_.text(c.key), c.text);
    EXPECT_EQ(store_.text(std::string(c.key) + "_damaged"), c.text);

    // Together these saves cover the keys of the cases below. A case with a new key needs the save
    // that writes this key, or the text would still be there afterwards.
    GameBean::saveLevelData();
    GameBean::save3Day();
    GameBean::saveAdValuesData();
    GameBean::saveAwheelData();
    GameBean::saveSignData();
    GameBean::saveFreeBoxData();
    GameBean::saveLoginGameTime();
    GameBean::saveXinshouLibao();
    EXPECT_NE(store_.text(c.key), c.text);
    EXPECT_EQ(store_.text(std::string(c.key) + "_damaged"), c.text);
}

// The level texts fail as a whole or in one entry: cut off, an object instead of a list, stars as
// text, stars out of range, a missing member. A time has to be plain decimal digits that fit 64
// bits, so a minus sign, a blank in the middle, hexadecimal, an exponent and
// 99999999999999999999999 are refused.
INSTANTIATE_TEST_SUITE_P(Cases, GameBeanDamaged, testing::Values(
    DamagedCase{"levelBean", "[{\"levelId\":1,"},
    DamagedCase{"levelBean", "{\"levelId\":1}"},
    DamagedCase{"levelBean", "[{\"levelId\":1,\"levelStar\":\"3\",\"isGetKey\":false}]"},
    DamagedCase{"levelBean", "[{\"levelId\":1,\"levelStar\":9,\"isGetKey\":false}]"},
    DamagedCase{"levelBean", "[{\"levelId\":1,\"levelStar\":1}]"},
    DamagedCase{"time_ad", "yesterday"},
    DamagedCase{"login3Day", "-5"},
    DamagedCase{"awheelTime", "12 34"},
    DamagedCase{"adsCdTime", "99999999999999999999999"},
    DamagedCase{"signTime", ""},
    DamagedCase{"dt_FreeBoxCd", "0x10"},
    DamagedCase{"loginGameTime", "1e9"},
    DamagedCase{"xinshouLibaoTime", "abc"}));

TEST_F(GameBeanTest, DamagedLevelResultsPlayOnAsUnplayedLevels) {
    store_.setString("levelBean", "not json");
    start();
    ASSERT_EQ(GameBean::levelBeanList.size(), GameData::instance().levelData.size());
    // With no level won, the progress is 0 and the player begins at the first level.
    EXPECT_EQ(GameBean::getLevelProgrees(), 0);
}

// One damaged entry of the stored level results costs that entry only.
struct DamagedEntryCase {
    const char* what;
    // Takes the place of the third stored entry, the one for level 3.
    nlohmann::ordered_json entry;
};

void PrintTo(const DamagedEntryCase& c, std::ostream* os) { *os << c.what; }

class GameBeanDamagedLevelEntry : public GameBeanTest, public testing::WithParamInterface<DamagedEntryCase> {};

TEST_P(GameBeanDamagedLevelEntry, ComesBackUnplayedAndTheOthersAreKept) {
    // The table has six levels and the store five, so one start must both repair an entry and add
    // a missing one.
    prepareData_ = [](GameData& data) {
        data.levelData.resize(6);
        for (int i = 0; i < 6; ++i) data.levelData[static_cast<size_t>(i)].levelId = i + 1;
    };
    nlohmann::ordered_json list = nlohmann::ordered_json::parse(storedLevels(5));
    list[2] = GetParam().entry;
    const std::string text = list.dump();
    store_.setInt("isFristInGame", 1);
    store_.setString("levelBean", text);
    start();
    ASSERT_EQ(GameBean::levelBeanList.size(), 6u);
    EXPECT_EQ(GameBean::levelBeanList[0], (LevelBean{1, 0, true}));
    EXPECT_EQ(GameBean::levelBeanList[1], (LevelBean{2, 1, false}));
    // The id 3 comes from the level's place in the table, since a damaged entry may carry no
    // usable id.
    EXPECT_EQ(GameBean::levelBeanList[2], (LevelBean{3, 0, false}));
    EXPECT_EQ(GameBean::levelBeanList[3], (LevelBean{4, 3, false}));
    EXPECT_EQ(GameBean::levelBeanList[4], (LevelBean{5, 0, false}));
    EXPECT_EQ(GameBean::levelBeanList[5], (LevelBean{6, 0, false}));
    EXPECT_TRUE(loggedErrorContaining("entry 2 ")) << GetParam().what;
    EXPECT_EQ(GameBean::damagedKeys, std::vector<std::string>{"levelBean"});
    // The copy holds the entire stored text, not just the broken entry.
    EXPECT_EQ(store_.text("levelBean_damaged"), text);

    GameBean::saveLevelData();
    EXPECT_EQ(store_.text("levelBean_damaged"), text);
    const nlohmann::json saved = nlohmann::json::parse(store_.text("levelBean"));
    // The save writes the repaired list: the good results are unchanged and the sixth level is now
    // included.
    ASSERT_EQ(saved.size(), 6u);
    EXPECT_EQ(saved[3]["levelStar"], 3);
    EXPECT_EQ(saved[0]["isGetKey"], true);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameBeanDamagedLevelEntry, testing::Values(
    DamagedEntryCase{"not an object", nlohmann::ordered_json::array({1, 2})},
    DamagedEntryCase{"stars as text", {{"levelId", 3}, {"levelStar", "3"}, {"isGetKey", false}}},
    DamagedEntryCase{"nine stars", {{"levelId", 3}, {"levelStar", 9}, {"isGetKey", false}}},
    DamagedEntryCase{"no key member", {{"levelId", 3}, {"levelStar", 2}}},
    DamagedEntryCase{"id as a fraction", {{"levelId", 3.5}, {"levelStar", 2}, {"isGetKey", false}}}),
    [](const testing::TestParamInfo<DamagedEntryCase>& param) { return "case" + std::to_string(param.index); });

TEST_F(GameBeanTest, ManyDamagedLevelEntriesAreNamedBriefly) {
    nlohmann::ordered_json list = nlohmann::ordered_json::parse(storedLevels(10));
    // Breaks entries 0, 2, 4, 6 and 8. The message names the first three and counts the remaining
    // two, so a badly damaged list does not flood the log.
    for (size_t i = 0; i < 10; i += 2) list[i] = "broken";
    store_.setString("levelBean", list.dump());
    start();
    EXPECT_TRUE(loggedErrorContaining("entry 0 is not an object; entry 2 is not an object; entry 4 is not an object; "
                                      "2 more damaged entries"));
    EXPECT_EQ(GameBean::levelBeanList[1], (LevelBean{2, 1, false}));
    EXPECT_EQ(GameBean::levelBeanList[3], (LevelBean{4, 3, false}));
}

TEST_F(GameBeanTest, DamagedAdDayTimeCountsAsNeverAndRefillsTheDay) {
    store_.setString("time_ad", "bad");
    store_.setInt("endlessEnterTicket", 1);
    start();
    // A day time that cannot be read counts as no earlier day, so the pass for a new day runs and
    // refills the 1 ticket left to 5.
    EXPECT_EQ(GameBean::endlessEnterTicket, 5);
    EXPECT_EQ(store_.text("time_ad"), "bad"); // loading's own save left it alone
}

TEST_F(GameBeanTest, IndexValuesOutsideTheirRangeFallBackToTheirDefault) {
    store_.setInt("skill_select_index", 7);
    store_.setInt("skillLv1", 99);
    store_.setInt("gameLanguage", 12);
    // Without this the start would count as the first and choose the language from the system,
    // hiding the fallback to 0.
    store_.setInt("isFristInGame", 1);
    start();
    EXPECT_EQ(GameBean::skill_select_index, 0);
    EXPECT_EQ(GameBean::skillLv[1], 0);
    EXPECT_EQ(GameBean::gameLanguage, 0);
    EXPECT_TRUE(loggedErrorContaining("\"skillLv1\" is damaged"));
    // Only memory takes the default; the stored 7 stays until something saves the skill data.
    EXPECT_EQ(store_.getInt("skill_select_index"), 7);
}

// A value of the wrong kind, or a count outside its range, is damage like a broken text:
// reported, recorded for the player, kept aside, and only the game's memory takes the
// default; a save after loading replaces the value but never the copy kept aside.
struct WrongValueCase {
    const char* what;
    const char* key;
    // Holds the value together with its kind, so a number and a text that look alike remain
    // different.
    test::RecordingStore::Stored stored;
    // The copy is kept as text whatever the kind was: the fraction 12.5 becomes "12.5".
    const char* keptText;
    // A function, not a value, because the statics can be compared only once start() has loaded
    // them.
    std::function<bool()> defaultInMemory;
};

void PrintTo(const WrongValueCase& c, std::ostream* os) { *os << c.what; }

class GameBeanWrongValue : public GameBeanTest, public testing::WithParamInterface<WrongValueCase> {};

TEST_P(GameBeanWrongValue, IsDamageKeptAsideNotAbsence) {
    const WrongValueCase& c = GetParam();
    store_.setInt("isFristInGame", 1);
    // Goes past the typed setters into the map, so a key can be given a value of a kind the game
    // would not write there.
    store_.values[c.key] = c.stored;
    start();
    EXPECT_TRUE(loggedErrorContaining(std::string("\"") + c.key + "\" is damaged"));
    EXPECT_TRUE(c.defaultInMemory());
    EXPECT_NE(std::find(GameBean::damagedKeys.begin(), GameBean::damagedKeys.end(), c.key), GameBean::damagedKeys.end());
    const std::string aside = std::string(c.key) + "_damaged";
    EXPECT_EQ(store_.text(aside), c.keptText);
    EXPECT_EQ(store_.values.at(c.key), c.stored); // loading's own saves left it alone

    // These saves cover the keys of both tables below; a case with another key needs its save
    // added here.
    GameBean::saveGameData();
    GameBean::saveEndlessData();
    GameBean::saveSignData();
    GameBean::saveAdValuesData();
    GameBean::saveAimGuide();
    EXPECT_EQ(store_.text(aside), c.keptText);
    start(); // the saved default reads well, and the copy stays
    // The list describes the latest start alone, so a clean load empties it while the copy in the
    // store remains.
    EXPECT_EQ(GameBean::damagedKeys, std::vector<std::string>{});
    EXPECT_EQ(store_.text(aside), c.keptText);
}

using Stored = test::RecordingStore::Stored;

// The kind must match exactly, with no conversion: gold stored as the text "1500" is damage
// although it reads as a number, and so is a whole 3 under useGems, which is a float. An infinite
// float has the right kind but is refused too.
INSTANTIATE_TEST_SUITE_P(WrongKind, GameBeanWrongValue, testing::Values(
    WrongValueCase{"gold as text", "playerGolds", Stored{std::string("1500")}, "1500", [] { return GameBean::playerGolds == 800; }},
    WrongValueCase{"gold as a fraction", "playerGolds", Stored{12.5f}, "12.5", [] { return GameBean::playerGolds == 800; }},
    WrongValueCase{"keys as text", "playerKeyNum", Stored{std::string("x")}, "x", [] { return GameBean::playerKeyNum == 0; }},
    WrongValueCase{"a prop as text", "playerProp3", Stored{std::string("2")}, "2", [] { return GameBean::playerProp[3] == 0; }},
    WrongValueCase{"spent total not finite", "useGems", Stored{std::numeric_limits<float>::infinity()}, "inf",
                   [] { return GameBean::totalPrice == 0.f; }},
    WrongValueCase{"spent total as a whole number", "useGems", Stored{3}, "3", [] { return GameBean::totalPrice == 0.f; }},
    WrongValueCase{"level results as a number", "levelBean", Stored{5}, "5", [] { return GameBean::getLevelProgrees() == 0; }},
    WrongValueCase{"a time as a number", "signTime", Stored{7}, "7", [] { return GameBean::signTime == eng::DateTime{}; }}),
    [](const testing::TestParamInfo<WrongValueCase>& param) { return "case" + std::to_string(param.index); });

// Here the kind is right and the number is not. The limits are tight: 100000 keys is one above the
// top of 99999, sign-in day 16 is one past 15, and the aim guide accepts 0 or 1. Each value falls
// back to its own default, such as 800 gold or 5 tickets, and is not moved to the nearest limit.
INSTANTIATE_TEST_SUITE_P(OutOfRange, GameBeanWrongValue, testing::Values(
    WrongValueCase{"negative gold", "playerGolds", Stored{-5}, "-5", [] { return GameBean::playerGolds == 800; }},
    WrongValueCase{"absurd gold", "playerGolds", Stored{2000000000}, "2000000000", [] { return GameBean::playerGolds == 800; }},
    WrongValueCase{"negative gems", "playerGems", Stored{-1}, "-1", [] { return GameBean::playerGems == 0; }},
    WrongValueCase{"negative keys", "playerKeyNum", Stored{-1}, "-1", [] { return GameBean::playerKeyNum == 0; }},
    WrongValueCase{"absurd keys", "playerKeyNum", Stored{100000}, "100000", [] { return GameBean::playerKeyNum == 0; }},
    WrongValueCase{"negative prop", "playerProp0", Stored{-3}, "-3", [] { return GameBean::playerProp[0] == 0; }},
    WrongValueCase{"absurd tickets", "endlessEnterTicket", Stored{INT_MAX}, "2147483647",
                   [] { return GameBean::endlessEnterTicket == 5; }},
    WrongValueCase{"sign-in day past the table", "signDay", Stored{16}, "16", [] { return GameBean::signDay == 0; }},
    WrongValueCase{"negative sign-in day", "signDay", Stored{-1}, "-1", [] { return GameBean::signDay == 0; }},
    WrongValueCase{"aim guide switch past 1", "aimGuide", Stored{2}, "2", [] { return GameBean::aimGuide == 1; }}),
    [](const testing::TestParamInfo<WrongValueCase>& param) { return "case" + std::to_string(param.index); });

// The oldest copy wins, so repeated damage cannot overwrite the first text kept aside. The second
// text is not copied, and the log says so.
TEST_F(GameBeanTest, AnEarlierKeptCopyOfADamagedValueIsNeverReplaced) {
    store_.setInt("isFristInGame", 1);
    store_.setString("playerGolds_damaged", "first damage");
    store_.setString("playerGolds", "second damage");
    start();
    EXPECT_EQ(store_.text("playerGolds_damaged"), "first damage");
    EXPECT_TRUE(loggedErrorContaining("an earlier copy stays"));
}

// Values another program wrote into the file store, which no typed read accepts.
TEST_F(GameBeanTest, ValuesOfNoReadableKindInTheFileStoreAreKeptAside) {
    eng::test::TempFolder folder;
    const auto file = folder / "player.db";
    { eng::SqliteStore created(file); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Plain SQL writes what the store's own setters would not: a number too large for an int, a
    // binary value and a NULL. The store was opened and closed once before this, so that the table
    // exists.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO kv VALUES ('isFristInGame', 1, 1), ('playerGolds', 1, 99999999999),"
                           "('levelBean', 3, x'5b7b'), ('playerKeyNum', 1, NULL)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    eng::SqliteStore sqlite(file);
    engine_.setStore(&sqlite);
    start();
    EXPECT_EQ(GameBean::playerGolds, 800);
    EXPECT_EQ(GameBean::playerKeyNum, 0);
    // The keys are listed in the order in which they are loaded, which differs from the order of
    // the rows inserted above.
    EXPECT_EQ(GameBean::damagedKeys, (std::vector<std::string>{"playerGolds", "playerKeyNum", "levelBean"}));
    EXPECT_EQ(sqlite.getString("playerGolds_damaged"), "99999999999");
    // A binary value is kept aside as its bytes in hexadecimal, so the two bytes of the blob
    // become four characters.
    EXPECT_EQ(sqlite.getString("levelBean_damaged"), "5b7b");
    EXPECT_EQ(sqlite.getString("playerKeyNum_damaged"), "NULL");
    GameBean::saveGameData();
    EXPECT_EQ(sqlite.getInt("playerGolds"), 800);
    EXPECT_EQ(sqlite.getString("playerGolds_damaged"), "99999999999");
    EXPECT_EQ(sqlite.getString("levelBean_damaged"), "5b7b");
    // The engine must let go of the local store before it is destroyed at the end of this test.
    engine_.setStore(&store_);
}

TEST_F(GameBeanTest, GoldAdditionsStopAtTheEndsOfItsRange) {
    start();
    // Ten below the top plus INT_MAX would overflow an int. The sum has to stop at the range's
    // maximum, and in the other direction INT_MIN takes the gold to 0, not below.
    GameBean::playerGolds = GameBean::kGoldRange.max - 10;
    GameBean::addPlayerGolds(INT_MAX, false);
    EXPECT_EQ(GameBean::playerGolds, GameBean::kGoldRange.max);
    EXPECT_EQ(store_.getInt("playerGolds"), GameBean::kGoldRange.max);
    GameBean::addPlayerGolds(INT_MIN, false);
    EXPECT_EQ(GameBean::playerGolds, 0);
    GameBean::playerGems = 5;
    GameBean::addPlayerGems(INT_MAX, false);
    // Gems share the range of gold.
    EXPECT_EQ(GameBean::playerGems, GameBean::kGoldRange.max);
}

// The sum is held between 0 and 99999: 99998 + 5 gives 99999 instead of 100003, and 2 - 5 gives 0.
// INT_MAX + INT_MAX must not be formed as an int, because signed overflow is undefined.
TEST(GameBeanCounts, AdditionSaturatesInsideTheRange) {
    const struct {
        int count, value, expected;
    } cases[] = {
        {5, 3, 8}, {99'998, 5, 99'999}, {2, -5, 0}, {INT_MAX, INT_MAX, 99'999}, {0, INT_MIN, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameBean::addCount(c.count, c.value, GameBean::kCountRange), c.expected) << c.count << " + " << c.value;
    }
}

// Code that changes a count directly goes round addCount, so saving has to bring it into range as
// well. 100000 keys are stored as 99999 and -1 tickets as 0. Stored unchanged, they would be taken
// for damage at the next start, and the player would drop to the default of 0 keys.
TEST_F(GameBeanTest, ACountRaisedPastItsTopIsSavedAtTheTopAndReadsBackWhole) {
    start();
    GameBean::playerKeyNum = GameBean::kCountRange.max + 1; // as a screen's "+= 1" leaves it
    GameBean::playerProp[2] = GameBean::kCountRange.max + 1;
    GameBean::endlessEnterTicket = -1;
    GameBean::savePlayerData();
    GameBean::saveEndlessData();
    start();
    EXPECT_EQ(GameBean::playerKeyNum, GameBean::kCountRange.max);
    EXPECT_EQ(GameBean::playerProp[2], GameBean::kCountRange.max);
    EXPECT_EQ(GameBean::endlessEnterTicket, 0);
    EXPECT_TRUE(GameBean::damagedKeys.empty());
}

TEST_F(GameBeanTest, LevelProgressCountsLeadingWonLevels) {
    start();
    // Counting stops at the first level without stars. Levels 1 and 2 count, level 3 ends it, and
    // the two stars of level 4 add nothing.
    GameBean::levelBeanList = {{1, 3, false}, {2, 1, false}, {3, 0, false}, {4, 2, false}};
    EXPECT_EQ(GameBean::getLevelProgrees(), 2);
    GameBean::levelBeanList = {{1, 0, false}, {2, 3, false}};
    EXPECT_EQ(GameBean::getLevelProgrees(), 0);
    GameBean::levelBeanList = {{1, 1, false}, {2, 1, false}};
    EXPECT_EQ(GameBean::getLevelProgrees(), 2);
}

TEST_F(GameBeanTest, SkillValueAddsOrTakesTheSelectedSkillsPercentage) {
    start();
    // Row 1 belongs to the skill with index 1, and the skill's level picks the entry: level 2
    // means 20 percent. Of 10 that is 2, so the result is 12 when adding and 8 when taking away.
    // Level 0 means 0 percent and leaves the 10 as it is.
    GameData::instance().yangchengData[1].additionPer = {0.f, 10.f, 20.f};
    GameBean::skill_select_index = 1;
    GameBean::skillLv = {0, 2, 0};
    EXPECT_FLOAT_EQ(GameBean::getSkillValue(10.f, true), 12.f);
    EXPECT_FLOAT_EQ(GameBean::getSkillValue(10.f, false), 8.f);
    GameBean::skillLv = {0, 0, 0};
    EXPECT_FLOAT_EQ(GameBean::getSkillValue(10.f, true), 10.f);
}

TEST_F(GameBeanTest, EndlessStarsAddUpAgainstFivePerScene) {
    start();
    // The sum is 5 + 2 + 1 = 8. The maximum depends on the number of scenes and not on the stars:
    // 8 scenes of 5 make 40.
    GameBean::endlessStarCollect = {5, 2, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(GameBean::getEndlessStar(), 8);
    EXPECT_EQ(GameBean::getEndlessStarMax(), 40);
}

TEST_F(GameBeanTest, SavePlayerDataStoresTheGoldAndKeepsIt) {
    start();
    GameBean::playerGolds = 50;
    GameBean::savePlayerData();
    EXPECT_EQ(store_.getInt("playerGolds"), 50);
    EXPECT_EQ(GameBean::playerGolds, 50);
}

// The flag controls the notice alone. From the default of 800, taking 300 leaves 500 in the store
// with no notice; adding 25 makes 525 and sends one, and the gems send the second.
TEST_F(GameBeanTest, AddingGoldNotifiesOnlyWhenAskedAndAlwaysSaves) {
    start();
    int notified = 0;
    GameBean::updateHUD.subscribe(this, [&] { ++notified; });
    GameBean::addPlayerGolds(-300, false);
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(store_.getInt("playerGolds"), 500);
    GameBean::addPlayerGolds(25, true);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(GameBean::playerGolds, 525);
    GameBean::addPlayerGems(3, true);
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(store_.getInt("playerGems"), 3);
}

struct SaveCase {
    const char* name;
    void (*save)();
    // The full set the save may write; a key too many fails the test just like one too few.
    std::set<std::string> keys;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

// Takes `a` by value, so joining sets does not change a shared one such as kPlayerData.
std::set<std::string> operator+(std::set<std::string> a, const std::set<std::string>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Kept apart because two saves write it: savePlayerData by itself and saveGameData along with its
// own keys.
const std::set<std::string> kPlayerData = keys({"playerLv", "playerExp", "playerGolds", "playerGems", "playerKeyNum",
                                                "useGems", "isVip"}) + indexedKeys("playerProp", 6);

class GameBeanSave : public GameBeanTest, public testing::WithParamInterface<SaveCase> {};

// One commit means that the values of a save reach the store together or not at all. A field added
// to a save must be added to its case here too.
TEST_P(GameBeanSave, WritesExactlyItsKeysInOneTransaction) {
    start();
    store_.clearCommits();
    GetParam().save();
    ASSERT_EQ(store_.commits.size(), 1u);
    EXPECT_EQ(store_.commits[0], GetParam().keys);
}

// Some keys belong to more than one save: levelBean is written by saveLevelData and saveGameData,
// rate_playLevelCount by saveGameData and saveRateData. Changing how such a key is stored affects
// both.
INSTANTIATE_TEST_SUITE_P(Cases, GameBeanSave, testing::Values(
    SaveCase{"savePlayerData", &GameBean::savePlayerData, kPlayerData},
    SaveCase{"saveGameData", &GameBean::saveGameData,
             keys({"rate_playLevelCount", "currentLevelID", "gameLanguage", "levelBean"}) + kPlayerData},
    SaveCase{"saveLevelData", &GameBean::saveLevelData, keys({"levelBean"})},
    SaveCase{"saveSound", &GameBean::saveSound, keys({"isSoundOn", "isMusicOn"})},
    SaveCase{"saveAimGuide", &GameBean::saveAimGuide, keys({"aimGuide"})},
    SaveCase{"saveSkinState", &GameBean::saveSkinState, indexedKeys("skin_state_p", 3) + indexedKeys("skin_state_d", 3)},
    SaveCase{"saveEndlessData", &GameBean::saveEndlessData,
             indexedKeys("endlessStarCollect", 8) + keys({"endlessEnterTicket", "endlessGetEnterTicket"})},
    SaveCase{"saveSkillData", &GameBean::saveSkillData, keys({"skill_select_index"}) + indexedKeys("skillLv", 3)},
    SaveCase{"saveAdValuesData", &GameBean::saveAdValuesData, keys({"adsWatchValues", "time_ad", "adsCdTime", "adsAwheelCdTime"})},
    SaveCase{"saveRateData", &GameBean::saveRateData, keys({"rate_playLevelCount", "isRateGame"})},
    SaveCase{"saveShareStateData", &GameBean::saveShareStateData, keys({"isShare"})},
    SaveCase{"saveAdsState", &GameBean::saveAdsState, keys({"isAdState"})},
    SaveCase{"saveSignData", &GameBean::saveSignData, keys({"signDay", "isSignToDay", "signTime"})},
    SaveCase{"save3Day", &GameBean::save3Day, keys({"login3Day", "login3DayCount"})},
    SaveCase{"saveFreeBoxData", &GameBean::saveFreeBoxData, keys({"dt_FreeBoxCd"})},
    SaveCase{"saveAwheelData", &GameBean::saveAwheelData, keys({"awheelGetAwradsCount", "adsAwheelFreeState", "awheelTime"})},
    SaveCase{"saveXinshouLibao", &GameBean::saveXinshouLibao, keys({"showXinshouLibaoState", "xinshouLibaoTime"})},
    SaveCase{"saveLoginGameTime", &GameBean::saveLoginGameTime, keys({"loginGameTime"})}),
    [](const testing::TestParamInfo<SaveCase>& param) { return std::string(param.param.name); });

TEST_F(GameBeanTest, SavedValuesAreReadBackByTheNextStart) {
    start();
    GameBean::playerProp = {1, 2, 3, 4, 5, 6};
    GameBean::skin_state_p = {1, 2, 0};
    GameBean::skillLv = {3, 0, 10};
    GameBean::skill_select_index = 2;
    GameBean::signDay = 4;
    GameBean::isSignToDay = 1;
    // Dated today, so the next start falls on the same day; an older date would reopen the sign-in
    // and set isSignToDay to 0.
    GameBean::signTime = clock_.now();
    GameBean::levelBeanList[0] = {1, 3, true};
    GameBean::savePlayerData();
    GameBean::saveSkinState();
    GameBean::saveSkillData();
    GameBean::saveSignData();
    GameBean::saveLevelData();
    // The two switches start at 1, so a 0 after the restart shows that the saved value won over
    // the default.
    GameBean::isSoundOn = 0;
    GameBean::saveSound();
    GameBean::aimGuide = 0;
    GameBean::saveAimGuide();

    start();
    EXPECT_EQ(GameBean::playerProp, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(GameBean::skin_state_p, (std::array<int, 3>{1, 2, 0}));
    EXPECT_EQ(GameBean::skillLv, (std::array<int, 3>{3, 0, 10}));
    EXPECT_EQ(GameBean::skill_select_index, 2);
    EXPECT_EQ(GameBean::signDay, 4);
    EXPECT_EQ(GameBean::isSignToDay, 1); // same day
    EXPECT_EQ(GameBean::levelBeanList[0], (LevelBean{1, 3, true}));
    EXPECT_EQ(GameBean::isSoundOn, 0);
    EXPECT_EQ(GameBean::aimGuide, 0);
}

TEST_F(GameBeanTest, ResetReturnsEveryStaticToItsInitialValue) {
    start();
    // Values that differ from the initial ones, so the checks below can tell a reset from a static
    // left alone.
    GameBean::isVip = 0;
    GameBean::cdTime = 1;
    GameBean::updateHUD.subscribe(this, [] {});
    GameBean::resetStatics();
    EXPECT_FALSE(GameBean::exists());
    EXPECT_FALSE(GameData::exists());
    // The initial values are not the defaults of a first start: isVip begins at 1 and becomes 0 by
    // loading, and the gold begins at 0 and becomes 800.
    EXPECT_EQ(GameBean::isVip, 1);
    EXPECT_EQ(GameBean::cdTime, 5);
    EXPECT_EQ(GameBean::playerGolds, 0);
    EXPECT_TRUE(GameBean::levelBeanList.empty());
    // Subscribers are dropped as well, so no handler from before the reset is called afterwards.
    EXPECT_EQ(GameBean::updateHUD.subscriberCount(), 0u);
    EXPECT_TRUE(GameData::awheelValue.empty());
}

} // namespace
} // namespace game

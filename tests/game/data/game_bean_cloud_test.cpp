// The cloud text: its exact form, a round trip, and texts that must be turned away whole.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/game/data/data_test_support.h"

namespace game {
namespace {

using test::indexedKeys;

// Holds the tutorial step in guideIndex_ and hands it out through the links. start() keeps the
// links and does not touch guideIndex_, so the step survives a restart here while the statics
// begin anew.
class GameBeanCloud : public test::PlayerStateFixture {
protected:
    GameBeanCloud() {
        links().getGuideIndex = [this] { return guideIndex_; };
        links().setGuideIndex = [this](int index) { guideIndex_ = index; };
    }

    // A small game: three chapter levels, two endless scenes.
    void startSmall() {
        // The function stays set, so each later start() cuts the tables down again. It runs after
        // the tables are read and before GameBean loads, so the loaded state fits three levels and
        // two scenes.
        prepareData_ = [](GameData& data) {
            data.levelData.resize(3);
            for (int i = 0; i < 3; ++i) data.levelData[static_cast<size_t>(i)].levelId = i + 1;
            data.levelEndlessData.resize(2);
        };
        start();
    }

    // Sets the statics directly. Several values sit on the upper limit that the bad cases overstep
    // by one: skill level 10, skill index 2, five endless stars, three level stars. The level
    // entries read id, stars, key.
    void fillState() {
        GameBean::playerGolds = 1234;
        GameBean::playerGems = 5;
        GameBean::playerPurchaseTotal = 4.99f;
        GameBean::playerKeyNum = 3;
        GameBean::isVip = 1;
        GameBean::currentLevelID = 2;
        GameBean::playerProp = {1, 0, 2, 0, 3, 4};
        GameBean::skin_state_p = {1, 2, 0};
        GameBean::skin_state_d = {2, 1, 1};
        GameBean::endlessStarCollect = {5, 3};
        GameBean::skillLv = {2, 0, 10};
        GameBean::skill_select_index = 2;
        GameBean::isAdState = 1;
        GameBean::signDay = 6;
        GameBean::isSignToDay = 1;
        GameBean::signTime = clock_.now();
        GameBean::dt_FreeBoxCd = clock_.now().addHours(6);
        GameBean::levelBeanList = {{1, 3, true}, {2, 1, false}, {3, 0, false}};
        guideIndex_ = 100;
    }

    int guideIndex_ = 0;
};

TEST_F(GameBeanCloud, TextHasEveryMemberInOrderWithoutWhiteSpace) {
    startSmall();
    fillState();
    // Fixed ticks replace the clock's times so that the whole text can be compared. They appear as
    // quoted digits: a number this large is beyond 2^53, where a reader using doubles can lose
    // precision.
    GameBean::signTime = eng::DateTime{638000000000000000};
    GameBean::dt_FreeBoxCd = eng::DateTime{0};
    EXPECT_EQ(GameBean::getLocalSaveValue(),
              "{\"playerGolds\":1234,\"playerGems\":5,\"playerPurchaseTotal\":4.99,\"playerKeyNum\":3,\"isVip\":1,"
              "\"currentLevelID\":2,\"prop_0\":1,\"prop_1\":0,\"prop_2\":2,\"prop_3\":0,\"prop_4\":3,\"prop_5\":4,"
              "\"skin_state_p0\":1,\"skin_state_p1\":2,\"skin_state_p2\":0,\"skin_state_d0\":2,\"skin_state_d1\":1,"
              "\"skin_state_d2\":1,\"endlessStarCollect0\":5,\"endlessStarCollect1\":3,\"skillLv0\":2,\"skillLv1\":0,"
              "\"skillLv2\":10,\"skill_select_index\":2,\"isAdState\":1,\"signDay\":6,\"isSignToDay\":1,"
              "\"signTime\":\"638000000000000000\",\"dt_FreeBoxCd\":\"0\",\"guideIndex\":100,"
              "\"lb\":{\"0\":{\"id\":1,\"s\":3,\"k\":true},\"1\":{\"id\":2,\"s\":1,\"k\":false},\"2\":{\"id\":3,\"s\":0,\"k\":false}}}");
}

TEST_F(GameBeanCloud, PurchaseTotalIsANumberWithAFraction) {
    startSmall();
    GameBean::playerPurchaseTotal = 0.f;
    // The comma is part of the search, so 0.0 has to be the complete value; a plain 0 would not
    // match.
    EXPECT_NE(GameBean::getLocalSaveValue().find("\"playerPurchaseTotal\":0.0,"), std::string::npos);
}

TEST_F(GameBeanCloud, RoundTripRestoresTheWholeStateAndStoresItAtOnce) {
    startSmall();
    fillState();
    const std::string text = GameBean::getLocalSaveValue();

    start(); // another device: a fresh player
    EXPECT_NE(GameBean::getLocalSaveValue(), text);
    int hud = 0, language = 0;
    GameBean::updateHUD.subscribe(this, [&] { ++hud; });
    GameBean::updateText.subscribe(this, [&] { ++language; });
    // Drops what start() itself committed, so the single commit expected below is the restore's
    // own.
    store_.clearCommits();

    ASSERT_TRUE(GameBean::setCloudData(text));
    EXPECT_EQ(GameBean::getLocalSaveValue(), text);
    EXPECT_EQ(hud, 1);
    EXPECT_EQ(language, 1);
    ASSERT_EQ(store_.commits.size(), 1u);
    const std::set<std::string>& written = store_.commits[0];
    for (const char* key : {"playerGolds", "levelBean", "currentLevelID", "gameLanguage", "skin_state_p1", "skillLv2",
                            "skill_select_index", "endlessStarCollect1", "isAdState", "signDay", "signTime",
                            "dt_FreeBoxCd", "playerPurchaseTotal", "guideIndex"}) {
        EXPECT_TRUE(written.count(key)) << key;
    }

    start(); // and what was stored comes back after a restart
    EXPECT_EQ(GameBean::playerGolds, 1234);
    EXPECT_EQ(GameBean::skin_state_p, (std::array<int, 3>{1, 2, 0}));
    EXPECT_EQ(GameBean::levelBeanList[0], (LevelBean{1, 3, true}));
    EXPECT_FLOAT_EQ(GameBean::playerPurchaseTotal, 4.99f);
    EXPECT_EQ(store_.getInt("guideIndex"), 100);
}

TEST_F(GameBeanCloud, WithoutTheTutorialKeeperTheStepTravelsThroughItsStoredKey) {
    // start() keeps the links, so the nulls set here are still in place when the state loads. The
    // step then goes through the store's guideIndex key: 17 comes out in the text and 100 goes
    // back in.
    links().getGuideIndex = nullptr;
    links().setGuideIndex = nullptr;
    startSmall();
    store_.setInt("guideIndex", 17);
    nlohmann::ordered_json text = nlohmann::ordered_json::parse(GameBean::getLocalSaveValue());
    EXPECT_EQ(text["guideIndex"], 17);
    text["guideIndex"] = 100;
    ASSERT_TRUE(GameBean::setCloudData(text.dump()));
    EXPECT_EQ(store_.getInt("guideIndex"), 100);
}

// An empty text counts as success with nothing to apply: the result is true, yet no transaction is
// committed.
TEST_F(GameBeanCloud, EmptyTextChangesNothing) {
    startSmall();
    const std::string before = GameBean::getLocalSaveValue();
    store_.clearCommits();
    EXPECT_TRUE(GameBean::setCloudData(""));
    EXPECT_EQ(GameBean::getLocalSaveValue(), before);
    EXPECT_TRUE(store_.commits.empty());
}

TEST_F(GameBeanCloud, LevelsMissingFromTheTextComeBackUnplayed) {
    startSmall();
    fillState();
    nlohmann::ordered_json text = nlohmann::ordered_json::parse(GameBean::getLocalSaveValue());
    // Removed from the end so that the remaining keys still run from 0 without a gap; taking out
    // just "1" would make the text invalid, as the "hole in lb" case shows.
    text["lb"].erase("2");
    text["lb"].erase("1");
    // Levels 2 and 3 have stars and keys now, so the test can tell a reset from old entries left
    // untouched.
    GameBean::levelBeanList = {{1, 0, false}, {2, 3, true}, {3, 3, true}};
    ASSERT_TRUE(GameBean::setCloudData(text.dump()));
    EXPECT_EQ(GameBean::levelBeanList,
              (std::vector<LevelBean>{{1, 3, true}, {2, 0, false}, {3, 0, false}}));
}

TEST_F(GameBeanCloud, RestoredSignInFromAnEarlierDayIsOpenAgain) {
    struct Case {
        int signDay;
        int daysAgo;
        int expectedDay;
        int expectedSigned;
    };
    // Day 15 signed yesterday starts over at 0, while day 7 keeps its count and is just open
    // again. Day 15 signed today stays closed, and a gap of five days does not lower day 3.
    const Case cases[] = {{15, 1, 0, 0}, {7, 1, 7, 0}, {15, 0, 15, 1}, {3, 5, 3, 0}};
    startSmall();
    for (const Case& c : cases) {
        fillState();
        GameBean::signDay = c.signDay;
        GameBean::isSignToDay = 1;
        GameBean::signTime = clock_.now().addDays(-c.daysAgo);
        const std::string text = GameBean::getLocalSaveValue();
        ASSERT_TRUE(GameBean::setCloudData(text));
        EXPECT_EQ(GameBean::signDay, c.expectedDay) << c.signDay << ", " << c.daysAgo << " days ago";
        EXPECT_EQ(GameBean::isSignToDay, c.expectedSigned) << c.signDay << ", " << c.daysAgo << " days ago";
    }
}

// Each case spoils a valid cloud text in one way.
struct BadCloud {
    const char* what;
    void (*spoil)(nlohmann::ordered_json&);
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a case, in place of
// the struct's raw bytes.
void PrintTo(const BadCloud& c, std::ostream* os) { *os << c.what; }

class GameBeanBadCloud : public GameBeanCloud, public testing::WithParamInterface<BadCloud> {};

// The text is made from the fresh state and fillState() runs afterwards, so the two differ in many
// members. A restore that applied values before finding the bad one would therefore show up in the
// comparison with before, in the notifications or in the commits.
TEST_P(GameBeanBadCloud, IsRejectedWholeAndLeavesTheStateAsItWas) {
    startSmall();
    nlohmann::ordered_json text = nlohmann::ordered_json::parse(GameBean::getLocalSaveValue());
    text["playerGolds"] = 99999; // would be the first value applied
    GetParam().spoil(text);
    fillState();
    const std::string before = GameBean::getLocalSaveValue();
    int notified = 0;
    GameBean::updateHUD.subscribe(this, [&] { ++notified; });
    store_.clearCommits();

    // A null value marks the case that is not JSON at all. Its own dump would be the valid text
    // null, so a cut-off object is sent instead.
    EXPECT_FALSE(GameBean::setCloudData(text.is_null() ? std::string("{\"playerGolds\":1,") : text.dump()));
    EXPECT_EQ(GameBean::getLocalSaveValue(), before);
    EXPECT_EQ(guideIndex_, 100);
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(store_.commits.empty());
    EXPECT_TRUE(loggedErrorContaining("Cloud data rejected")) << GetParam().what;
}

// Limits are tried just past the edge: current level 4 with three levels, skill level 11 where 10
// is accepted. 5000000000 does not fit a 32-bit int, while 1000000000 does and must still be
// refused. Removing entry 1 from lb leaves 0 and 2, a gap, unlike the shortened list that is
// accepted.
INSTANTIATE_TEST_SUITE_P(Cases, GameBeanBadCloud, testing::Values(
    BadCloud{"not JSON", [](nlohmann::ordered_json& j) { j = nullptr; }},
    BadCloud{"an array", [](nlohmann::ordered_json& j) { j = nlohmann::ordered_json::array({1, 2}); }},
    BadCloud{"no skillLv2", [](nlohmann::ordered_json& j) { j.erase("skillLv2"); }},
    BadCloud{"no guideIndex", [](nlohmann::ordered_json& j) { j.erase("guideIndex"); }},
    BadCloud{"no lb", [](nlohmann::ordered_json& j) { j.erase("lb"); }},
    BadCloud{"too few endless scenes", [](nlohmann::ordered_json& j) { j.erase("endlessStarCollect1"); }},
    BadCloud{"gold as text", [](nlohmann::ordered_json& j) { j["playerKeyNum"] = "3"; }},
    BadCloud{"a fraction of a prop", [](nlohmann::ordered_json& j) { j["prop_3"] = 1.5; }},
    BadCloud{"gold beyond int", [](nlohmann::ordered_json& j) { j["playerGems"] = 5000000000LL; }},
    BadCloud{"gold beyond its range", [](nlohmann::ordered_json& j) { j["playerGolds"] = 1000000000; }},
    BadCloud{"negative gold", [](nlohmann::ordered_json& j) { j["playerGolds"] = -1; }},
    BadCloud{"negative keys", [](nlohmann::ordered_json& j) { j["playerKeyNum"] = -2; }},
    BadCloud{"a prop count beyond its range", [](nlohmann::ordered_json& j) { j["prop_5"] = 100000; }},
    BadCloud{"purchase total as text", [](nlohmann::ordered_json& j) { j["playerPurchaseTotal"] = "4.99"; }},
    BadCloud{"sign time not ticks", [](nlohmann::ordered_json& j) { j["signTime"] = "2026-03-10"; }},
    BadCloud{"box time as number", [](nlohmann::ordered_json& j) { j["dt_FreeBoxCd"] = 0; }},
    BadCloud{"skill index 3", [](nlohmann::ordered_json& j) { j["skill_select_index"] = 3; }},
    BadCloud{"skill level 11", [](nlohmann::ordered_json& j) { j["skillLv0"] = 11; }},
    BadCloud{"six endless stars", [](nlohmann::ordered_json& j) { j["endlessStarCollect0"] = 6; }},
    BadCloud{"current level past the table", [](nlohmann::ordered_json& j) { j["currentLevelID"] = 4; }},
    BadCloud{"lb as array", [](nlohmann::ordered_json& j) { j["lb"] = nlohmann::ordered_json::array(); }},
    BadCloud{"hole in lb", [](nlohmann::ordered_json& j) { j["lb"].erase("1"); }},
    BadCloud{"level without stars", [](nlohmann::ordered_json& j) { j["lb"]["2"].erase("s"); }},
    BadCloud{"four stars", [](nlohmann::ordered_json& j) { j["lb"]["0"]["s"] = 4; }},
    BadCloud{"key as number", [](nlohmann::ordered_json& j) { j["lb"]["0"]["k"] = 1; }}));

} // namespace
} // namespace game

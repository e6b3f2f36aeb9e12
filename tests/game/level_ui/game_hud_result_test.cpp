// What the level results record: stars as the score grows, gold, keys and props of a
// win, the endless result's gold, the last level having no next button, and each result
// stored whole in one commit or not at all.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/object.h"
#include "engine/store/kv_store.h"
#include "engine/ui/text.h"
#include "game/level_ui/game_hud_control.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"
#include "tests/game/data/data_test_support.h"

namespace game {
namespace {

class HudResultTest : public test::PlayerStateFixture {
protected:
    void SetUp() override {
        start();
        GameHUDControl::resetStatics();
        eng::Object* camera = engine_.createObject("Main Camera");
        turret = camera->addComponent<ControlOfPl>();
        props = camera->addComponent<BonuseCenter>();
        hud = engine_.createObject("GameHUD")->addComponent<GameHUDControl>();
        hud->currentBonuseCenter = props;
        hud->levelData = GameData::instance().levelData.front();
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
    void TearDown() override { GameHUDControl::resetStatics(); }

    eng::Object* hidden(const std::string& name) {
        eng::Object* o = engine_.createObject(name);
        o->setActive(false);
        return o;
    }
    int litStars() const {
        int n = 0;
        for (const auto& star : hud->i_stars) n += star->activeSelf() ? 1 : 0;
        return n;
    }

    ControlOfPl* turret = nullptr;
    BonuseCenter* props = nullptr;
    GameHUDControl* hud = nullptr;
};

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
    EXPECT_EQ(GameBean::levelBeanList[0].levelStar, std::max(c.storedStars, c.newStars));
    EXPECT_EQ(GameBean::currentLevelID, 1);
}

INSTANTIATE_TEST_SUITE_P(Wins, HudKeyTest,
                         ::testing::Values(KeyCase{0, 3, true}, KeyCase{3, 3, false}, KeyCase{2, 3, true},
                                           KeyCase{0, 2, false}, KeyCase{3, 1, false}));

TEST_F(HudResultTest, ABossWinCountsThreeStarsAndTwoPropsAndTheDoubleRewardRepeatsThem) {
    GameHUDControl::gameMode = 3;
    const auto before = GameBean::playerProp;
    hud->showWin();
    EXPECT_EQ(hud->currLevelStar, 3);
    int added = 0;
    for (size_t i = 0; i < before.size(); ++i) added += GameBean::playerProp[i] - before[i];
    EXPECT_EQ(added, 2);
    const int golds = GameBean::playerGolds;
    hud->getDoubleRewarde();
    added = 0;
    for (size_t i = 0; i < before.size(); ++i) added += GameBean::playerProp[i] - before[i];
    EXPECT_EQ(added, 4);
    EXPECT_EQ(GameBean::playerGolds, golds + 20);
}

TEST_F(HudResultTest, TheLastLevelHasNoNextButton) {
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

INSTANTIATE_TEST_SUITE_P(Results, HudEndlessTest,
                         ::testing::Values(EndlessCase{0, 0, 5}, EndlessCase{1, 3000, 5}, EndlessCase{3, 8000, 15},
                                           EndlessCase{5, 12499, 30}, EndlessCase{5, 13499, 40},
                                           EndlessCase{5, 30000, 150}));

// Passes everything to another store, counting commits and writes; the write numbered
// failAt (from 1, a commit counting as one more write) throws as a full disk would, and
// its transaction keeps nothing.
class FailingStore final : public eng::KeyValueStore {
public:
    explicit FailingStore(eng::KeyValueStore& inner) : inner_(inner) {}

    int failAt = 0; // 0: no write fails
    int writes = 0;
    int commits = 0;

    std::optional<StoredText> readStoredText(std::string_view key) const override { return inner_.readStoredText(key); }

protected:
    std::optional<int> readInt(std::string_view key) const override { return inner_.findInt(key); }
    std::optional<float> readFloat(std::string_view key) const override { return inner_.findFloat(key); }
    std::optional<std::string> readString(std::string_view key) const override { return inner_.findString(key); }
    bool containsKey(std::string_view key) const override { return inner_.hasKey(key); }

    void openTransaction() override { tx_.emplace(inner_.begin()); }
    void write(std::string_view key, const Value& value) override {
        step();
        std::visit([&](auto v) {
            if constexpr (std::is_same_v<decltype(v), int>) tx_->setInt(key, v);
            else if constexpr (std::is_same_v<decltype(v), float>) tx_->setFloat(key, v);
            else tx_->setString(key, v);
        }, value);
    }
    void erase(std::string_view key) override {
        step();
        tx_->deleteKey(key);
    }
    void eraseAll() override {
        step();
        tx_->deleteAll();
    }
    void commitTransaction() override {
        std::optional<Transaction> tx = std::move(tx_);
        tx_.reset();
        step();
        tx->commit();
        ++commits;
    }
    void rollbackTransaction() noexcept override { tx_.reset(); }

private:
    void step() {
        if (++writes == failAt) throw eng::StoreError("player.db: no space left on the disk");
    }

    eng::KeyValueStore& inner_;
    std::optional<Transaction> tx_;
};

enum class Outcome { win, bossWin, endless, doubleReward };
std::ostream& operator<<(std::ostream& out, Outcome o) {
    switch (o) {
    case Outcome::win: return out << "a win";
    case Outcome::bossWin: return out << "a boss win";
    case Outcome::endless: return out << "an endless result";
    case Outcome::doubleReward: return out << "the double reward";
    }
    return out;
}

class HudResultSaveTest : public HudResultTest, public ::testing::WithParamInterface<Outcome> {
protected:
    void SetUp() override {
        HudResultTest::SetUp();
        switch (GetParam()) {
        case Outcome::bossWin:
            GameHUDControl::gameMode = 3;
            break;
        case Outcome::endless:
            GameBean::selectGameMode = 1;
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
        engine_.setStore(&failing);
    }
    void TearDown() override {
        engine_.setStore(&store_);
        HudResultTest::TearDown();
    }

    void run() {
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

    FailingStore failing{store_};
};

TEST_P(HudResultSaveTest, EachResultIsOneCommitAndAFailedWriteStoresNoneOfIt) {
    // Every write of the save in turn fails, until the result stores without any failing.
    bool stored = false;
    for (int n = 1; n <= 1000 && !stored; ++n) {
        const auto before = store_.values;
        failing.failAt = failing.writes + n;
        const int commits = failing.commits;
        try {
            run();
            stored = true;
            EXPECT_EQ(failing.commits, commits + 1) << GetParam() << " stored in more than one commit";
            EXPECT_TRUE(store_.values != before) << GetParam() << " stored nothing";
        } catch (const eng::StoreError&) {
            for (const auto& [key, value] : store_.values) {
                auto old = before.find(key);
                EXPECT_TRUE(old != before.end() && old->second == value)
                    << key << " changed although write " << n << " of " << GetParam() << "'s save failed";
            }
            EXPECT_EQ(store_.values.size(), before.size()) << "write " << n;
        }
    }
    EXPECT_TRUE(stored);
}

INSTANTIATE_TEST_SUITE_P(Results, HudResultSaveTest,
                         ::testing::Values(Outcome::win, Outcome::bossWin, Outcome::endless, Outcome::doubleReward));

} // namespace
} // namespace game

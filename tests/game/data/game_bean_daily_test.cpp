// The day-change pass, the cool-downs and the time-away check, on a manual clock.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/screens/tips_control.h"
#include "tests/game/data/data_test_support.h"

namespace game {
namespace {

// Base of the day tests: it counts calls of the trackLogin3Days link and moves the manual clock to
// another morning. A test plays a session by calling start(), which reads the statics back from
// store_. So a value a test changes in GameBean must also be saved if the next start() is to meet
// it.
class GameBeanDaily : public test::PlayerStateFixture {
protected:
    GameBeanDaily() {
        links().trackLogin3Days = [this] { ++login3DayEvents_; };
    }
    // The next day at `hour`.
    void nextDay(int hour = 9) {
        // Takes just the date of tomorrow and puts `hour` in place of the time of day. From 23:50
        // this moves less than ten hours, not twenty-four, and addDays carries over the end of a
        // month.
        const eng::DateParts p = clock_.now().addDays(1).parts();
        clock_.set(eng::DateTime::fromParts(p.year, p.month, p.day, hour));
    }
    // start() does not clear this, so tests compare a running total over several starts.
    int login3DayEvents_ = 0;
};

TEST_F(GameBeanDaily, FirstStartOpensTheDayAndStartsNoStreak) {
    start();
    // A cool-down that ends now holds nothing back, so both videos begin without a wait.
    EXPECT_EQ(GameBean::adsCdTime, clock_.now());
    EXPECT_EQ(GameBean::adsAwheelCdTime, clock_.now());
    EXPECT_EQ(GameBean::endlessEnterTicket, 5);
    EXPECT_EQ(GameBean::endlessGetEnterTicket, 10);
    EXPECT_EQ(GameBean::login3DayCount, 0);
    EXPECT_EQ(store_.getString("time_ad"), clock_.now().toTickText());
    EXPECT_EQ(store_.getString("login3Day"), clock_.now().toTickText());
    EXPECT_EQ(store_.getString("awheelTime"), clock_.now().toTickText());
}

TEST_F(GameBeanDaily, ANewDayResetsTheDailyAllowances) {
    start();
    GameBean::adsWatchValues = 7;
    GameBean::adsCdTime = clock_.now().addMinutes(10);
    GameBean::adsAwheelFreeState = 1;
    GameBean::awheelGetAwradsCount = 4;
    GameBean::endlessEnterTicket = 0;
    GameBean::endlessGetEnterTicket = 2;
    GameBean::saveAdValuesData();
    GameBean::saveAwheelData();
    GameBean::saveEndlessData();
    // Written straight into the store, so the 3 seen after the next start() can only have been
    // loaded from there.
    store_.setInt("clickShopTodayCount", 3);

    start(); // the same day: nothing resets
    EXPECT_EQ(GameBean::adsWatchValues, 7);
    EXPECT_EQ(GameBean::adsAwheelFreeState, 1);
    EXPECT_EQ(GameBean::awheelGetAwradsCount, 4);
    EXPECT_EQ(GameBean::endlessEnterTicket, 0);
    EXPECT_EQ(GameBean::clickShopTodayCount, 3);

    nextDay();
    start();
    EXPECT_EQ(GameBean::adsWatchValues, 0);
    // The ten-minute wait saved the day before is replaced by the current time, not merely left to
    // run out.
    EXPECT_EQ(GameBean::adsCdTime, clock_.now());
    EXPECT_EQ(GameBean::adsAwheelFreeState, 0);
    EXPECT_EQ(GameBean::awheelGetAwradsCount, 0);
    EXPECT_EQ(GameBean::clickShopTodayCount, 0);
    EXPECT_EQ(GameBean::endlessEnterTicket, 5);
    EXPECT_EQ(GameBean::endlessGetEnterTicket, 10);
    // The refill has to reach the store as well as memory; otherwise the next start of the same
    // day would load the spent 0 again.
    EXPECT_EQ(store_.getInt("endlessEnterTicket"), 5);
    EXPECT_EQ(store_.getInt("adsAwheelFreeState"), 0);

    clock_.advanceSeconds(3600);
    start(); // a second start that day still shows the refilled tickets
    EXPECT_EQ(GameBean::endlessEnterTicket, 5);
    EXPECT_EQ(GameBean::endlessGetEnterTicket, 10);
}

// Fifteen minutes pass here, from 23:50 to 0:05, and the tickets still refill: the calendar date
// decides, not the time elapsed.
TEST_F(GameBeanDaily, ADayBeginsAtMidnightNotAfterTwentyFourHours) {
    clock_.set(eng::DateTime::fromParts(2026, 3, 10, 23, 50));
    start();
    GameBean::endlessEnterTicket = 1;
    GameBean::saveEndlessData();
    clock_.set(eng::DateTime::fromParts(2026, 3, 11, 0, 5));
    start();
    EXPECT_EQ(GameBean::endlessEnterTicket, 5);
}

TEST_F(GameBeanDaily, LoginStreakCountsConsecutiveDaysAndTheThirdDaySendsItsEvents) {
    // Each row is {login3DayCount, events so far}. The first day counts 0, so the third day in a
    // row shows 2 and sends the event; the fourth shows 3 and adds none.
    const int expected[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}};
    for (int day = 0; day < 4; ++day) {
        if (day > 0) nextDay();
        start();
        EXPECT_EQ(GameBean::login3DayCount, expected[day][0]) << "day " << day + 1;
        EXPECT_EQ(login3DayEvents_, expected[day][1]) << "day " << day + 1;
        if (day == 2) {
            clock_.advanceSeconds(7200); // a second start on the third day sends them again
            start();
            EXPECT_EQ(GameBean::login3DayCount, 2);
            EXPECT_EQ(login3DayEvents_, 2);
            // Takes the repeated event off the total again, so that the fourth day's row still
            // compares with 1.
            login3DayEvents_ = 1;
        }
    }
    EXPECT_EQ(store_.getInt("login3DayCount"), 3);
}

// The streak stands at 1 when a whole day is skipped. The next start puts it back to 0, the same
// value as a first start.
TEST_F(GameBeanDaily, AGapOfTwoDaysEndsTheStreak) {
    start();
    nextDay();
    start();
    EXPECT_EQ(GameBean::login3DayCount, 1);
    nextDay();
    nextDay();
    start();
    EXPECT_EQ(GameBean::login3DayCount, 0);
}

TEST_F(GameBeanDaily, AClockSetBackResetsNothingAndKeepsTheStreak) {
    start();
    nextDay();
    start();
    GameBean::endlessEnterTicket = 0;
    GameBean::saveEndlessData();
    // Three days back from the second day lands before the first start. The date differs from the
    // stored one, yet it counts neither as a new day, which would refill the tickets, nor as a
    // gap, which would end the streak.
    clock_.set(clock_.now().addDays(-3));
    start();
    EXPECT_EQ(GameBean::login3DayCount, 1);
    EXPECT_EQ(GameBean::endlessEnterTicket, 0);
}

// Starts on the given days (from a first start on day 0); between two starts the day's
// allowances are spent. A start "grants" when it refills them all.
struct ClockCase {
    // Also used as the name of the generated test, so it may hold only letters and digits.
    const char* name;
    // Counted from day 0, not from the previous start: {1, 0, 1} goes forward, back and forward
    // again.
    std::vector<int> days;    // the day the clock shows at each start after the first
    // Must be as long as `days`; the test asserts this before it indexes both lists together.
    std::vector<bool> grants; // per start after the first
    int streak;               // login3DayCount after the last start
};

// GoogleTest finds this overload by its argument type and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class ClockMoves : public GameBeanDaily, public testing::WithParamInterface<ClockCase> {
protected:
    void startOnDay(int day) {
        // Day 0 is 10 June 2026 at 9:00, so day -1 is 9 June. Two starts on one day show exactly
        // the same time.
        clock_.set(eng::DateTime::fromParts(2026, 6, 10, 9).addDays(day));
        start();
    }
    // Gives the allowances values that differ from a fresh day's and saves them, so the next start
    // shows either these or the refilled ones. The sign-in is stamped with the clock's current,
    // possibly set back, day.
    static void spendTheDay() {
        GameBean::endlessEnterTicket = 0;
        GameBean::adsWatchValues = 3;
        GameBean::awheelGetAwradsCount = 2;
        GameBean::isSignToDay = 1;
        GameBean::signTime = eng::Engine::current().clock().now();
        GameBean::saveEndlessData();
        GameBean::saveAdValuesData();
        GameBean::saveAwheelData();
        GameBean::saveSignData();
    }
};

// A start grants only on a day later than any seen before. In "BackAndForthAddsNoStreakDays" the
// first visit to day 1 refills and makes the streak 1; the later returns to day 1 do neither. In
// "BackADayThenTheNextRealDay" day 1 still follows day 0, so the detour to day -1 does not cost
// the streak.
TEST_P(ClockMoves, OpenEachRealDayOnce) {
    const ClockCase& c = GetParam();
    ASSERT_EQ(c.days.size(), c.grants.size());
    startOnDay(0);
    for (size_t i = 0; i < c.days.size(); ++i) {
        spendTheDay();
        startOnDay(c.days[i]);
        const bool granted = c.grants[i];
        EXPECT_EQ(GameBean::endlessEnterTicket, granted ? 5 : 0) << "start " << i + 1 << " on day " << c.days[i];
        EXPECT_EQ(GameBean::adsWatchValues, granted ? 0 : 3) << "start " << i + 1 << " on day " << c.days[i];
        EXPECT_EQ(GameBean::awheelGetAwradsCount, granted ? 0 : 2) << "start " << i + 1 << " on day " << c.days[i];
        EXPECT_EQ(GameBean::isSignToDay, granted ? 0 : 1) << "start " << i + 1 << " on day " << c.days[i];
    }
    EXPECT_EQ(GameBean::login3DayCount, c.streak);
    // Memory and store must agree, because the next start continues the streak from the stored
    // number.
    EXPECT_EQ(store_.getInt("login3DayCount"), c.streak);
}

INSTANTIATE_TEST_SUITE_P(GameBeanDaily, ClockMoves, testing::Values(
    ClockCase{"BackADayThenTheRealDay", {-1, 0}, {false, false}, 0},
    ClockCase{"BackAndForthAddsNoStreakDays", {1, 0, 1, 0, 1, 0, 1}, {true, false, false, false, false, false, false}, 1},
    ClockCase{"FarBackWaitsForTheNextRealDay", {-30, -29, -1, 0, 1, 1}, {false, false, false, false, true, false}, 1},
    ClockCase{"BackADayThenTheNextRealDay", {-1, 1}, {false, true}, 1},
    ClockCase{"NormalDays", {1, 1, 2, 3}, {true, false, true, true}, 3}),
    [](const testing::TestParamInfo<ClockCase>& param) { return std::string(param.param.name); });

TEST_F(GameBeanDaily, ALatestTimeSeenThatDoesNotReadLetsTheDayCountAsBefore) {
    // Two kinds of damage: text that is no number, and a value stored under the wrong type.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"not a tick count", [this] { store_.setString("latestSeenTime", "soon"); }},
        {"a whole number", [this] { store_.setInt("latestSeenTime", 5); }},
    };
    for (const auto& [name, damage] : cases) {
        start();
        GameBean::endlessEnterTicket = 0;
        GameBean::saveEndlessData();
        // Drops what earlier starts logged, so the check below sees just the start that meets the
        // damaged mark.
        errors_.clear();
        // Has to come after start(), which stores a good mark of its own.
        damage();
        nextDay();
        start();
        EXPECT_EQ(GameBean::endlessEnterTicket, 5) << name;
        EXPECT_TRUE(loggedErrorContaining("\"latestSeenTime\" is damaged")) << name;
        // Kept aside once, the mark is stored again and the next start finds nothing wrong.
        errors_.clear();
        start();
        EXPECT_FALSE(loggedErrorContaining("latestSeenTime")) << name;
        EXPECT_TRUE(GameBean::damagedKeys.empty()) << name;
    }
}

TEST_F(GameBeanDaily, ANewDayReopensTheSignInAndEndsAFinishedCycle) {
    // Each pair is {signDay before, signDay after the new day}. Day 15 completes the cycle and
    // goes back to 0, while 7 and 14 stay, so a finished week alone does not restart it.
    const std::pair<int, int> cases[] = {{15, 0}, {7, 7}, {14, 14}};
    for (auto [claimed, after] : cases) {
        start();
        GameBean::signDay = claimed;
        GameBean::isSignToDay = 1;
        GameBean::signTime = clock_.now();
        GameBean::saveSignData();
        start();
        EXPECT_EQ(GameBean::isSignToDay, 1) << "same day, signDay " << claimed;
        nextDay();
        start();
        EXPECT_EQ(GameBean::signDay, after) << claimed;
        EXPECT_EQ(GameBean::isSignToDay, 0) << claimed;
    }
}

TEST_F(GameBeanDaily, InterstitialsWaitForFourWonLevelsAndThenThreeMinutes) {
    start();
    for (int i = 0; i < 3; ++i) GameBean::levelBeanList[static_cast<size_t>(i)].levelStar = 1;
    // Three won levels are one too few, and asking twice shows that a refused check does not open
    // the way for the next.
    EXPECT_FALSE(GameBean::getInsterstitialCdReady());
    EXPECT_FALSE(GameBean::getInsterstitialCdReady());

    GameBean::levelBeanList[3].levelStar = 2;
    EXPECT_TRUE(GameBean::getInsterstitialCdReady()); // the first check of a run
    clock_.advanceSeconds(120);
    // A refusal does not restart the wait: the check at 181 seconds after the first success passes
    // although this one came between.
    EXPECT_FALSE(GameBean::getInsterstitialCdReady());
    clock_.advanceSeconds(60); // exactly three minutes after the first
    EXPECT_FALSE(GameBean::getInsterstitialCdReady());
    clock_.advanceSeconds(1);
    EXPECT_TRUE(GameBean::getInsterstitialCdReady());
    // The successful check just before has itself begun a new wait, so asking has a side effect
    // and a caller should ask once per showing.
    EXPECT_FALSE(GameBean::getInsterstitialCdReady());

    GameBean::setInsterstitialCdTime();
    EXPECT_EQ(GameBean::adsInsterstitialCdTime, clock_.now().addMinutes(3));
}

TEST_F(GameBeanDaily, FreeGoldVideosWaitLongerFromTheTwelfthOfADay) {
    start();
    for (int watch = 1; watch <= 13; ++watch) {
        GameBean::startFreeGoldCd();
        // The clock stands still in this loop, so each call sets the end anew from the current
        // time instead of adding to the previous end. Watches 1 to 11 wait five minutes, 12 and 13
        // ten.
        const int expected = watch < 12 ? 5 : 10;
        EXPECT_EQ(GameBean::adsCdTime, clock_.now().addMinutes(expected)) << "after watch " << watch;
    }
    EXPECT_EQ(GameBean::adsWatchValues, 13);
    GameBean::startAwheelVideoCd();
    // The wheel's video keeps its own five minutes, even after thirteen gold videos.
    EXPECT_EQ(GameBean::adsAwheelCdTime, clock_.now().addMinutes(5));
}

TEST_F(GameBeanDaily, FreeBoxOpensOnceItsTimeHasPassed) {
    start();
    // Forgets the writes of start(), leaving only the commit made by startFreeBoxCd().
    store_.clearCommits();
    GameBean::startFreeBoxCd();
    EXPECT_EQ(GameBean::dt_FreeBoxCd, clock_.now().addHours(6));
    EXPECT_EQ(store_.commits, (std::vector<std::set<std::string>>{{"dt_FreeBoxCd"}}));
    EXPECT_FALSE(GameBean::getIsFreeBoxCdDone());
    clock_.advanceSeconds(6 * 3600);
    // At exactly six hours the box is still closed; the time must lie strictly in the past.
    EXPECT_FALSE(GameBean::getIsFreeBoxCdDone());
    clock_.advanceSeconds(1);
    EXPECT_TRUE(GameBean::getIsFreeBoxCdDone());
}

// The pop-up service in a scene: when it starts it asks about the time away.
class OfflineEarnings : public GameBeanDaily {
protected:
    TipsControl* startLobby() {
        eng::Object* object = engine_.createObject("Tips");
        panel_ = engine_.createObject("p_offlineEarnings", object);
        auto* tips = object->addComponent<TipsControl>();
        // Must be set before the frame below, in which the service starts and decides about the
        // panel.
        tips->p_offlineEarnings = panel_;
        engine_.runFrame(1.0 / 60.0);
        return tips;
    }
    // Belongs to the object made by startLobby() and goes with it, so it is valid until that
    // object is destroyed.
    eng::Object* panel_ = nullptr;
};

TEST_F(OfflineEarnings, AreOfferedAfterHalfAnHourAwayUpToThreeHours) {
    struct Case {
        double minutesAway;
        int offered; // gold; 0 = no panel
    };
    // The offer is 2 gold per whole minute: 31 minutes give 62, and 90.5 count as 90 and give 180.
    // Five hours are cut to 180 minutes, so 360. Exactly 30 minutes is not enough, and -60 puts
    // the log-out in the future, which earns nothing.
    const Case cases[] = {{20, 0}, {29, 0}, {30, 0}, {31, 62}, {90.5, 180}, {5 * 60, 360}, {-60, 0}};
    start();
    for (const Case& c : cases) {
        store_.setString("logOutTime", clock_.now().addMinutes(-c.minutesAway).toTickText());
        TipsControl* tips = startLobby();
        EXPECT_EQ(tips->offlineEarnings, c.offered) << c.minutesAway << " minutes away";
        EXPECT_EQ(panel_->activeSelf(), c.offered > 0) << c.minutesAway << " minutes away";
        if (c.offered > 0) {
            // The time away is kept in seconds and is not cut at three hours: five hours stay
            // 18000 although the gold stops at 360.
            EXPECT_EQ(tips->offLineTime.count(), static_cast<int64_t>(c.minutesAway * 60));
        }
        engine_.destroy(&tips->object());
        // Runs a frame so the destroyed service is gone and its instance pointer cleared before
        // the next case builds another.
        engine_.runFrame(1.0 / 60.0);
        EXPECT_EQ(TipsControl::instance, nullptr);
    }
}

TEST_F(OfflineEarnings, AreNotOfferedAtTheFirstStartOrForAnUnreadableTime) {
    store_.setString("logOutTime", "0");
    EXPECT_EQ(GameBean::isFristInGame, 0);
    TipsControl* tips = startLobby(); // before the state has loaded: still the first start
    EXPECT_EQ(tips->offlineEarnings, 0);
    engine_.destroy(&tips->object());
    engine_.runFrame(1.0 / 60.0);

    start();
    // Comes after start(), because a first start writes its own logOutTime and would replace this
    // text.
    store_.setString("logOutTime", "yesterday");
    tips = startLobby();
    EXPECT_EQ(tips->offlineEarnings, 0);
    EXPECT_TRUE(loggedErrorContaining("\"logOutTime\" is damaged"));
}

TEST_F(OfflineEarnings, ADamagedSaveIsToldOnceAtTheLobby) {
    // Marks the store as one that has been played before, so the damaged gold belongs to a
    // returning player.
    store_.setInt("isFristInGame", 1);
    store_.setString("playerGolds", "lots");
    start();
    ASSERT_EQ(GameBean::damagedKeys, std::vector<std::string>{"playerGolds"});
    int notices = 0;
    for (int lobby = 0; lobby < 2; ++lobby) {
        eng::Object* object = engine_.createObject("Tips");
        eng::Object* notice = engine_.createObject("i_tips", object);
        engine_.createObject("text", notice)->addComponent<eng::Text>("", 30.f, eng::kWhite);
        // Hidden at first, so an active "i_tips" after the frame means that the notice was shown.
        notice->setActive(false);
        object->addComponent<TipsControl>()->i_tips = notice;
        engine_.runFrame(1.0 / 60.0); // the service starts and asks the player state
        for (eng::Object* child : object->children()) notices += child->name == "i_tips" && child->activeSelf();
        engine_.destroy(object);
        engine_.runFrame(1.0 / 60.0);
    }
    // The second lobby finds the same damage already told, so two visits give one notice.
    EXPECT_EQ(notices, 1);
}

} // namespace
} // namespace game

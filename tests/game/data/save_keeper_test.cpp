// The save keeper under a refusing disk: what waits goes again with the next save or the
// background retry, in one commit, newest values winning; refusals are counted and end
// with the retry that stores everything.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "game/data/save_keeper.h"
#include "tests/game/data/data_test_support.h"
#include "tests/game/data/failing_store.h"

namespace game {
namespace {

// The engine writes to failing_, which passes on to store_ what it does not refuse, so store_
// shows what really got saved. The two counters record how often the keeper announced a failure or
// a recovery. store_ must be declared before failing_, since members are built in that order and
// failing_ is made from it.
class SaveKeeperTest : public testing::Test {
protected:
    SaveKeeperTest() {
        engine_.log().setConsole(nullptr);
        engine_.setStore(&failing_);
        SaveKeeper::saveFailed.subscribe(this, std::function<void()>([this] { ++failed_; }));
        SaveKeeper::saveRecovered.subscribe(this, std::function<void()>([this] { ++recovered_; }));
    }

    // Counts from the writes made so far: after 3 writes it refuses the 4th. Writes after that one
    // go through, so each refusal has to be asked for anew.
    void refuseNextWrite() { failing_.failAt = failing_.writes + 1; }

    eng::Engine engine_;
    test::RecordingStore store_;
    test::FailingStore failing_{store_};
    int failed_ = 0;
    int recovered_ = 0;
};

// The first save, golds 120 and keys 3, is refused and waits. The second brings golds 140 and
// guideIndex 2; both go out together as one commit of three keys, where 140 replaces the waiting
// 120 and the 3 is carried along.
TEST_F(SaveKeeperTest, ARefusedSaveGoesAgainWithTheNextSaveInOneCommitAndTheNewerValueWins) {
    refuseNextWrite();
    EXPECT_FALSE(SaveKeeper::commit({{"playerGolds", 120}, {"playerKeyNum", 3}}));
    EXPECT_TRUE(SaveKeeper::hasUnsaved());
    EXPECT_TRUE(store_.values.empty());
    EXPECT_EQ(failed_, 1);

    EXPECT_TRUE(SaveKeeper::commit({{"playerGolds", 140}, {"guideIndex", 2}}));
    EXPECT_FALSE(SaveKeeper::hasUnsaved());
    ASSERT_EQ(store_.commits.size(), 1u);
    EXPECT_EQ(store_.commits[0], test::keys({"playerGolds", "playerKeyNum", "guideIndex"}));
    EXPECT_EQ(std::get<int>(store_.values.at("playerGolds")), 140);
    EXPECT_EQ(std::get<int>(store_.values.at("playerKeyNum")), 3);
    EXPECT_EQ(recovered_, 1);
}

TEST_F(SaveKeeperTest, TheBackgroundRetryWaitsItsIntervalCountsRefusalsAndEndsTheRunOfThem) {
    refuseNextWrite();
    SaveKeeper::commit({{"logOutTime", std::string("639000000000000000")}});
    // The interval is measured on the engine's unscaled time, so the test passes later times to
    // retryWhenDue instead of waiting.
    const double refusedAt = engine_.time().unscaledTime;

    SaveKeeper::retryWhenDue(refusedAt + SaveKeeper::kRetrySeconds / 2);
    EXPECT_EQ(failing_.commits, 0) << "too early for another try";
    refuseNextWrite();
    // At exactly the full interval the retry is due. It is refused as well, which raises attempts
    // to 2 within the same failure record but does not raise saveFailed a second time.
    SaveKeeper::retryWhenDue(refusedAt + SaveKeeper::kRetrySeconds);
    EXPECT_EQ(failed_, 1) << "a background retry is not told again";
    ASSERT_EQ(SaveKeeper::failures().size(), 1u);
    EXPECT_EQ(SaveKeeper::failures()[0].attempts, 2);
    EXPECT_FALSE(SaveKeeper::failures()[0].saved);
    EXPECT_EQ(SaveKeeper::lastReason(), "save.db cannot be written: the disk is full");

    // A direct retry does not wait for the interval. Its success marks the existing record as
    // saved instead of removing it, which is why the later refusal below makes the list 2 long.
    EXPECT_TRUE(SaveKeeper::retry());
    EXPECT_TRUE(SaveKeeper::failures()[0].saved);
    EXPECT_EQ(store_.text("logOutTime"), "639000000000000000");
    EXPECT_EQ(recovered_, 1);

    // A later refusal starts a run of its own.
    refuseNextWrite();
    SaveKeeper::commit({{"isSoundOn", 0}});
    EXPECT_EQ(SaveKeeper::failures().size(), 2u);
}

} // namespace
} // namespace game

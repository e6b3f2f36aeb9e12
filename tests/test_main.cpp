// The test program's entry: every test starts, and leaves, with the game's statics at
// their start values, so no fixture resets them by hand and nothing leaks between tests.
#include <gtest/gtest.h>

#include "game/shell/game_statics.h"

namespace {

class GameStaticsReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { game::resetGameStatics(); }
    void OnTestEnd(const ::testing::TestInfo&) override { game::resetGameStatics(); }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new GameStaticsReset);
    return RUN_ALL_TESTS();
}

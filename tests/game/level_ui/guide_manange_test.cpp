// The tutorial keeper's stored step: who starts the tutorial, and what it stores.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/object.h"
#include "game/level_ui/guide_manange.h"
#include "game/shell/framework_init.h"
#include "tests/game/data/data_test_support.h"

namespace game {
namespace {

struct GuideCase {
    bool isShowGuide;
    int stored; // -1: never stored
    int guideIndex;
};
std::ostream& operator<<(std::ostream& out, const GuideCase& c) {
    return out << "tutorial " << (c.isShowGuide ? "on" : "off") << ", stored " << c.stored;
}

class GuideManangeTest : public test::PlayerStateFixture, public testing::WithParamInterface<GuideCase> {
protected:
    GuideManangeTest() {
        // Counts saves by the exact log message, so changing that text in the keeper breaks the
        // count.
        engine_.log().addListener([this](eng::LogLevel, std::string_view message, std::string_view) {
            if (message == "Guide Save !!") ++saves;
        });
    }
    int saves = 0;
};

TEST_P(GuideManangeTest, OnlyAFreshPlayerOrOneAtTheFirstStepStartsTheTutorial) {
    const GuideCase c = GetParam();
    FrameworkInit::isShowGuide = c.isShowGuide;
    // A case with -1 leaves the key absent, as for a new player, instead of storing -1.
    if (c.stored >= 0) store_.setInt("guideIndex", c.stored);
    store_.clearCommits();

    // No frame runs before the checks, so the keeper must load, correct and store its step while
    // the component is being added.
    auto* keeper = engine_.createObject("FrameworkInit")->addComponent<GuideManange>();
    EXPECT_EQ(GuideManange::instance, keeper);
    EXPECT_EQ(GuideManange::guideIndex, c.guideIndex);
    EXPECT_EQ(store_.getInt("guideIndex", -1), c.guideIndex);
    // Exactly one commit is allowed, holding this key alone, even when the stored step was already
    // right.
    EXPECT_EQ(store_.commits, std::vector<std::set<std::string>>{test::keys({"guideIndex"})});
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(GuideManange::isDoGuide);
    engine_.destroy(&keeper->object());
    // Destruction takes effect as a frame runs; only then must the static instance be cleared.
    engine_.runFrame(1.0 / 60.0);
    EXPECT_EQ(GuideManange::instance, nullptr);
}

// With the tutorial on, steps 0 and 1 are kept and a missing step becomes 0. A tutorial left at 2
// or 17 is not resumed but set to 100, and so is every case with the tutorial off.
INSTANTIATE_TEST_SUITE_P(Steps, GuideManangeTest,
                         testing::Values(GuideCase{true, -1, 0}, GuideCase{true, 0, 0}, GuideCase{true, 1, 1},
                                         GuideCase{true, 2, 100}, GuideCase{true, 17, 100},
                                         GuideCase{true, 100, 100}, GuideCase{false, -1, 100},
                                         GuideCase{false, 1, 100}));

} // namespace
} // namespace game

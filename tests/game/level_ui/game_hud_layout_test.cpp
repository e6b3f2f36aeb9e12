// The HUD built from its layout: the star bar fills towards the top score, and the
// star marks sit along it where their scores are, in chapter and in endless play.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/render/render_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "game/level_ui/game_hud_control.h"
#include "game/turret/control_of_pl.h"
#include "tests/game/level_ui/level_hud_fixture.h"

namespace game {
namespace {

struct BarCase {
    int mode;                        // selectGameMode
    std::vector<float> markFractions; // where each shown holder sits along the bar
    int score;
    float fill;
    int stars;
};
std::ostream& operator<<(std::ostream& out, const BarCase& c) { return out << (c.mode ? "endless" : "chapter"); }

class HudBarTest : public test::LevelHudFixture, public ::testing::WithParamInterface<BarCase> {
protected:
    // The level data must be in place before the HUD is built from it. With a top score of 400,
    // the thresholds 100, 200 and 400 give the mark positions 0.25, 0.5 and 1.
    void SetUp() override {
        start();
        eng::RenderRegistry::of(engine_).setScreenSize({750.f, 1334.f});
        makeTurret();
        turret->_levelData = GameData::instance().levelData.front();
        turret->_levelData.star1 = 100;
        turret->_levelData.star2 = 200;
        turret->_levelData.star3 = 400;
        makeBuiltHud();
    }
};

TEST_P(HudBarTest, TheMarksSitWhereTheirScoresAreAndTheBarFillsTowardsTheTopScore) {
    const BarCase& c = GetParam();
    // The mode is set before the first frame, because the HUD lays out its marks for that mode
    // when it starts.
    GameBean::selectGameMode = c.mode;
    frames(1);
    ASSERT_TRUE(hud->i_progress);
    const float width = hud->i_progress->layout()->size().x;
    std::vector<float> shown;
    for (const auto& mark : hud->i_stars) {
        eng::Object* holder = mark->parent();
        // Only active holders count, so a chapter case must show three marks and the endless case
        // five. Dividing by the bar's width makes the position comparable with the fill.
        if (holder->activeSelf()) shown.push_back(eng::RectLayout::of(*holder)->anchoredPosition().x / width);
    }
    ASSERT_EQ(shown.size(), c.markFractions.size());
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(shown[i], c.markFractions[i], 0.01f) << "mark " << i;

    hud->setScores(c.score);
    // The fill is checked after thirty frames, which gives the bar time to reach its target.
    frames(30);
    EXPECT_NEAR(hud->i_progress->fillAmount, c.fill, 0.001f);
    EXPECT_EQ(hud->currLevelStar, c.stars);
    // A mark's holder shows that the star exists in this mode; the mark's own active flag shows
    // that it has been earned.
    int lit = 0;
    for (const auto& mark : hud->i_stars) lit += mark->activeSelf() ? 1 : 0;
    EXPECT_EQ(lit, c.stars);
}

// In a chapter 200 of 400 points fills half the bar, and 999 is capped at a full bar with three
// stars. In endless play 2500 points fill 0.2, so the bar is full at 12500.
INSTANTIATE_TEST_SUITE_P(Bars, HudBarTest,
                         ::testing::Values(BarCase{0, {0.25f, 0.5f, 1.f}, 200, 0.5f, 2},
                                           BarCase{0, {0.25f, 0.5f, 1.f}, 999, 1.f, 3},
                                           // The bar is full at the fifth star, not the first.
                                           BarCase{1, {0.2f, 0.4f, 0.6f, 0.8f, 1.f}, 2500, 0.2f, 1}));

// This test has no parameter. It can share the fixture only because SetUp does not call GetParam,
// which fails outside a parameterised test.
TEST_F(HudBarTest, TheHudsPanelsAreBoundAndHiddenWhenItStarts) {
    frames(1);
    for (eng::Object* panel : {hud->p_moveBack.get(), hud->p_win.get(), hud->p_lose.get(), hud->p_winEndless.get()}) {
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->activeSelf()) << panel->name;
    }
    EXPECT_EQ(hud->winStars.size(), 3u);
    EXPECT_FALSE(hud->b_goldRevive->activeSelf()) << "the gold revive waits to be offered";
    ASSERT_TRUE(hud->graphicRaycaster);
    EXPECT_FALSE(hud->graphicRaycaster->blocksRaycasts) << "touches pass until the start rush ends";
}

} // namespace
} // namespace game

// The HUD's start in a real level: its own object's place, the score skill's points per
// ball from the skill table, and the equipped end-hole skin shown on the hole.
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/game_bean.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_scene.h"
#include "game/shell/framework_init.h"

namespace game {
namespace {

// Loads the real "Level 2" scene and reads what the HUD set up by itself during its start. The
// fixture registers the level scenes on the test's own engine, and startLevel loads the level,
// runs it briefly and hands back the HUD through its static instance. The player's choices live in
// static GameBean fields, so the skill and skin cases write them before startLevel. Writing them
// afterwards would test a HUD that had already started.
class HudStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerLevelScenes(engine.scenes());
    }
    GameHUDControl* startLevel() {
        engine.scenes().loadNow("Level 2");
        // The frames let the scene's components start before the test reads them.
        runner.runFrames(2);
        return GameHUDControl::instance;
    }

    eng::Engine engine;
    eng::HeadlessRunner runner{engine};
};

TEST_F(HudStartTest, TheHudsObjectSitsAtItsPlaceOffTheLevel) {
    GameHUDControl* hud = startLevel();
    ASSERT_NE(hud, nullptr);
    const eng::Vec3 at = hud->object().position();
    EXPECT_FLOAT_EQ(at.x, 0.f);
    EXPECT_FLOAT_EQ(at.y, 20.f);
    EXPECT_FLOAT_EQ(at.z, 0.f);
}

struct SkillCase {
    int skill;  // skill_select_index
    int level;  // that skill's level
    int points; // Score_OneBall and Score_Bonuse after the start
};
std::ostream& operator<<(std::ostream& out, const SkillCase& c) { return out << "skill " << c.skill << " level " << c.level; }

class HudScoreSkillTest : public HudStartTest, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(HudScoreSkillTest, TheScoreSkillRaisesThePointsPerBallByItsTableValue) {
    const SkillCase& c = GetParam();
    GameBean::skill_select_index = c.skill;
    // The level goes into the slot of the skill chosen above. Skills 0 and 2 at level 10 must
    // still give 12 points, which shows that only skill 1 raises them.
    GameBean::skillLv[size_t(c.skill)] = c.level;
    GameHUDControl* hud = startLevel();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->Score_OneBall, c.points);
    // Both values must carry the same raise: at level 10 the 12 points grow by 50 % to 18, and at
    // level 0 they stay 12.
    EXPECT_EQ(hud->Score_Bonuse, c.points);
}

// The score skill's table: 5 % a level. 12 points raised by 15 % are 13.8, cut to 13.
INSTANTIATE_TEST_SUITE_P(Skills, HudScoreSkillTest,
                         ::testing::Values(SkillCase{1, 0, 12}, SkillCase{1, 3, 13}, SkillCase{1, 10, 18},
                                           SkillCase{0, 10, 12}, SkillCase{2, 10, 12}));

struct HoleSkinCase {
    // In these cases 2 marks the skin in use: {1, 2, 1} shows skin 1. With no 2 at all, as in {1,
    // 0, 0}, skin 0 is expected.
    std::array<int, 3> states; // skin_state_d
    size_t shown;              // the skin on the hole
};
std::ostream& operator<<(std::ostream& out, const HoleSkinCase& c) {
    return out << c.states[0] << c.states[1] << c.states[2];
}

class HudHoleSkinTest : public HudStartTest, public ::testing::WithParamInterface<HoleSkinCase> {};

TEST_P(HudHoleSkinTest, TheHoleShowsTheSkinInUse) {
    GameBean::skin_state_d = GetParam().states;
    GameHUDControl* hud = startLevel();
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(hud->spx_dongkou_list.size(), 3u);
    eng::Object* hole = engine.find("Finish Base");
    ASSERT_NE(hole, nullptr);
    const eng::Sprite& shown = hole->getComponent<eng::SpriteRenderer>()->sprite;
    for (size_t i = 0; i < hud->spx_dongkou_list.size(); ++i) {
        // Comparing the two truth values checks every skin, not just the expected one: the hole's
        // texture must match at the index shown and differ at the other two. Two skins sharing a
        // texture would fail as well.
        EXPECT_EQ(shown.texture == hud->spx_dongkou_list[i].texture, i == GetParam().shown) << "skin " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, HudHoleSkinTest,
                         ::testing::Values(HoleSkinCase{{2, 1, 0}, 0}, HoleSkinCase{{1, 2, 1}, 1},
                                           HoleSkinCase{{1, 1, 2}, 2}, HoleSkinCase{{1, 0, 0}, 0}));

} // namespace
} // namespace game

// The pause panel: it holds every line and opens from its button, from P or Space and
// when the window loses focus during play; its button and the back key close it; the
// music and sound switches store the settings, with one click only when sound goes off.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/headless_runner.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/ui/toggle.h"
#include "game/chain/main_start.h"
#include "game/level_ui/game_hud_control.h"
#include "game/level_ui/guide_manange.h"
#include "game/scenes/level_hud.h"
#include "game/shell/framework_init.h"
#include "game/shell/music_control.h"
#include "game/shell/sound_play.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"
#include "tests/game/level_ui/level_hud_fixture.h"

namespace game {
namespace {

// A level in play with the tutorial done, one moving line and the full HUD layout. Tests open and
// close the panel through the HUD, the keyboard or a focus change, then read three traces of it:
// the panel, the shared pause flag and the line's speed.
class HudPauseTest : public test::LevelHudFixture {
protected:
    void SetUp() override {
        start();
        GuideManange::guideIndex = GuideManange::kGuideDone;
        makeTurret();
        turret->_levelData = GameData::instance().levelData.front();
        line = &addLine();
        // Current and saved speed start equal and above 0, so both a held line and a resumed one
        // can be recognised.
        line->BaseSpeed = line->saveBaseSpeed = 1.5f;
        makeBuiltHud();
        frames(1);
        turret->Player_off = 0;
    }
    // Both parts are needed, because the pause flag is shared: the revive offer sets it too,
    // without this panel.
    bool paused() const { return hud->p_pause->activeSelf() && GameHUDControl::isGamePause; }
    // A queued key takes effect when a frame runs, so one frame is part of the press.
    void press(eng::Key key) {
        engine_.input().queueKey(key);
        frames(1);
    }

    MainStart* line = nullptr;
};

TEST_F(HudPauseTest, ThePauseButtonHoldsEveryLineAndItsCloseButtonResumes) {
    ASSERT_TRUE(hud->p_pause);
    EXPECT_FALSE(hud->p_pause->activeSelf()) << "hidden when the level starts";
    hud->showPause();
    frames(3);
    EXPECT_TRUE(paused());
    EXPECT_EQ(line->BaseSpeed, 0.f);
    // The closing entry must be there while the panel is open, or the back key would have nothing
    // to close.
    ASSERT_EQ(FrameworkInit::closeList.size(), 1u) << "the back key can close it";
    hud->click_closePause();
    frames(2);
    EXPECT_FALSE(hud->p_pause->activeSelf());
    EXPECT_FALSE(GameHUDControl::isGamePause);
    // The line comes back at the speed it had before the hold, not at some default.
    EXPECT_EQ(line->BaseSpeed, 1.5f);
}

TEST_F(HudPauseTest, TheBackKeyClosesThePanel) {
    hud->showPause();
    frames(2);
    // What the back key does with the top of its stack.
    ASSERT_EQ(FrameworkInit::closeList.size(), 1u);
    // The newest window is at the end of the list, and it has to be this panel.
    EXPECT_EQ(FrameworkInit::closeList.back().obj.get(), hud->p_pause.get());
    // Runs the stored closing action itself, so the test does not depend on how the key is read.
    FrameworkInit::closeList.back().closeWindow();
    frames(1);
    EXPECT_FALSE(hud->p_pause->activeSelf());
    EXPECT_FALSE(GameHUDControl::isGamePause);
}

TEST_F(HudPauseTest, ThePauseButtonDoesNothingDuringTheTutorial) {
    // Set after the HUD has started, so the tutorial has to be checked at the moment the button is
    // pressed.
    GuideManange::isDoGuide = true;
    hud->showPause();
    frames(1);
    EXPECT_FALSE(hud->p_pause->activeSelf());
    EXPECT_FALSE(GameHUDControl::isGamePause);
}

struct KeyCase {
    const char* name;
    eng::Key key;
    // False means that the key leaves the panel closed, as Escape does here.
    bool opens;
};

class HudPauseKeyTest : public HudPauseTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(HudPauseKeyTest, PAndSpaceOpenAndCloseThePanelAndEscapeStaysTheBackKey) {
    press(GetParam().key);
    EXPECT_EQ(paused(), GetParam().opens);
    // Escape opened nothing, so there is no panel left to close and the rest does not apply.
    if (!GetParam().opens) return;
    // The same key has to work while the level is held, or a player who paused from the keyboard
    // could not resume that way.
    press(GetParam().key);
    frames(1);
    EXPECT_FALSE(hud->p_pause->activeSelf());
    EXPECT_FALSE(GameHUDControl::isGamePause);
}

INSTANTIATE_TEST_SUITE_P(Keys, HudPauseKeyTest,
                         testing::Values(KeyCase{"P", eng::Key::P, true}, KeyCase{"Space", eng::Key::Space, true},
                                         KeyCase{"Escape", eng::Key::Escape, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(HudPauseTest, LosingFocusPausesOnlyDuringPlay) {
    engine_.sendAppFocus(false);
    frames(1);
    EXPECT_TRUE(paused());
    // The second half needs the panel closed again; otherwise its last check would be looking at
    // the first pause.
    hud->click_closePause();
    frames(1);

    // With the revive offer open, the level is already held under its own panel.
    hud->p_moveBack->setActive(true);
    engine_.sendAppFocus(false);
    frames(1);
    EXPECT_FALSE(hud->p_pause->activeSelf());
}

TEST_F(HudPauseTest, TheSwitchesShowAndStoreTheSettings) {
    ASSERT_TRUE(hud->toggle_music && hud->toggle_sound);
    EXPECT_TRUE(hud->toggle_music->isOn());
    // Setting the switch runs its handler, which writes the setting as 0 or 1.
    hud->toggle_music->setIsOn(false);
    EXPECT_EQ(GameBean::isMusicOn, 0);
    hud->toggle_sound->setIsOn(false);
    EXPECT_EQ(GameBean::isSoundOn, 0);

    // A new level shows the stored settings.
    start();
    // The settings have to survive start(), otherwise the new HUD would have nothing but defaults
    // to show.
    EXPECT_EQ(GameBean::isMusicOn, 0);
    EXPECT_EQ(GameBean::isSoundOn, 0);
    // A second HUD from the same layout has to take its switches from the stored values, as it has
    // not been touched itself.
    GameHUDControl* next = engine_.createObject("Next HUD")->addComponent<GameHUDControl>();
    buildLevelHud(*next);
    frames(1);
    EXPECT_FALSE(next->toggle_music->isOn());
    EXPECT_FALSE(next->toggle_sound->isOn());
}

// No frame runs between the two calls, so the click from switching off is still counted when the
// sound goes on again. The count staying at 1 therefore means that no second click was started.
TEST_F(HudPauseTest, SwitchingTheSoundOffPlaysOneClickAndOnPlaysNone) {
    listenForClicks();
    auto clicks = [this] { return clicksPlaying(); };
    hud->showSoundSwitch(false);
    EXPECT_EQ(clicks(), 1);
    hud->showSoundSwitch(true);
    EXPECT_EQ(clicks(), 1);
}

} // namespace
} // namespace game

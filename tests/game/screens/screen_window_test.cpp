// The window helper: a window opened in the scene or as a panel scene goes on the
// back-key stack and hears the player's notices; closing stops that, pops it away and
// hides it or unloads its scene; a window closed by its own button leaves a stale entry.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "game/screens/screen_window.h"
#include "tests/game/screens/screen_test_support.h"

namespace game {
namespace {

using test::ProbeScreen;

// Runs a small probe screen, laid out from memory, through opening, closing and reopening, and
// compares three things after each step: the window's open state, whether its object is still
// visible, and the entries in FrameworkInit::closeList. Closing takes effect in two stages, the
// state at once and the hiding or unloading after the shrink, so the tests run frames between the
// two. The same probe is used as a window in the scene and as a panel scene of its own.
class ScreenWindowTest : public test::ScreenTest {
protected:
    ScreenWindowTest() { layouts.files["probe"] = test::kProbeWindow; }

    // Presses the button through its component, without a touch, so it also works while the window
    // is shrinking.
    void pressClose(ProbeScreen& screen) {
        screen.object().findChild("p_probe/Card/b_close")->getComponent<eng::Button>()->click();
    }
};

TEST_F(ScreenWindowTest, AWindowOpenInTheSceneIsOnTheBackKeyStackAndHearsTheNotices) {
    ProbeScreen& screen = ScreenWindow::build<ProbeScreen>("probe");
    ScreenWindow& window = *screen.window();
    EXPECT_FALSE(screen.object().activeSelf()) << "built hidden";
    EXPECT_TRUE(FrameworkInit::closeList.empty());

    window.open();
    EXPECT_TRUE(screen.object().activeSelf());
    ASSERT_EQ(FrameworkInit::closeList.size(), 1u);
    EXPECT_EQ(FrameworkInit::closeList.back().obj.get(), &screen.object());
    EXPECT_EQ(screen.refreshes, 1) << "a window opens refreshed";
    // Each notice has its own counter: the HUD notice takes refreshes from 1 at opening to 2, and
    // the text notice raises textRefreshes alone.
    GameBean::updateHUD.raise();
    GameBean::updateText.raise();
    EXPECT_EQ(screen.refreshes, 2);
    EXPECT_EQ(screen.textRefreshes, 1);

    // The back key runs the entry, which asks the screen.
    FrameworkInit::closeList.back().closeWindow();
    // ProbeScreen::backKey counts the call and closes the window itself, so the entry leaves the
    // decision to the screen.
    EXPECT_EQ(screen.backKeys, 1);
    EXPECT_FALSE(window.isOpen());
    GameBean::updateHUD.raise();
    EXPECT_EQ(screen.refreshes, 2) << "a closed window no longer refreshes";
    frames(20);
    EXPECT_FALSE(screen.object().activeSelf()) << "hidden once it has shrunk away";
}

TEST_F(ScreenWindowTest, AWindowClosedByItsOwnButtonLeavesAStaleEntryAndOpensAgain) {
    ProbeScreen& screen = ScreenWindow::build<ProbeScreen>("probe");
    screen.window()->open();
    frames(2);
    pressClose(screen);
    pressClose(screen); // pressed again while it shrinks: one close
    frames(20);
    ASSERT_EQ(FrameworkInit::closeList.size(), 1u);
    // Closing by the button does not take the entry off the list. It counts as stale if its object
    // is gone or no longer active.
    eng::Object* stale = FrameworkInit::closeList.back().obj.get();
    EXPECT_TRUE(stale == nullptr || !stale->activeInHierarchy()) << "the back key will discard it";

    screen.window()->open();
    frames(20);
    EXPECT_TRUE(screen.object().activeSelf());
    // Reopening adds an entry of its own above the stale one, which makes two.
    EXPECT_EQ(FrameworkInit::closeList.size(), 2u);
    EXPECT_FLOAT_EQ(screen.object().findChild("p_probe/Card")->localScale.x, 1.f) << "popped in again";
}

TEST_F(ScreenWindowTest, OpeningAgainWhileItShrinksAwayKeepsItOpen) {
    ProbeScreen& screen = ScreenWindow::build<ProbeScreen>("probe");
    screen.window()->open();
    frames(20);
    screen.close();
    // Two frames leave the shrinking under way, so the window is reopened in the middle of it. The
    // 30 frames that follow are more than a close needs to finish.
    frames(2);
    screen.window()->open();
    frames(30);
    EXPECT_TRUE(screen.window()->isOpen());
    EXPECT_TRUE(screen.object().activeSelf()) << "the first close's end does not hide the reopened window";
}

TEST_F(ScreenWindowTest, APanelSceneOpensOnTopAndClosingUnloadsIt) {
    ScreenWindow::registerScene<ProbeScreen>(engine.scenes(), "Probe Scene", "probe");
    // Gives the panel a scene to lie on, loaded at once and with nothing in it.
    engine.scenes().registerBuilder("Level", [](eng::Scene&, int) {});
    engine.scenes().loadNow("Level");
    LoadScene::loadSceneAdd("Probe Scene");
    frames(1);
    eng::Scene* panel = engine.scenes().find("Probe Scene");
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->roots().size(), 1u);
    auto* screen = panel->roots().front()->getComponent<ProbeScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->window()->isOpen());
    ASSERT_EQ(FrameworkInit::closeList.size(), 1u);
    EXPECT_EQ(screen->window()->sceneName(), "Probe Scene");

    pressClose(*screen);
    frames(20);
    EXPECT_EQ(engine.scenes().find("Probe Scene"), nullptr) << "unloaded";
    ASSERT_EQ(FrameworkInit::closeList.size(), 1u);
    // The entry stays, but its reference has become null because the window's object went with the
    // scene.
    EXPECT_EQ(FrameworkInit::closeList.back().obj.get(), nullptr) << "a stale entry whose window is gone";
    // Nothing may stay subscribed after the unload, as a later notice would reach a screen that no
    // longer exists.
    EXPECT_EQ(GameBean::updateHUD.subscriberCount(), 0u);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ScreenWindowTest, APanelSceneWithABrokenLayoutIsReportedAndUnloaded) {
    // "dial" is a kind the layout builder rejects. The message has to name both the layout file
    // and the widget's path, so that the broken place can be found.
    layouts.files["broken"] = R"({"name": "Broken", "kind": "canvas", "children": [{"name": "p_probe", "kind": "dial"}]})";
    ScreenWindow::registerScene<ProbeScreen>(engine.scenes(), "Broken Scene", "broken");
    LoadScene::loadSceneAdd("Broken Scene");
    frames(3);
    EXPECT_EQ(engine.scenes().find("Broken Scene"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("ui/broken.json: widget 'Broken/p_probe'"), std::string::npos) << errors.front();
    // The window was never opened, so the back key has no entry to find.
    EXPECT_TRUE(FrameworkInit::closeList.empty());
}

} // namespace
} // namespace game

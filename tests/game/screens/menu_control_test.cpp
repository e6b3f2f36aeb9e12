// The title screen's small widgets: the play button into the lobby with its launch event,
// the floating text that removes itself once faded, and the effects fitted to the screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/clip_player.h"
#include "engine/anim/ui_particle_emitter.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/platform/ad_platform.h"
#include "game/screens/coin_view.h"
#include "game/screens/menu_control.h"
#include "game/screens/ui_particle_scale.h"
#include "tests/game/platform/sdk_test_support.h"
#include "tests/game/screens/screen_test_support.h"

namespace game {
namespace {

using test::vornCall;

// Puts the title screen's widgets into a bare engine, runs a few frames and reads the outcome from
// the scene list, the recorded SDK calls and the objects themselves. Building comes first, then a
// frame for the components to start, then the action or the wait. Some checks depend on a change
// made before that first frame, such as stopping the clip.
class TitleWidgetsTest : public test::ScreenTest {
protected:
    TitleWidgetsTest() {
        // An empty scene under the lobby's name is enough here, since the test asks only which
        // scene becomes active.
        engine.scenes().registerBuilder("Level", [](eng::Scene&, int) {});
    }
    // Built after the base's engine, which it is given, and destroyed before it.
    test::SdkSetup sdk{engine};
};

TEST_F(TitleWidgetsTest, PlayLoadsTheLobbyStraightAndSendsTheLaunchEvent) {
    const eng::BuiltLayout built = GameLayouts::build("title", nullptr);
    MenuControl::attachTo(built);
    frames(1);
    eng::LayoutBinder(built).object("b_play").getComponent<eng::Button>()->click();
    // The target's name is set within the click itself; the scene becomes active during the frame
    // run below.
    EXPECT_EQ(LoadScene::sceneName, "Level");
    EXPECT_NE(std::find(sdk.sdk->calls.begin(), sdk.sdk->calls.end(),
                        vornCall("FirebaseTrackEvent", {std::string(ADPlatform::FireBase_LaunchGame)})),
              sdk.sdk->calls.end());
    frames(1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A floating text under a parent, made a CoinView; it starts on the next frame.
eng::Object& floatingText(eng::Engine& engine, float startAlpha = 1.f) {
    eng::Object* parent = engine.createObject("Gold");
    eng::Object* text = engine.createObject("t_add", parent);
    text->addComponent<eng::Text>("+10")->color.a = startAlpha;
    CoinView::attach(*text);
    return *text;
}

TEST_F(TitleWidgetsTest, AFloatingTextRisesFadesAndRemovesItselfOnceTransparent) {
    eng::Object& text = floatingText(engine);
    // The reference turns false once the object is destroyed. After the last frames the test asks
    // it alone, because text may no longer refer to a living object.
    const eng::Ref<eng::Object> alive(&text);
    frames(1);
    ASSERT_TRUE(text.getComponent<eng::ClipPlayer>()->isPlaying(CoinView::kClipName));
    frames(30);
    ASSERT_TRUE(alive) << "still visible half way";
    EXPECT_GT(text.localPosition.y, 0.f) << "it climbs";
    // Runs the clip's whole length again on top of the 31 frames already past, plus four frames
    // for the removal that follows the fade.
    frames(static_cast<int>(CoinView::kClipSeconds * 60.f) + 4);
    EXPECT_FALSE(alive) << "gone on the physics step after it faded out";
}

TEST_F(TitleWidgetsTest, AFloatingTextThatNeverFadesStays) {
    eng::Object& text = floatingText(engine);
    // Stopped before the first frame, so the alpha stays at 1. The text then outlives 200 frames,
    // which shows that removal depends on the fade and not on time.
    text.getComponent<eng::ClipPlayer>()->setEnabled(false); // its clip never runs
    const eng::Ref<eng::Object> alive(&text);
    frames(200);
    EXPECT_TRUE(alive);
}

// The factor multiplies the scale an effect had before: at 1080 x 2340 the effect scaled 2 ends at
// 2 x 0.2595 = 0.519, and the unscaled one at 0.2595.
struct ScreenCase {
    float width, height;
    float factor;
};

TEST_F(TitleWidgetsTest, EffectsShrinkOnScreensNarrowerThanTheReferenceRatioAndKeepTheirScaleOnWiderOnes) {
    for (ScreenCase c : {ScreenCase{1080.f, 2340.f, 0.2595f}, ScreenCase{2000.f, 1000.f, 1.f},
                         ScreenCase{750.f, 1334.f, 0.3162f}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        eng::RenderRegistry::of(engine).setScreenSize({c.width, c.height});
        eng::Object* root = engine.createObject("Panel");
        eng::Object* shown = engine.createObject("eff_shown", root);
        shown->addComponent<eng::UiParticleEmitter>();
        shown->localScale = {2.f, 2.f, 1.f};
        eng::Object* hidden = engine.createObject("eff_hidden", engine.createObject("Inner", root));
        hidden->addComponent<eng::UiParticleEmitter>();
        hidden->setActive(false);
        // Added after both effects exist, since it has recorded them by the time it is returned:
        // the count is checked before any frame runs.
        auto* scale = root->addComponent<UIParticleScale>();
        ASSERT_EQ(scale->scaleDatas.size(), 2u) << "inactive effects are recorded too";
        frames(1);
        EXPECT_NEAR(shown->localScale.x, 2.f * c.factor, 1e-3f);
        EXPECT_NEAR(shown->localScale.y, 2.f * c.factor, 1e-3f);
        EXPECT_NEAR(hidden->localScale.x, c.factor, 1e-3f);
        // Removes this size's panel, so the next size starts with new effects at their own scale.
        engine.destroy(root);
        frames(1);
    }
}

} // namespace
} // namespace game

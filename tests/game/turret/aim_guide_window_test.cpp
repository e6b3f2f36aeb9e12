// The aim guide and the mouse's aim stand down while a window of the interface lies over
// the level (the welcome-back earnings, the reward pop-up, the rating prompt, any window
// whose dimming covers the screen); a passing notice leaves them be.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>

#include "engine/core/object.h"
#include "engine/core/input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "game/data/game_bean.h"
#include "game/screens/tips_control.h"
#include "game/turret/aim_guide.h"
#include "tests/game/chain/chain_fixture.h"

namespace game {
namespace {

// A cannon at (0, -5) pointing straight up over a shooting area, and the pop-up service.
class AimGuideWindowTest : public test::ChainFixture {
protected:
    static constexpr eng::Vec2 kPointer{560.f, 900.f}; // screen pixels, up and to the right

    void SetUp() override {
        ChainFixture::SetUp();
        {
            eng::Engine::BuildScope scope(engine);
            makeLine(4000);
            turret->sceneLevel = LevelData{};
            makeAimingField();
            makeCannon({0.f, -5.f});
        }
        tips = &TipsControl::create(engine);
        GameBean::aimGuide = 1;
        GameHUDControl::gameMode = 0;
        runFrames(2);
    }

public:
    TipsControl* tips = nullptr;
    eng::Engine& world() { return engine; }

protected:
    const AimGuide& guide() { return *engine.find("Aim Guide")->getComponent<AimGuide>(); }

    // Whether the guide shows and a hovering mouse turns the cannon.
    bool aims() {
        turret->Player->setRotation(90.f);
        engine.input().queuePointerHover(kPointer);
        runFrames(2);
        const bool turned = std::abs(turret->Player->rotation() - 90.f) > 1e-3f;
        EXPECT_EQ(turned, guide().shown()) << "the guide and the mouse's aim go together";
        return guide().shown();
    }
};

TEST_F(AimGuideWindowTest, StandsDownWhileAWindowLiesOverTheLevel) {
    using namespace std::chrono_literals;
    struct Case {
        const char* what;
        std::function<void(AimGuideWindowTest&)> open;
        std::function<void(AimGuideWindowTest&)> close;
        bool aims;
    };
    const Case cases[] = {
        {"welcome-back earnings", [](AimGuideWindowTest& t) { t.tips->showOffline(180, 3h); },
         [](AimGuideWindowTest& t) { t.tips->p_offlineEarnings->setActive(false); }, false},
        {"reward pop-up", [](AimGuideWindowTest& t) { t.tips->showGetRes({{TipsControl::kGoldId, 50}}); },
         [](AimGuideWindowTest& t) { t.tips->p_getRes->setActive(false); }, false},
        {"rating prompt", [](AimGuideWindowTest& t) { t.tips->p_rate->setActive(true); },
         [](AimGuideWindowTest& t) { t.tips->p_rate->setActive(false); }, false},
        {"another screen's dimming",
         [](AimGuideWindowTest& t) {
             eng::Canvas* window = eng::Canvas::create(t.world(), "Window", 20);
             eng::RectLayout* dim = eng::RectLayout::create(window->object(), "Dim");
             dim->stretch();
             dim->object().addComponent<eng::Image>();
         },
         [](AimGuideWindowTest& t) { t.world().destroy(t.world().find("Window")); }, false},
        {"a passing notice", [](AimGuideWindowTest& t) { t.tips->showNoGoldTips(); }, [](AimGuideWindowTest&) {}, true},
    };
    ASSERT_TRUE(aims()) << "in play with nothing over the level";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open(*this);
        EXPECT_EQ(aims(), c.aims);
        c.close(*this);
        runFrames(1);
        EXPECT_TRUE(aims()) << "once the window has gone";
    }
}

} // namespace
} // namespace game

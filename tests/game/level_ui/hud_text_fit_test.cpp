// Every text of the level's interface (the bars, each panel, the pop-up service's panels)
// in every language, on small, large and tall windows: it is drawn inside its rectangle,
// no button of its panel covers it, and it breaks into the same lines as on the reference
// screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/null/null_backend.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_hud.h"
#include "game/screens/tips_control.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"
#include "tests/game/data/data_test_support.h"
#include "tests/game/screens/text_fit_check.h"

namespace game {
namespace {

eng::Object& rootOf(eng::Object& o) { return o.parent() ? rootOf(*o.parent()) : o; }

class HudTextFitTest : public test::PlayerStateFixture, public ::testing::WithParamInterface<test::FitScreen> {
protected:
    // The level's interface on a window of `window` pixels in `language`, numbers at their
    // widest.
    void build(eng::Vec2 window, Language language) {
        start();
        GameBean::gameLanguage = int(language);
        backend = std::make_unique<eng::NullBackend>(int(window.x), int(window.y));
        renderer = std::make_unique<eng::Renderer>(engine_, *backend);
        eng::Object* camera = engine_.createObject("Main Camera");
        auto* turret = camera->addComponent<ControlOfPl>();
        camera->addComponent<BonuseCenter>()->currentCop = turret;
        turret->_levelData = GameData::instance().levelData.front();
        hud = engine_.createObject("GameHUD")->addComponent<GameHUDControl>();
        buildLevelHud(*hud);
        tips = &TipsControl::create(engine_);
        frames(2);
        hud->t_scores->text = "88888";
        hud->t_goldNum->text = "x8888";
        hud->t_goldEndlessNum->text = "x8888";
        hud->t_revivePrice->text = "900";
        for (auto& num : hud->t_propNum) num->text = "99";
        tips->showOffline(2880, std::chrono::hours(48));
        tips->t_offLineEarnings->text = "x88888";
        tips->p_offlineEarnings->setActive(false);
    }

    // Every panel of the interface, one at a time (none: the bars alone).
    std::vector<eng::Object*> panels() const {
        return {nullptr,          hud->p_pause.get(), hud->p_moveBack.get(),        hud->p_win.get(),
                hud->p_lose.get(), hud->p_winEndless.get(), hud->p_buyProp.get(), tips->p_offlineEarnings.get(),
                tips->p_rate.get(), tips->p_out.get()};
    }

    void show(eng::Object* panel) {
        for (eng::Object* p : panels()) {
            if (p) p->setActive(p == panel);
        }
        for (eng::Object* part : {hud->view_win_infor.get(), hud->view_lose_infor.get(), hud->i_key.get(),
                                  hud->i_keyEndless.get(), hud->i_prop1.get(), hud->i_prop2.get()}) {
            part->setActive(true);
        }
        frames(30); // past the pop-in
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_.runFrame(1.0 / 60.0);
    }

    // The faults of what is on screen now.
    std::vector<std::string> faults() {
        return test::textFitFaults(*backend, renderer->text(), {engine_.find("HUD Canvas"), &rootOf(tips->object())});
    }

    float canvasScale() const { return hud->t_scores->layout()->toScreen().a; }

    std::unique_ptr<eng::NullBackend> backend;
    std::unique_ptr<eng::Renderer> renderer;
    GameHUDControl* hud = nullptr;
    TipsControl* tips = nullptr;
};

TEST_P(HudTextFitTest, EveryTextFitsItsRectangleAndKeepsItsLines) {
    build(GetParam().window, GetParam().language);
    ASSERT_GT(std::abs(canvasScale() - 1.f), 0.1f) << "a window other than the reference";
    for (eng::Object* panel : panels()) {
        SCOPED_TRACE(panel ? panel->name : std::string("the bars"));
        show(panel);
        for (const std::string& fault : faults()) ADD_FAILURE() << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HudTextFitTest, ::testing::ValuesIn(test::everyFitScreen()));

} // namespace
} // namespace game

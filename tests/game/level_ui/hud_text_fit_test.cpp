// Every text of the level's interface (the bars, each panel, the pop-up service's panels)
// in every language, on small, large and tall windows: it is drawn inside its rectangle,
// no button of its panel covers it, and it breaks into the same lines as on the reference
// screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/null/null_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/text_painter.h"
#include "engine/ui/control.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/data/language.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_hud.h"
#include "game/screens/tips_control.h"
#include "game/turret/bonuse_center.h"
#include "game/turret/control_of_pl.h"
#include "tests/game/data/data_test_support.h"

namespace game {
namespace {

struct Screen {
    Language language;
    eng::Vec2 window; // drawable pixels
};
std::ostream& operator<<(std::ostream& out, const Screen& s) {
    return out << languageName(s.language) << " on " << s.window.x << "x" << s.window.y;
}

std::vector<Screen> everyScreen() {
    std::vector<Screen> screens;
    for (Language language : kAllLanguages) {
        for (eng::Vec2 window : {eng::Vec2{540, 960}, eng::Vec2{918, 1632}, eng::Vec2{1080, 2340}}) {
            screens.push_back({language, window});
        }
    }
    return screens;
}

std::string sizeOf(const eng::Rect& r) {
    std::ostringstream out;
    out.precision(4);
    out << r.width << "x" << r.height << " at (" << r.x << ", " << r.y << ")";
    return out.str();
}

eng::Object& rootOf(eng::Object& o) { return o.parent() ? rootOf(*o.parent()) : o; }

std::string pathOf(const eng::Object& o) {
    return o.parent() ? pathOf(*o.parent()) + "/" + o.name : o.name;
}

bool isBelow(const eng::Object& o, const eng::Object& ancestor) {
    for (const eng::Object* p = &o; p; p = p->parent()) {
        if (p == &ancestor) return true;
    }
    return false;
}

void collect(eng::Object& o, std::vector<eng::Text*>& texts, std::vector<eng::Control*>& controls) {
    if (!o.activeInHierarchy()) return;
    if (auto* text = o.getComponent<eng::Text>(); text && !text->text.empty()) texts.push_back(text);
    if (auto* control = o.getComponent<eng::Control>()) controls.push_back(control);
    for (eng::Object* child : o.children()) collect(*child, texts, controls);
}

class HudTextFitTest : public test::PlayerStateFixture, public ::testing::WithParamInterface<Screen> {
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
        std::vector<std::string> found;
        std::vector<eng::Text*> texts;
        std::vector<eng::Control*> controls;
        collect(*engine_.find("HUD Canvas"), texts, controls);
        collect(rootOf(tips->object()), texts, controls);
        for (eng::Text* text : texts) {
            eng::RectLayout* layout = text->layout();
            const std::string name = pathOf(text->object()) + " '" + text->text + "'";
            const auto items = backend->itemsFrom(text);
            if (items.size() != 1) continue; // faded out or behind a hidden group
            const eng::Rect drawn = items[0]->bounds;
            const eng::Rect box = layout->screenRect();
            constexpr float kPixel = 1.f;
            if (drawn.x < box.x - kPixel || drawn.xMax() > box.xMax() + kPixel || drawn.y < box.y - kPixel ||
                drawn.yMax() > box.yMax() + kPixel) {
                found.push_back(name + " spills out of its rectangle: " + sizeOf(drawn) + " in " + sizeOf(box));
            }
            for (eng::Control* control : controls) {
                if (isBelow(text->object(), control->object())) continue;
                const eng::Rect button = control->object().getComponent<eng::RectLayout>()->screenRect();
                const eng::Rect inner{button.x + kPixel, button.y + kPixel, button.width - 2 * kPixel,
                                      button.height - 2 * kPixel};
                if (inner.overlaps(drawn)) found.push_back(name + " lies under " + pathOf(control->object()));
            }
            const float size = text->shownFontSize(renderer->text(), layout->size());
            const float wrap = text->wrap ? layout->size().x : 0.f;
            if (renderer->text().lines(text->text, text->styleAt(canvasScale(), size, wrap)) !=
                renderer->text().lines(text->text, text->styleAt(1.f, size, wrap))) {
                found.push_back(name + " breaks its lines elsewhere than on the reference screen");
            }
        }
        return found;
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

INSTANTIATE_TEST_SUITE_P(Screens, HudTextFitTest, ::testing::ValuesIn(everyScreen()));

} // namespace
} // namespace game

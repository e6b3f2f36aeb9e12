/*
 * Checks how the screens report lists buttons: the same two-button scene is reported once without
 * and once with a function that maps screen positions to window pixels, and the results are
 * compared.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/button.h"
#include "game/automation/screens_report.h"
#include "tests/engine/ui/ui_fixture.h"

namespace game {
namespace {

struct ButtonsScene : eng::test::UiScene {
    // Centred that far from the screen's centre.
    void button(const std::string& name, eng::Vec2 centre) {
        imageBox(root(), name, centre, {120, 60})->object().addComponent<eng::Button>();
    }
};

TEST(ScreensReportTest, InAWindowEveryButtonComesWithItsCentreInWindowPixels) {
    ButtonsScene s;
    s.button("b_play", {0.f, -300.f});    // screen (375, 367)
    s.button("b_shop", {100.4f, 200.6f}); // screen (475.4, 867.6)
    s.frame();

    nlohmann::ordered_json headless;
    addScreensReport(s.engine, headless);
    EXPECT_FALSE(headless.contains("buttonCentres")) << "only a window has pixels to aim at";

    // A window 10 pixels of bar to the left of a 1334-pixel-high screen, origin top-left.
    nlohmann::ordered_json windowed;
    addScreensReport(s.engine, windowed, [](eng::Vec2 p) { return eng::Vec2{p.x + 10.f, 1334.f - p.y}; });
    // The mapping only adds centres; the plain button list has to stay the same with or without
    // it.
    EXPECT_EQ(windowed.at("buttons"), headless.at("buttons"));
    // b_shop was added last and is expected first. Its (475.4, 867.6) maps to (485.4, 466.4) and
    // is reported in whole pixels as 485 and 466.
    const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(R"([
        {"name": "b_shop", "x": 485, "y": 466},
        {"name": "b_play", "x": 385, "y": 967}])");
    EXPECT_EQ(windowed.at("buttonCentres"), expected) << windowed.at("buttonCentres").dump();
}

} // namespace
} // namespace game

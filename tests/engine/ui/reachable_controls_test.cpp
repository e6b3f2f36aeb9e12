#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/reachable_controls.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

// A lobby-like canvas with buttons in every state, and a window on a higher canvas that
// covers part of it.
struct ReachScene : test::UiScene {
    Button* button(Object& parent, const std::string& name, Vec2 centre) {
        Image* look = imageBox(parent, name, centre, {120, 60});
        return look->object().addComponent<Button>();
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const ReachableControl& c : reachableControls(engine)) out.push_back(c.object->name);
        return out;
    }
};

TEST(ReachableControlsTest, OnlyWhatATouchCanPressNowIsListedTopWindowFirst) {
    ReachScene s;
    s.button(s.root(), "b_play", {0, -300});
    s.button(s.root(), "b_shop", {0, 0});        // under the window below
    s.button(s.root(), "b_hidden", {0, 300})->object().setActive(false);
    s.button(s.root(), "b_locked", {200, 300})->interactable = false;
    Object& group = s.box(s.root(), "view_group", {-200, 300}, {200, 100})->object();
    group.addComponent<CanvasGroup>()->interactable = false;
    s.button(group, "b_inGroup", {0, 0});
    s.button(s.root(), "b_offScreen", {460, -300}); // drifting in from the right

    Canvas* top = Canvas::create(s.engine, "Window Canvas", 10);
    Image* window = s.imageBox(top->object(), "p_window", {0, 0}, {400, 300});
    s.button(window->object(), "b_close", {150, 100});
    s.frame();

    EXPECT_EQ(s.names(), (std::vector<std::string>{"b_close", "b_play"}));
    auto close = findReachable(s.engine, "b_close");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->centre, test::UiScene::at(150, 100));
    EXPECT_FALSE(findReachable(s.engine, "b_shop"));

    // The window closes: what it covered can be pressed again.
    top->object().setActive(false);
    s.frame();
    EXPECT_EQ(s.names(), (std::vector<std::string>{"b_shop", "b_play"}));
}

} // namespace
} // namespace eng

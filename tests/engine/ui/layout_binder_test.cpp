// Binding a screen's fields by name: objects, components, lists, names told apart by a
// widget above them, handlers on buttons, toggles and sliders, and the binding errors.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

#include "engine/ui/layout_binder.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/layout_fixture.h"

namespace eng {
namespace {

using test::LayoutScene;

// Builds one small screen from this JSON and checks how widget names turn into typed references
// and callbacks. The fixture builds the tree and makes a Window on an object of its own; a test
// then points a LayoutBinder at the built layout to fill the window's fields or attach its
// handlers. The text is shaped for the lookups: i_star repeats three times, and t_price sits below
// both b_buy and b_sell, so that name alone is ambiguous. The error cases use the same text and
// read the message of the LayoutError.
constexpr const char* kScreen = R"({"name": "p_window", "anchor": "stretch", "children": [
    {"name": "t_gold", "kind": "text", "text": "12"},
    {"name": "i_star", "kind": "image", "repeat": 3},
    {"name": "b_buy", "kind": "button", "children": [{"name": "t_price", "kind": "text"}]},
    {"name": "b_sell", "kind": "button", "children": [{"name": "t_price", "kind": "text"}]},
    {"name": "toggle_music", "kind": "toggle"},
    {"name": "s_volume", "kind": "slider"}
]})";

// A single Ref needs exactly one widget of its name. The vector gets its length from the count
// passed to bind, while the array's type already fixes it at three. The counters and vectors
// record calls, so a handler that ran twice would show.
struct Window : Component {
    Ref<Object> p_window;
    Ref<Text> t_gold;
    std::vector<Ref<Image>> i_star;
    std::array<Ref<Object>, 3> starObjects;
    Ref<Text> buyPrice;
    int buys = 0, sells = 0;
    std::vector<bool> music;
    std::vector<float> volume;

    void click_buy() { ++buys; }
    void showMusic(bool on) { music.push_back(on); }
    void changeVolume(float v) { volume.push_back(v); }
};

class LayoutBinderTest : public ::testing::Test, public LayoutScene {
protected:
    void SetUp() override {
        built = build(kScreen);
        // The window's object is not placed below the built tree, so it can be destroyed while the
        // buttons stay in the scene.
        window = engine.createObject("Window")->addComponent<Window>();
    }
    BuiltLayout built;
    Window* window = nullptr;
};

TEST_F(LayoutBinderTest, FieldsBindByNameAsObjectsComponentsAndLists) {
    LayoutBinder b(built);
    b.bind("p_window", window->p_window);
    b.bind("t_gold", window->t_gold);
    b.bind("i_star", window->i_star, 3);
    b.bind("i_star", window->starObjects);
    // The parent's name in front picks the t_price below b_buy; the bare name would match two
    // widgets.
    b.bind("b_buy/t_price", window->buyPrice);

    EXPECT_EQ(window->p_window.get(), built.root.get());
    ASSERT_TRUE(window->t_gold);
    EXPECT_EQ(window->t_gold->text, "12");
    ASSERT_EQ(window->i_star.size(), 3u);
    // Both lists must come in the same order: index 2 is the same star as a component and as an
    // object.
    EXPECT_EQ(&window->i_star[2]->object(), window->starObjects[2].get());
    EXPECT_NE(window->i_star[0].get(), window->i_star[1].get());
    EXPECT_EQ(window->buyPrice->object().parent(), engine.find("b_buy"));
}

TEST_F(LayoutBinderTest, HandlersRunOnClicksAndChangesWhileTheirOwnerLives) {
    LayoutBinder b(built);
    b.click("b_buy", window, &Window::click_buy);
    // The owner is passed beside the lambda because its lifetime, not the lambda's, decides
    // whether the click still runs.
    b.click("b_sell", window, [w = window] { ++w->sells; });
    b.changed("toggle_music", window, &Window::showMusic);
    b.changed("s_volume", window, &Window::changeVolume);

    engine.find("b_buy")->getComponent<Button>()->click();
    engine.find("b_sell")->getComponent<Button>()->click();
    engine.find("toggle_music")->getComponent<Toggle>()->setIsOn(true);
    engine.find("s_volume")->getComponent<Slider>()->setValue(0.5f);
    EXPECT_EQ(window->buys, 1);
    EXPECT_EQ(window->sells, 1);
    EXPECT_EQ(window->music, (std::vector<bool>{true}));
    EXPECT_EQ(window->volume, (std::vector<float>{0.5f}));

    // The frame lets the destruction finish before the last click. No expectation follows it,
    // since the counters went with the window and a stale handler would touch freed memory.
    engine.destroy(&window->object());
    frame();
    engine.find("b_buy")->getComponent<Button>()->click(); // must not reach the destroyed window
}

TEST_F(LayoutBinderTest, AScopeLimitsNamesToOneWidgetAndWhatIsBelowIt) {
    Ref<Text> price;
    // Without the scope this bind would throw, as b_buy has a t_price too.
    LayoutBinder(built, engine.find("b_sell")).bind("t_price", price);
    EXPECT_EQ(price->object().parent(), engine.find("b_sell"));
}

struct BindErrorCase {
    const char* what;
    void (*bind)(const LayoutBinder&, Window&);
    const char* expected1;
    const char* expected2;
};
std::ostream& operator<<(std::ostream& out, const BindErrorCase& c) { return out << c.what; }

class LayoutBindErrorTest : public ::testing::TestWithParam<BindErrorCase> {};

TEST_P(LayoutBindErrorTest, ABindingThatCannotBeMadeNamesTheFileAndTheWidget) {
    LayoutScene s;
    const BuiltLayout built = s.build(kScreen);
    Window* window = s.engine.createObject("Window")->addComponent<Window>();
    const BindErrorCase& c = GetParam();
    try {
        // If nothing is thrown, FAIL ends the test here; an exception of another type passes the
        // catch below and GoogleTest reports it.
        c.bind(LayoutBinder(built), *window);
        FAIL() << "bound";
    } catch (const LayoutError& e) {
        const std::string message = e.what();
        // rfind from position 0 can match only at the start, so the message has to begin with the
        // file's path.
        EXPECT_EQ(message.rfind("ui/screen.json: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.expected1), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected2), std::string::npos) << message;
    }
}

// Binding i_star to a single Text reports the count of 3, not that images lack a Text. The two
// component cases expect both the type asked for and one the widget really has, such as
// eng::Button on b_buy.
INSTANTIATE_TEST_SUITE_P(
    Errors, LayoutBindErrorTest,
    ::testing::Values(
        BindErrorCase{"missing", [](const LayoutBinder& b, Window& w) { b.bind("t_golds", w.t_gold); }, "no widget",
                      "'t_golds'"},
        BindErrorCase{"doubled", [](const LayoutBinder& b, Window& w) { b.bind("t_price", w.buyPrice); },
                      "2 widgets are called 't_price'", "'p_window/b_buy/t_price', 'p_window/b_sell/t_price'"},
        BindErrorCase{"wrong type", [](const LayoutBinder& b, Window& w) { b.bind("i_star", w.t_gold); }, "3 widgets",
                      "'i_star'"},
        BindErrorCase{"wrong component", [](const LayoutBinder& b, Window&) {
                          Ref<Text> text;
                          b.bind("b_buy", text);
                      },
                      "widget 'p_window/b_buy' has no eng::Text", "eng::Button"},
        BindErrorCase{"list too short", [](const LayoutBinder& b, Window& w) { b.bind("i_star", w.i_star, 5); },
                      "5 widgets called 'i_star' are needed", "there are 3"},
        BindErrorCase{"click on a text", [](const LayoutBinder& b, Window& w) { b.click("t_gold", &w, &Window::click_buy); },
                      "widget 'p_window/t_gold' has no eng::Button", "eng::Text"}));

} // namespace
} // namespace eng

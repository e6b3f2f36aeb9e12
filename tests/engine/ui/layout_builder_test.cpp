// Building layout files: where rects land, what each kind makes, includes, repeats,
// styles and the game's extensions, and the errors a broken file gives.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/anim/skeleton_player.h"
#include "engine/anim/ui_particle_emitter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/panel.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "tests/engine/ui/layout_fixture.h"

namespace eng {
namespace {

using test::LayoutScene;

// Turns JSON text into widget trees and checks the resulting components, rects and messages. A
// test hands its text to the scene's build, which stores it as the file "screen" and builds it
// below the canvas; the loader finds included files in the same map, so they, the theme and any
// extensions must be set before building. The parameterised suites create a LayoutScene in the
// test body, which gives each case a fresh engine and file map. The last test goes past the map
// and calls LayoutFile::load directly.
class LayoutBuilderTest : public ::testing::Test, public LayoutScene {};

struct RectCase {
    const char* rect; // the widget's rect members
    // x and y are the lower left corner and y grows upwards, so a widget near the top has a large
    // y.
    Rect screen;      // where it lands on the 750 x 1334 screen
};
// GoogleTest prints the parameter of a failing case through this operator, so the report shows the
// rect members instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const RectCase& c) { return out << c.rect; }

class LayoutRectTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(LayoutRectTest, TheRectLandsWhereItsAnchorPivotPositionSizeAndInsetSay) {
    LayoutScene s;
    // The case's members are spliced in after the name. The widget sits directly below the canvas,
    // so its anchors are fractions of the full 750 x 1334.
    s.build(std::string(R"({"name": "w", )") + GetParam().rect + "}");
    const Rect r = s.rectOf("w").screenRect();
    const Rect want = GetParam().screen;
    EXPECT_NEAR(r.x, want.x, 0.01f);
    EXPECT_NEAR(r.y, want.y, 0.01f);
    EXPECT_NEAR(r.width, want.width, 0.01f);
    EXPECT_NEAR(r.height, want.height, 0.01f);
}

// A pivot left out follows the anchor. For top-left, the top edge is 1334 - 30 = 1304 and the
// bottom 1304 - 50 = 1254. With anchor [0.5, 0.25] and scale 2, the pivot point is at y 333.5 and
// a quarter of the scaled height lies below it: 333.5 - 50 = 283.5. Insets run left, bottom,
// right, top, so [10, 20, 30, 40] leaves 750 - 10 - 30 = 710 by 1334 - 20 - 40 = 1274. On a
// stretched axis the size is added to the anchored span: 1334 - 100 = 1234.
INSTANTIATE_TEST_SUITE_P(
    Rects, LayoutRectTest,
    ::testing::Values(RectCase{R"("size": [200, 80])", {275.f, 627.f, 200.f, 80.f}},
                      RectCase{R"("anchor": "top-left", "pos": [40, -30], "size": [100, 50])", {40.f, 1254.f, 100.f, 50.f}},
                      RectCase{R"("anchor": "bottom-right", "pos": [-40, 40], "size": 64)", {646.f, 40.f, 64.f, 64.f}},
                      RectCase{R"("anchor": "top", "pivot": [0.5, 0.5], "pos": [0, -60], "size": [440, 84])",
                               {155.f, 1232.f, 440.f, 84.f}},
                      RectCase{R"("anchor": "stretch")", {0.f, 0.f, 750.f, 1334.f}},
                      RectCase{R"("anchor": "stretch", "inset": [10, 20, 30, 40])", {10.f, 20.f, 710.f, 1274.f}},
                      RectCase{R"("anchor": "stretch-top", "size": [0, 80], "inset": [40, 0, 40, 0])",
                               {40.f, 1254.f, 670.f, 80.f}},
                      RectCase{R"("anchor": "stretch-left", "size": [90, -100], "pos": [20, 0])", {20.f, 50.f, 90.f, 1234.f}},
                      RectCase{R"("anchor": [[0.25, 0], [0.75, 0.5]], "pivot": [0, 0])", {187.5f, 0.f, 375.f, 667.f}},
                      RectCase{R"("anchor": [0.5, 0.25], "size": [100, 100], "scale": 2)", {275.f, 283.5f, 200.f, 200.f}}));

TEST_F(LayoutBuilderTest, EveryKindMakesItsComponentsWithTheValuesWritten) {
    build(R"({"name": "Root", "anchor": "stretch", "children": [
        {"name": "Coin", "kind": "image", "sprite": "level/portal_blue", "native": true, "fill": "radial", "fillAmount": 0.25},
        {"name": "Card", "kind": "panel", "look": "close", "radius": 12, "shadow": false},
        {"name": "Title", "kind": "text", "text": "Hello", "fontSize": 52, "bold": true, "align": "left",
         "outline": 4, "outlineColor": "#4a2c12", "bestFit": 20},
        {"name": "Play", "kind": "button", "look": "primary", "label": {"text": "Play", "fontSize": 30}},
        {"name": "Area", "kind": "button"},
        {"name": "Tabs", "kind": "toggle_group"},
        {"name": "Music", "kind": "toggle", "look": "glass", "group": "Tabs", "on": true, "checkmark": "Tick",
         "children": [{"name": "Tick", "kind": "image", "color": "#f6c445"}]},
        {"name": "Volume", "kind": "slider", "look": "glass", "fillRect": "Fill", "handleRect": "Knob",
         "min": 0, "max": 10, "whole": true, "value": 6,
         "children": [{"name": "Fill", "kind": "image", "anchor": "stretch"}, {"name": "Knob", "kind": "panel"}]},
        {"name": "Fade", "kind": "canvas_group", "alpha": 0.5, "interactable": false},
        {"name": "Sparks", "kind": "particles", "burst": 24, "speed": [200, 500], "fade": true, "additive": true},
        {"name": "Cannon", "kind": "skeleton", "skeleton": "cannon", "skin": "jade", "animation": "daiji"}
    ]})");

    Image* coin = engine.find("Coin")->getComponent<Image>();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->mode, ImageMode::Filled);
    // The short word "radial" stands for a full circle that starts at the top; the file writes
    // neither the method's full name nor the origin.
    EXPECT_EQ(coin->fillMethod, FillMethod::Radial360);
    EXPECT_EQ(coin->fillOrigin, FillOrigin::Top);
    EXPECT_FLOAT_EQ(coin->fillAmount, 0.25f);
    EXPECT_EQ(rectOf("Coin").size(), (Vec2{256.f, 256.f})) << "native: the sprite's own size";

    Panel* card = engine.find("Card")->getComponent<Panel>();
    // The "close" look shows up as the panel's cross, while the radius and shadow written beside
    // it still apply.
    EXPECT_TRUE(card->cross);
    EXPECT_FLOAT_EQ(card->radius, 12.f);
    EXPECT_EQ(card->shadowColor, kClear);

    Text* title = engine.find("Title")->getComponent<Text>();
    EXPECT_EQ(title->text, "Hello");
    EXPECT_FLOAT_EQ(title->fontSize, 52.f);
    // The single value "bestFit": 20 does two things: it turns fitting on and sets the smallest
    // font size.
    EXPECT_TRUE(title->bold && title->bestFit);
    EXPECT_FLOAT_EQ(title->minFontSize, 20.f);
    EXPECT_EQ(title->align, TextAlign::Left);
    EXPECT_EQ(title->outlineColor, Color::rgb(0x4a2c12));
    EXPECT_FALSE(title->raycastTarget) << "texts let touches through";

    EXPECT_NE(engine.find("Play")->getComponent<Button>(), nullptr);
    // The button's label is a child object named "Label", so it is looked up below Play and not on
    // the button itself.
    EXPECT_EQ(engine.find("Play")->findChild("Label")->getComponent<Text>()->text, "Play");
    EXPECT_EQ(engine.find("Area")->getComponent<Image>()->color, kClear) << "a bare button is an invisible hit area";

    Toggle* music = engine.find("Music")->getComponent<Toggle>();
    EXPECT_TRUE(music->isOn());
    // The group is a sibling of the toggle, while the checkmark is one of its children; both are
    // written as plain names and resolved to components.
    EXPECT_EQ(music->group(), engine.find("Tabs")->getComponent<ToggleGroup>());
    EXPECT_EQ(music->checkmark(), engine.find("Tick")->getComponent<Graphic>());

    Slider* volume = engine.find("Volume")->getComponent<Slider>();
    // The value 6 lies inside the written range of 0 to 10 and is already whole, so neither the
    // limits nor the rounding may change it.
    EXPECT_FLOAT_EQ(volume->value(), 6.f);
    EXPECT_TRUE(volume->wholeNumbers());
    // Compares addresses: the slider must point at the very RectLayout of the child named in the
    // file, not at an equal one.
    EXPECT_EQ(volume->fillRect.get(), &rectOf("Fill"));
    EXPECT_EQ(volume->handleRect.get(), &rectOf("Knob"));

    CanvasGroup* fade = engine.find("Fade")->getComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(fade->alpha, 0.5f);
    EXPECT_FALSE(fade->interactable);

    auto* sparks = engine.find("Sparks")->getComponent<UiParticleEmitter>();
    EXPECT_EQ(sparks->settings.burstCount, 24);
    EXPECT_FLOAT_EQ(sparks->settings.speedMax, 500.f);
    EXPECT_FALSE(sparks->playOnEnable) << "a slot waits to be played";
    // "fade" is expressed as two colour stops over a particle's life.
    EXPECT_EQ(sparks->settings.colorOverLife.size(), 2u);

    auto* cannon = engine.find("Cannon")->getComponent<SkeletonPlayer>();
    EXPECT_EQ(cannon->skinName(), "jade");
    // Naming an animation in the file must leave it playing on track 0.
    ASSERT_NE(cannon->tracks().current(0), nullptr);
}

TEST_F(LayoutBuilderTest, AnIncludedFileIsWrittenOnceAndTheIncludingWidgetOverridesAndAddsToIt) {
    // The loader looks names up when the build reaches the include, so this entry has to exist
    // before build is called.
    files["kit/badge"] = R"({"name": "Badge", "kind": "panel", "look": "glass", "size": [120, 60],
        "children": [{"name": "t_value", "kind": "text", "text": "0"}]})";
    build(R"({"name": "Root", "anchor": "stretch", "children": [
        {"include": "kit/badge", "name": "b_gold", "anchor": "top-left", "pos": [40, -40],
         "children": [{"name": "i_icon", "kind": "image"}]},
        {"include": "kit/badge", "name": "b_star", "repeat": 3, "step": [0, -80], "look": null,
         "set": {"t_value": {"text": "5"}}}
    ]})");
    Object* gold = engine.find("b_gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_NE(gold->getComponent<Panel>(), nullptr);
    // The size comes from the included file, the anchor and position from the including widget:
    // the top edge is 1334 - 40 = 1294, and 1294 - 60 gives y 1234.
    EXPECT_EQ(rectOf("b_gold").screenRect(), (Rect{40.f, 1234.f, 120.f, 60.f}));
    ASSERT_EQ(gold->children().size(), 2u);
    EXPECT_EQ(gold->children()[0]->name, "t_value") << "the file's children first";
    EXPECT_EQ(gold->children()[1]->name, "i_icon");

    std::vector<Object*> stars;
    // The three copies share one name, so a lookup by name can't tell them apart. Child 0 of the
    // canvas is the file's Root, and its children are walked instead.
    for (Object* child : root().children()[0]->children()) {
        if (child->name == "b_star") stars.push_back(child);
    }
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_EQ(stars[0]->getComponent<Panel>()->color, kWhite) << "null took the look away";
    EXPECT_EQ(stars[0]->findChild("t_value")->getComponent<Text>()->text, "5") << "set inside the included file";
    // The "set" of the stars must not leak into the other include of the same file, which keeps
    // its "0".
    EXPECT_EQ(gold->findChild("t_value")->getComponent<Text>()->text, "0");
    // Each repeat moves by one step, so the third star is two steps from the first: 2 * -80 =
    // -160.
    EXPECT_FLOAT_EQ(stars[2]->getComponent<RectLayout>()->screenRect().y - stars[0]->getComponent<RectLayout>()->screenRect().y,
                    -160.f);
}

TEST_F(LayoutBuilderTest, ThemeStylesAreDefaultsAndItsColoursHaveNames) {
    files["theme"] = R"({"colors": {"ink": "#4a2c12", "dim": "#10141c99"},
                         "styles": {"title": {"fontSize": 52, "bold": true, "color": "ink"},
                                    "label": {"fontSize": 34, "color": "#ffffff", "outline": 2}}})";
    // The theme is parsed and handed over directly; storing its text in the map alone would not
    // make the builder use it.
    builder.setTheme(LayoutFile::parse(files["theme"], "theme"));
    build(R"({"name": "Root", "children": [
        {"name": "Title", "kind": "text", "style": "title", "fontSize": 60},
        {"name": "Back", "kind": "panel", "color": "dim"},
        {"name": "Next", "kind": "button", "look": "primary", "label": "Next"}]})");
    Text* title = engine.find("Title")->getComponent<Text>();
    EXPECT_FLOAT_EQ(title->fontSize, 60.f) << "the widget's own value wins";
    EXPECT_TRUE(title->bold);
    EXPECT_EQ(title->color, Color::rgb(0x4a2c12));
    // An eight-digit colour carries its alpha in the last two digits: 0x99 is 153, and 153 / 255 =
    // 0.6.
    EXPECT_NEAR(engine.find("Back")->getComponent<Panel>()->color.a, 0x99 / 255.f, 1e-6f);
    // The label is written here as a bare string with no style of its own, so an outline of 2 can
    // only come from the theme.
    EXPECT_FLOAT_EQ(engine.find("Next")->findChild("Label")->getComponent<Text>()->outlineWidth, 2.f)
        << "button labels take the theme's label style";
}

TEST_F(LayoutBuilderTest, ExtensionsRunOnceTheFileIsBuiltAndHiddenWidgetsAreBuiltWhole) {
    std::vector<std::string> seen;
    // The handler receives the value written under "marker" on the widget that carries it. It
    // captures the local list by reference, which is fine because the build ends before the list
    // does.
    builder.addMember("marker", [&](LayoutValues& w, const nlohmann::json& value) {
        // A later sibling already exists when extensions run.
        seen.push_back(value.get<std::string>() + ":" + w.widget("Later", false).name);
    });
    // The braces name the values this kind accepts besides the common ones; a name no one declared
    // is an error in a layout file.
    builder.addKind("badge", {"amount"}, [](LayoutValues& w) {
        w.object().addComponent<Text>(std::to_string(w.integer("amount", 0)));
    });
    build(R"({"name": "Root", "marker": "root", "children": [
        {"name": "Count", "kind": "badge", "amount": 7},
        {"name": "Later", "active": false, "kind": "toggle", "on": true,
         "children": [{"name": "Tick", "kind": "image"}], "checkmark": "Tick"}]})");
    // Exactly one entry shows that the extension ran once, for the one widget with the member.
    EXPECT_EQ(seen, (std::vector<std::string>{"root:Later"}));
    EXPECT_EQ(engine.find("Count")->getComponent<Text>()->text, "7");
    Object* later = root().findChild("Root/Later");
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(later->activeSelf());
    EXPECT_TRUE(later->getComponent<Toggle>()->isOn());
    // The toggle is on but its object is inactive; the checkmark's own enabled flag must be right
    // already, as nothing sets it again in this test.
    EXPECT_TRUE(later->findChild("Tick")->getComponent<Image>()->enabled()) << "its checkmark shows once it is shown";
}

TEST_F(LayoutBuilderTest, ACanvasFileIsANewRootWithItsOrder) {
    files["hud"] = R"({"name": "HUD", "kind": "canvas", "order": 10, "children": [{"name": "Bar", "anchor": "top"}]})";
    // No parent is passed, because a file of kind "canvas" makes its own root. The same kind built
    // below an existing canvas is refused, as the "canvas inside" case checks.
    BuiltLayout hud = builder.build("hud", nullptr);
    Canvas* hudCanvas = hud.root->getComponent<Canvas>();
    ASSERT_NE(hudCanvas, nullptr);
    EXPECT_EQ(hudCanvas->sortOrder, 10);
    EXPECT_EQ(hud.root->parent(), nullptr);
    EXPECT_EQ(hud.file, "ui/hud.json");
    // The list includes the root itself, so HUD is entry 0 and Bar is entry 1, with paths that
    // start at the root's name.
    EXPECT_EQ(hud.widgets.size(), 2u);
    EXPECT_EQ(hud.widgets[1].path, "HUD/Bar");
}

struct ErrorCase {
    const char* what;
    const char* file;      // the screen's text
    const char* expected1; // in the message
    const char* expected2;
};
std::ostream& operator<<(std::ostream& out, const ErrorCase& c) { return out << c.what; }

class LayoutErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LayoutErrorTest, ABrokenFileNamesTheFileAndTheWidgetAndLeavesNothingBehind) {
    LayoutScene s;
    // This file includes itself, so following it without a check for cycles would not end.
    s.files["kit/loop"] = R"({"include": "kit/loop"})";
    s.files["kit/plain"] = R"({"name": "Plain", "children": [{"name": "t_value", "kind": "text"}]})";
    const ErrorCase& c = GetParam();
    // errorOf gives an empty string when the text builds, and then the searches below fail, so a
    // case that wrongly succeeds is caught too.
    const std::string message = s.errorOf(c.file);
    EXPECT_NE(message.find(c.expected1), std::string::npos) << message;
    EXPECT_NE(message.find(c.expected2), std::string::npos) << message;
    // Runs a frame so that objects marked for destruction are gone before the children are
    // counted.
    s.frame();
    EXPECT_TRUE(s.root().children().empty()) << "a half-built widget tree is removed";
}

INSTANTIATE_TEST_SUITE_P(
    Errors, LayoutErrorTest,
    ::testing::Values(
        ErrorCase{"syntax", "{\"name\": \"A\",\n  \"size\": [1, 2,]\n}", "ui/screen.json:2:17:", "syntax error"},
        ErrorCase{"unknown kind", R"({"name": "A", "children": [{"name": "B", "kind": "sprocket"}]})", "ui/screen.json: widget 'A/B'",
                  "no widget kind 'sprocket'"},
        ErrorCase{"unknown value", R"({"name": "A", "kind": "text", "colour": "#ffffff"})", "widget 'A'", "no value 'colour'"},
        ErrorCase{"missing image", R"({"name": "A", "kind": "image", "sprite": "ui/no_such_icon"})", "widget 'A'",
                  "the image 'ui/no_such_icon' is missing"},
        ErrorCase{"bad size", R"({"name": "A", "size": "big"})", "widget 'A'", "'size' should be [x, y]"},
        ErrorCase{"bad colour", R"({"name": "A", "kind": "panel", "color": "teal"})", "widget 'A'", "'color' should be a colour"},
        ErrorCase{"bad choice", R"({"name": "A", "kind": "panel", "look": "velvet"})", "widget 'A'", "'parchment'"},
        ErrorCase{"missing include", R"({"name": "A", "children": [{"include": "kit/none"}]})", "ui/kit/none.json",
                  "cannot be read"},
        ErrorCase{"include cycle", R"({"name": "A", "children": [{"include": "kit/loop"}]})", "kit/loop", "inside itself"},
        ErrorCase{"missing checkmark", R"({"name": "A", "kind": "toggle", "checkmark": "Tick"})", "widget 'A'",
                  "no widget called 'Tick' below it"},
        ErrorCase{"unknown animation", R"({"name": "A", "kind": "skeleton", "skeleton": "cannon", "animation": "dance"})",
                  "widget 'A'", "no animation 'dance'"},
        ErrorCase{"canvas inside", R"({"name": "A", "kind": "canvas"})", "widget 'A'", "a canvas is a screen's root"},
        ErrorCase{"name with a slash", R"({"name": "A/B"})", "ui/screen.json", "without '/'"},
        ErrorCase{"set of a missing widget",
                  R"({"name": "A", "children": [{"include": "kit/plain", "set": {"t_missing": {"text": "1"}}}]})",
                  "ui/screen.json: widget 'A'", "ui/kit/plain.json has no widget called 't_missing' to set"}));

// Needs no scene: load is called without a builder, and the message must hold the path made from
// the name, with the "ui/" folder and the ".json" ending.
TEST(LayoutFileTest, AFileThatCannotBeReadNamesItsPath) {
    try {
        LayoutFile::load("no_such_window");
        FAIL() << "loaded a file that does not exist";
    } catch (const LayoutError& e) {
        EXPECT_NE(std::string(e.what()).find("ui/no_such_window.json: cannot be read"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace eng

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

using test::UiTest;

void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.width, want.width, 0.01f);
    EXPECT_NEAR(got.height, want.height, 0.01f);
}

// One tree laid out on three screens: the same canvas (750 wide) at scale 1 and 0.5, and
// a wider canvas (800 wide) at scale 1. Expected boxes are in canvas units, by hand.
TEST_F(UiTest, RectsFollowAnchorsPivotsAndSizesOnEveryScreen) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect want750, want800;
    };
    const Case cases[] = {
        {"centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {275, 617, 200, 100}, {300, 617, 200, 100}},
        {"stretch inset", {0, 0}, {1, 1}, {.5f, .5f}, {-10, -10}, {-40, -60}, {10, 20, 710, 1274}, {10, 20, 760, 1274}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {40, -40}, {120, 80}, {40, 1214, 120, 80}, {40, 1214, 120, 80}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-40, 40}, {100, 60}, {610, 40, 100, 60}, {660, 40, 100, 60}},
        {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 120}, {0, 1214, 750, 120}, {0, 1214, 800, 120}},
        {"pivot at its corner", {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 20}, {50, 50}, {385, 687, 50, 50},
         {410, 687, 50, 50}},
        {"left column", {0, 0}, {0, 1}, {0, .5f}, {20, 0}, {100, -200}, {20, 100, 100, 1134}, {20, 100, 100, 1134}},
    };
    std::vector<RectLayout*> layouts;
    for (const Case& c : cases) {
        RectLayout* l = RectLayout::create(root(), c.name);
        l->place(c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
        layouts.push_back(l);
    }
    // A child of the inset panel: bottom-centre of its parent, 30 up.
    RectLayout* nested = RectLayout::create(layouts[1]->object(), "nested");
    nested->place({.5f, 0}, {.5f, 0}, {.5f, 0}, {0, 30}, {300, 90});

    struct Screen {
        Vec2 size;
        float scale;
        bool wide;
    };
    for (const Screen& screen : {Screen{{750, 1334}, 1.f, false}, Screen{{375, 667}, .5f, false},
                                 Screen{{800, 1334}, 1.f, true}, Screen{{750, 1334}, 1.f, false}}) {
        SCOPED_TRACE(testing::Message() << "screen " << screen.size.x << "x" << screen.size.y);
        setScreen(screen.size);
        frame();
        EXPECT_FLOAT_EQ(canvas->scale(), screen.scale);
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].name);
            Rect want = screen.wide ? cases[i].want800 : cases[i].want750;
            expectRect(layouts[i]->screenRect(), {want.x * screen.scale, want.y * screen.scale,
                                                  want.width * screen.scale, want.height * screen.scale});
            // The object's world position is the pivot's screen point.
            Vec2 pivot{want.x + cases[i].pivot.x * want.width, want.y + cases[i].pivot.y * want.height};
            EXPECT_NEAR(layouts[i]->object().position().x, pivot.x * screen.scale, 0.01f);
            EXPECT_NEAR(layouts[i]->object().position().y, pivot.y * screen.scale, 0.01f);
        }
        Rect want = screen.wide ? Rect{240, 50, 300, 90} : Rect{215, 50, 300, 90};
        expectRect(nested->screenRect(),
                   {want.x * screen.scale, want.y * screen.scale, want.width * screen.scale, want.height * screen.scale});
    }
}

// On a 9:16 screen the canvas matches the height, so a 750-wide layout is never cut.
TEST_F(UiTest, CanvasKeepsTheWholeReferenceAreaOnPortraitScreens) {
    for (Vec2 screen : {Vec2{450, 800}, Vec2{1080, 1920}, Vec2{720, 1280}}) {
        setScreen(screen);
        frame();
        EXPECT_FLOAT_EQ(canvas->scale(), screen.y / 1334.f);
        EXPECT_GE(canvas->size().x, 750.f);
        EXPECT_FLOAT_EQ(canvas->size().y, 1334.f);
    }
}

// Value animations and setPosition move the transform; the layout takes the move into the
// anchored position, and keeps it when the parent changes size.
TEST_F(UiTest, MovesOfTheTransformBecomeTheAnchoredPosition) {
    RectLayout* panel = RectLayout::create(root(), "panel");
    panel->stretch(0, 0, 0, 0);
    RectLayout* badge = RectLayout::create(panel->object(), "badge");
    badge->place({1, 1}, {1, 1}, {1, 1}, {-20, -20}, {60, 60});
    frame();

    badge->object().localPosition.x -= 50.f;
    frame();
    EXPECT_FLOAT_EQ(badge->anchoredPosition().x, -70.f);
    EXPECT_FLOAT_EQ(badge->screenRect().xMax(), 750.f - 70.f);

    panel->stretch(0, 0, 100, 0); // the corner it hangs from moves left
    frame();
    EXPECT_FLOAT_EQ(badge->anchoredPosition().x, -70.f);
    EXPECT_FLOAT_EQ(badge->screenRect().xMax(), 650.f - 70.f);

    badge->object().setPosition({300.f, 400.f, 0.f});
    EXPECT_NEAR(badge->screenRect().xMax(), 300.f, 0.01f);
    EXPECT_NEAR(badge->anchoredPosition().x, 300.f - 650.f, 0.01f);
}

// Lifting an element onto another canvas (the tutorial does) keeps it where it was.
TEST_F(UiTest, ReparentingKeepsTheScreenPlace) {
    RectLayout* button = box(root(), "button", {100, -200}, {120, 60});
    Canvas* top = Canvas::create(engine, "Top", 5);
    RectLayout* holder = box(top->object(), "holder", {-150, 150}, {300, 300});
    frame();
    const Rect before = button->screenRect();

    button->object().setParent(&holder->object());
    frame();
    expectRect(button->screenRect(), before);
    EXPECT_NEAR(button->anchoredPosition().x, 250.f, 0.01f);
    EXPECT_NEAR(button->anchoredPosition().y, -350.f, 0.01f);
}

// Native size and setSize work in reference units whatever the anchors.
TEST_F(UiTest, SetSizeAccountsForStretchedAnchors) {
    RectLayout* column = RectLayout::create(root(), "column");
    column->place({0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0});
    column->setSize({200, 300});
    EXPECT_FLOAT_EQ(column->size().x, 200.f);
    EXPECT_FLOAT_EQ(column->size().y, 300.f);
    EXPECT_FLOAT_EQ(column->sizeDelta().x, 200.f - 375.f);

    Image* icon = imageBox(root(), "icon", {0, 0}, {10, 10});
    icon->sprite = Sprite::whole(Texture::blank(64, 48, "icon"));
    icon->setNativeSize();
    EXPECT_FLOAT_EQ(icon->layout()->size().x, 64.f);
    EXPECT_FLOAT_EQ(icon->layout()->size().y, 48.f);
}

} // namespace
} // namespace eng

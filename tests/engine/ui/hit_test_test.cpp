#include <gtest/gtest.h>

#include <functional>

#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

// A window with a header strip and a button inside its body; a second canvas on top
// with a small badge; a transparent catcher in a group that lets touches through.
struct HitScene : test::UiScene {
    Image* window = imageBox(root(), "window", {0, 0}, {600, 800});
    Image* body = imageBox(window->object(), "body", {0, -50}, {500, 600});
    Image* button = imageBox(body->object(), "button", {100, -150}, {200, 80}); // at (100, -200) on screen
    Image* header = imageBox(window->object(), "header", {0, 350}, {600, 100});

    const char* hitAt(Vec2 p) {
        Graphic* g = UiSystem::of(engine).raycast(p);
        return g ? g->object().name.c_str() : "";
    }
};

class HitTest : public ::testing::Test, public HitScene {};

TEST_F(HitTest, TheTopMostGraphicUnderThePointIsHit) {
    struct Case {
        Vec2 point;
        const char* hit;
    };
    const Case cases[] = {
        {at(0, 0), "body"},
        {at(100, -200), "button"},
        {at(199, -239), "button"},  // inside its bottom-right corner
        {at(201, -200), "body"},    // just right of it
        {at(0, 380), "header"},
        {at(290, -390), "window"},  // the window's own margin
        {at(320, 0), ""},           // outside everything
    };
    frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_STREQ(hitAt(c.point), c.hit);
        EXPECT_EQ(isPointerOverUI(c.point), *c.hit != '\0');
    }
}

TEST_F(HitTest, GroupsAndRaycastTargetsDecideWhatTouchesPassThrough) {
    struct Case {
        const char* name;
        std::function<void(HitScene&)> setUp;
        const char* hitOverButton;
    };
    const Case cases[] = {
        {"as built", [](HitScene&) {}, "button"},
        {"button not a target", [](HitScene& t) { t.button->raycastTarget = false; }, "body"},
        {"body group lets touches through",
         [](HitScene& t) { t.body->object().addComponent<CanvasGroup>()->blocksRaycasts = false; }, "window"},
        {"fully transparent group still blocks",
         [](HitScene& t) { t.body->object().addComponent<CanvasGroup>()->alpha = 0.f; }, "button"},
        {"transparent image still blocks", [](HitScene& t) { t.button->color.a = 0.f; }, "button"},
        {"a group can start afresh below one that lets through",
         [](HitScene& t) {
             t.window->object().addComponent<CanvasGroup>()->blocksRaycasts = false;
             auto* g = t.button->object().addComponent<CanvasGroup>();
             g->ignoreParentGroups = true;
         },
         "button"},
        {"disabled graphic", [](HitScene& t) { t.button->setEnabled(false); }, "body"},
        {"inactive subtree", [](HitScene& t) { t.body->object().setActive(false); }, "window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HitScene t;
        c.setUp(t);
        t.frame();
        EXPECT_STREQ(t.hitAt(at(100, -200)), c.hitOverButton);
    }
}

// The hit test runs in the element's own units, so rotation and scale count.
TEST_F(HitTest, RotatedAndScaledElementsAreHitInsideTheirOwnShape) {
    Image* diamond = imageBox(root(), "diamond", {0, 500}, {100, 100});
    diamond->object().localRotation = 45.f;
    frame();
    EXPECT_STREQ(hitAt(at(0, 500 + 69)), "diamond");  // along its diagonal, inside
    EXPECT_STREQ(hitAt(at(45, 500 + 45)), "");        // a corner of its unrotated box
    diamond->object().localRotation = 0.f;
    diamond->object().localScale = {2.f, 2.f, 1.f};
    EXPECT_STREQ(hitAt(at(95, 500)), "diamond");
}

TEST_F(HitTest, CanvasesAreHitInDrawOrder) {
    Canvas* over = Canvas::create(engine, "Over", 3);
    imageBox(over->object(), "popup", {100, -200}, {50, 50});
    Canvas* under = Canvas::create(engine, "Under", 10);
    under->belowWorld = true; // drawn first whatever its order
    imageBox(under->object(), "background", {0, 0}, {750, 1334});
    frame();
    EXPECT_STREQ(hitAt(at(100, -200)), "popup");
    EXPECT_STREQ(hitAt(at(320, 0)), "background");
    over->sortOrder = -1; // now below the main canvas
    EXPECT_STREQ(hitAt(at(100, -200)), "button");
    over->setEnabled(false);
    canvas->setEnabled(false);
    EXPECT_STREQ(hitAt(at(100, -200)), "background");
}

} // namespace
} // namespace eng

/*
 * Builds small canvas scenes, renders them into a backend that only records, and checks the order,
 * colour, texture, bounds and covered area of what came out. A test adds graphics under root() or
 * a canvas of its own, calls frame(), then reads the recorded items. Results describe the latest
 * frame only, so a changed property shows up after another frame(). Order and item checks read the
 * backend, while area checks go to the renderer's last draw list, where the vertices and indices
 * are.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/null/null_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_painter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

// One pixel is enough here: the tests compare which texture an item carries and, for the grey
// look, that pixel's channels.
std::shared_ptr<Texture> solidTexture(uint32_t argb, const char* name) { return Texture::fromPixels(1, 1, &argb, name); }

// Draws through the renderer into the null backend, which keeps what was drawn.
struct DrawScene : test::UiScene {
    NullBackend backend;
    // Must stay declared after backend: members are built in declaration order and destroyed in
    // reverse, so the backend the renderer is given exists before it and outlives it.
    Renderer renderer{engine, backend};
    std::shared_ptr<Texture> red = solidTexture(0xffff0000u, "red");
    std::shared_ptr<Texture> blue = solidTexture(0xff0000ffu, "blue");

    // Takes the plain box from imageBox and gives it a texture, so that batching has something to
    // tell apart.
    Image* sprite(Object& parent, const char* name, Vec2 centre, const std::shared_ptr<Texture>& t) {
        Image* image = imageBox(parent, name, centre, {100, 100});
        image->sprite = Sprite::whole(t);
        return image;
    }
    // Names of the graphics in the order their first items were drawn.
    std::vector<std::string> drawOrder() const {
        std::vector<std::string> names;
        for (const DrawItem& item : backend.items()) {
            // Items without a source belong to no component and have no name to report.
            if (!item.source) continue;
            const std::string& name = item.source->object().name;
            // Only neighbouring repeats are merged: a graphic that draws two items in a row is
            // listed once, but one drawn again after another graphic appears twice, which makes a
            // split visible to the test. Two graphics of the same name drawn back to back would
            // merge as well, so names in a scene should differ.
            if (names.empty() || names.back() != name) names.push_back(name);
        }
        return names;
    }
    // Screen area of the triangles of the items `source` drew (in `color` only, when given).
    float drawnArea(const Component* source, const Color* color = nullptr) const {
        const DrawList& list = renderer.lastList();
        float area = 0.f;
        for (const DrawItem& item : list.items()) {
            // Colours are compared exactly, so `color` separates parts of one component only when
            // the parts differ in colour, as a panel's shadow and body do.
            if (item.source != source || (color && item.color != *color)) continue;
            // Steps through whole triangles, three indices at a time. The bound i + 3 keeps the
            // last read inside this item's own range.
            for (uint32_t i = item.firstIndex; i + 3 <= item.firstIndex + item.indexCount; i += 3) {
                const Vec2 a = list.vertices()[list.indices()[i]].position;
                const Vec2 b = list.vertices()[list.indices()[i + 1]].position;
                const Vec2 c = list.vertices()[list.indices()[i + 2]].position;
                // Half the absolute cross product is the triangle's area whatever its winding.
                // Overlapping triangles are counted twice, so the sum equals the covered area only
                // for meshes that don't overlap themselves.
                area += std::fabs(cross(b - a, c - a)) * 0.5f;
            }
        }
        return area;
    }
};

// The scene is kept apart from the gtest fixture so that a test can also build further scenes as
// local variables, one per case.
class CanvasDrawTest : public ::testing::Test, public DrawScene {};

// The boxes all share one centre, so a wrong order would change what is visible. The child comes
// before "front" because a whole subtree is drawn before the next sibling, and "top" comes last
// through its canvas's higher order.
TEST_F(CanvasDrawTest, SiblingsDrawInHierarchyOrderChildrenOverParents) {
    Image* back = imageBox(root(), "back", {0, 0}, {600, 600});
    imageBox(back->object(), "child", {0, 0}, {100, 100});
    imageBox(root(), "front", {0, 0}, {300, 300});
    Canvas* later = Canvas::create(engine, "Later", 1);
    imageBox(later->object(), "top", {0, 0}, {50, 50});
    frame();
    EXPECT_EQ(drawOrder(), (std::vector<std::string>{"back", "child", "front", "top"}));
}

// Graphics of one texture are gathered where nothing in between overlaps them.
TEST_F(CanvasDrawTest, SameTexturesBatchWithoutChangingWhatCoversWhat) {
    struct Case {
        const char* name;
        Vec2 secondRed;
        bool batching;
        std::vector<std::string> order;
    };
    // Boxes are 100 wide, so red1 spans x -250 to -150 and blue -200 to -100. A second red at 200
    // spans 150 to 250, clear of blue, and may move ahead of it. At -100 it spans -150 to -50,
    // overlaps blue and has to stay after it. The solids sit at y 300, away from the others, so
    // solid2 can join solid1 even past red2.
    const Case cases[] = {
        {"apart: the second red joins the first", {200, 0}, true, {"red1", "red2", "blue", "solid1", "solid2"}},
        {"over the blue: it stays above it", {-100, 0}, true, {"red1", "blue", "solid1", "solid2", "red2"}},
        {"batching off", {200, 0}, false, {"red1", "blue", "solid1", "red2", "solid2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps the graphics of earlier cases out of the draw order.
        DrawScene t;
        t.canvas->batchByTexture = c.batching;
        t.sprite(t.root(), "red1", {-200, 0}, t.red);
        t.sprite(t.root(), "blue", {-150, 0}, t.blue);
        t.imageBox(t.root(), "solid1", {0, 300}, {50, 50});
        t.sprite(t.root(), "red2", c.secondRed, t.red);
        t.imageBox(t.root(), "solid2", {100, 300}, {50, 50});
        t.frame();
        EXPECT_EQ(t.drawOrder(), c.order);
    }
}

TEST_F(CanvasDrawTest, CanvasesDrawAboveTheWorldUnlessAskedToDrawBelow) {
    engine.createObject("camera")->addComponent<Camera>();
    auto* ball = engine.createObject("ball")->addComponent<SpriteRenderer>(Sprite::whole(red));
    Image* hud = imageBox(root(), "hud", {0, 0}, {100, 100});
    Canvas* backdrop = Canvas::create(engine, "Backdrop");
    backdrop->belowWorld = true;
    Image* sky = imageBox(backdrop->object(), "sky", {0, 0}, {750, 1334});
    frame();
    // Only relative positions are compared, so other items drawn in between don't matter.
    EXPECT_LT(backend.indexOf(sky), backend.indexOf(ball));
    EXPECT_LT(backend.indexOf(ball), backend.indexOf(hud));
}

TEST_F(CanvasDrawTest, GroupAlphaMultipliesDownTheTree) {
    Image* panel = imageBox(root(), "panel", {0, 0}, {400, 400});
    CanvasGroup* outer = panel->object().addComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    Image* icon = imageBox(panel->object(), "icon", {0, 0}, {100, 100});
    icon->color.a = 0.8f;
    CanvasGroup* inner = icon->object().addComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    frame();
    ASSERT_EQ(backend.itemsFrom(icon).size(), 1u);
    // Both groups and the icon's own alpha multiply: 0.5 * 0.5 * 0.8 = 0.2. The panel is under the
    // outer group alone and gets 0.5.
    EXPECT_NEAR(backend.itemsFrom(icon)[0]->color.a, 0.5f * 0.5f * 0.8f, 1e-6f);
    EXPECT_NEAR(backend.itemsFrom(panel)[0]->color.a, 0.5f, 1e-6f);

    outer->alpha = 0.f; // gone from the screen, still in the hit test
    frame();
    EXPECT_TRUE(backend.itemsFrom(icon).empty());
    EXPECT_TRUE(isPointerOverUI(at(0, 0)));
}

TEST_F(CanvasDrawTest, FilledImagesDrawTheirShareOfTheRectangle) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        float share;
    };
    // The shares are of a 200 by 100 rectangle, so 0.25 must cover 5000 of 20000. The radial
    // amounts are whole eighths, where the covered area equals the amount exactly; other amounts
    // would need a different expected share.
    const Case cases[] = {
        {FillMethod::Radial360, FillOrigin::Top, 0.25f, 0.25f},
        {FillMethod::Radial360, FillOrigin::Left, 0.875f, 0.875f},
        {FillMethod::Horizontal, FillOrigin::Left, 0.4f, 0.4f},
        {FillMethod::Vertical, FillOrigin::Top, 0.7f, 0.7f},
        {FillMethod::Radial360, FillOrigin::Top, 0.f, 0.f},
    };
    Image* image = sprite(root(), "timer", {0, 0}, red);
    image->layout()->setSize({200, 100});
    image->mode = ImageMode::Filled;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.method) << " " << c.amount);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        frame();
        EXPECT_NEAR(drawnArea(image), 200.f * 100.f * c.share, 0.5f);
    }
    image->mode = ImageMode::Sliced;
    image->border = {20, 20, 20, 20};
    frame();
    EXPECT_NEAR(drawnArea(image), 200.f * 100.f, 0.5f);
    image->fillCentre = false;
    frame();
    // Borders of 20 on each side leave a centre of 160 by 60. Without it 20000 - 9600 = 10400
    // remains, the frame alone.
    EXPECT_NEAR(drawnArea(image), 200.f * 100.f - 160.f * 60.f, 0.5f);
}

TEST_F(CanvasDrawTest, GreyLookDrawsAGreyCopyOfTheImage) {
    Image* icon = sprite(root(), "icon", {0, 0}, red);
    Button* button = icon->object().addComponent<Button>();
    frame();
    EXPECT_EQ(backend.itemsFrom(icon)[0]->texture, red.get());
    button->interactable = false;
    frame();
    const Texture* drawn = backend.itemsFrom(icon)[0]->texture;
    ASSERT_NE(drawn, nullptr);
    EXPECT_NE(drawn, red.get());
    // Pixels are packed as ARGB: red in bits 16 to 23, green in 8 to 15, blue in 0 to 7. Grey
    // means that all three are equal, so red and green are each compared with blue.
    const uint32_t px = drawn->pixels()[0];
    EXPECT_EQ((px >> 16) & 0xff, px & 0xff) << "red and blue equal: grey";
    EXPECT_EQ((px >> 8) & 0xff, px & 0xff);
    button->interactable = true;
    frame();
    // The very same texture object must come back, which shows that the grey look replaced it for
    // drawing only and left the sprite alone.
    EXPECT_EQ(backend.itemsFrom(icon)[0]->texture, red.get());
}

TEST_F(CanvasDrawTest, PanelsDrawAShadowUnderARimmedBody) {
    RectLayout* box = RectLayout::create(root(), "dialog");
    box->placeAt({0.5f, 0.5f}, {0, 0}, {500, 300});
    Panel* panel = box->object().addComponent<Panel>(Panel::parchment());
    frame();
    auto items = backend.itemsFrom(panel);
    // Stops the test here on a wrong count, since the lines below index both items: shadow first,
    // body over it.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->color, panel->shadowColor);
    EXPECT_EQ(items[1]->color, panel->color);
    EXPECT_NEAR(items[1]->bounds.width, 500.f, 0.5f);
    EXPECT_NEAR(items[1]->bounds.height, 300.f, 0.5f);
    EXPECT_GT(items[0]->bounds.width, 500.f) << "the shadow reaches past the edge";
    // Rounded corners: the body covers its rectangle less (4 - pi) r^2, give or take the
    // corners' chords.
    const float r = panel->radius;
    // The four corner squares lose what their quarter circles don't cover. A radius of 20, for
    // example, would take about 343 off 150000. Passing the body's colour keeps the shadow out of
    // the sum.
    EXPECT_NEAR(drawnArea(panel, &panel->color), 500.f * 300.f - (4.f - kPi) * r * r, 40.f);
}

TEST_F(CanvasDrawTest, TextsSitInTheirRectangleByAlignmentAndShrinkToFit) {
    struct Case {
        TextAlign align;
        TextVerticalAlign vertical;
    };
    RectLayout* box = RectLayout::create(root(), "label");
    box->placeAt({0.5f, 0.5f}, {0, 0}, {400, 200});
    Text* text = box->object().addComponent<Text>("Level 12", 40.f);
    // Read once, before the loop, because alignment moves the text inside the box and not the box
    // itself.
    const Rect r = box->screenRect();
    for (const Case& c : {Case{TextAlign::Left, TextVerticalAlign::Top}, Case{TextAlign::Right, TextVerticalAlign::Bottom},
                          Case{TextAlign::Centre, TextVerticalAlign::Middle}}) {
        SCOPED_TRACE(testing::Message() << int(c.align) << " " << int(c.vertical));
        text->align = c.align;
        text->verticalAlign = c.vertical;
        frame();
        ASSERT_EQ(backend.itemsFrom(text).size(), 1u);
        const Rect b = backend.itemsFrom(text)[0]->bounds;
        // Where the block's edge (or centre) must sit, by the alignment.
        const float fx = c.align == TextAlign::Left ? 0.f : c.align == TextAlign::Right ? 1.f : 0.5f;
        // y grows upwards, so Bottom is fraction 0 and Top is 1. The same fraction is applied to
        // the text's bounds and to the box: 0 compares lower edges, 1 upper edges and 0.5 the
        // middles.
        const float fy = c.vertical == TextVerticalAlign::Bottom ? 0.f : c.vertical == TextVerticalAlign::Top ? 1.f : 0.5f;
        EXPECT_NEAR(b.x + fx * b.width, r.x + fx * r.width, 1.f);
        EXPECT_NEAR(b.y + fy * b.height, r.y + fy * r.height, 1.f);
    }

    // Too long for one line: it wraps inside the width; with best fit and no wrapping it
    // shrinks until it fits.
    text->text = "A rather long sentence that cannot fit on one line of this label";
    frame();
    EXPECT_LE(backend.itemsFrom(text)[0]->bounds.width, 400.f);
    // At font size 40 a height above 60 takes more than one line, which proves that the text
    // wrapped and wasn't just cut off.
    EXPECT_GT(backend.itemsFrom(text)[0]->bounds.height, 60.f);
    text->wrap = false;
    text->bestFit = true;
    frame();
    EXPECT_LE(backend.itemsFrom(text)[0]->bounds.width, 400.f + 0.5f);
    // The size passed is the label's own 400 by 200. The result has to lie below the 40 asked for,
    // yet not under minFontSize.
    EXPECT_LT(text->shownFontSize(renderer.text(), {400, 200}), 40.f);
    EXPECT_GE(text->shownFontSize(renderer.text(), {400, 200}), text->minFontSize);
}

} // namespace
} // namespace eng

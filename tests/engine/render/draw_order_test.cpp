/*
 * Checks the order in which things reach the backend, and which are left out. Tests place sprites
 * through the fixture, draw a frame and read the recorded items back as names, indices or sort
 * keys. Sorting groups, screen passes and the debug display are mixed in to show where they fall
 * among the sprites, and later frames show that changes to order, activity and enabling are picked
 * up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug_draw.h"
#include "engine/render/render_registry.h"
#include "engine/render/screen_pass.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sorting_layers.h"
#include "tests/engine/render/render_fixture.h"

namespace eng::test {
namespace {

struct Placed {
    const char* name;
    int layer;
    int order;
    float z;
};

struct OrderCase {
    const char* what;
    std::vector<Placed> made; // in creation order
    const char* expected;
};

class DrawOrder : public RenderFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DrawOrder, FollowsLayerOrderDistanceThenCreation) {
    // Made in the listed order, since that order is itself the last tie-break.
    for (const Placed& p : GetParam().made) sprite(p.name, p.layer, p.order, p.z);
    frame();
    EXPECT_EQ(drawnNames(), GetParam().expected) << GetParam().what;
}

// Each case sets the rule under test against a weaker one that would give the opposite result: in
// the first, layer 1 with order -5 still draws after layer 0 with order 9. A larger z is farther
// away and is drawn earlier.
INSTANTIATE_TEST_SUITE_P(
    Render, DrawOrder,
    ::testing::Values(
        OrderCase{"layer beats order", {{"a", 1, -5, 0}, {"b", 0, 9, 0}}, "b a"},
        OrderCase{"order within a layer", {{"a", 0, 3, 0}, {"b", 0, -2, 0}, {"c", 0, 0, 0}}, "b c a"},
        OrderCase{"farther first on equal order", {{"near", 0, 0, -1}, {"far", 0, 0, 2}, {"mid", 0, 0, 0}},
                  "far mid near"},
        OrderCase{"creation order breaks full ties", {{"x", 0, 1, 0}, {"y", 0, 1, 0}, {"z", 0, 1, 0}}, "x y z"},
        OrderCase{"order beats distance", {{"far", 0, 1, 5}, {"near", 0, 0, -5}}, "near far"},
        OrderCase{"negative layers below default", {{"top", 0, 0, 0}, {"bottom", -2, 100, 0}}, "bottom top"}),
    [](const ::testing::TestParamInfo<OrderCase>& param) { return "case" + std::to_string(param.index); });

using RenderSorting = RenderFixture;

TEST_F(RenderSorting, GroupSortsAsOneUnitAndItsChildrenInsideIt) {
    sprite("below", 0, 4);
    Object* group = engine.createObject("group");
    // The children's orders of -100 and -200 would put them under everything. They count only
    // inside the group, which as a whole sits at 5, between the sprites at 4 and 6.
    group->addComponent<SortingGroup>()->sortingOrder = 5;
    sprite("inner-high", 0, -100, 0.f, group);
    sprite("inner-low", 0, -200, 0.f, group);
    sprite("above", 0, 6);
    frame();
    EXPECT_EQ(drawnNames(), "below inner-low inner-high above");
}

TEST_F(RenderSorting, NestedGroupsKeepTheirPlaceInTheOuterGroup) {
    Object* outer = engine.createObject("outer");
    outer->addComponent<SortingGroup>()->sortingOrder = 1;
    Object* inner = engine.createObject("inner", outer);
    inner->addComponent<SortingGroup>()->sortingOrder = 0;
    // Its order of 50 counts only inside the inner group. In the outer group that group stands at
    // 0, so it comes before outer-b at 1.
    sprite("inner-a", 0, 50, 0.f, inner);
    sprite("outer-b", 0, 1, 0.f, outer);
    sprite("outside", 0, 0);
    frame();
    EXPECT_EQ(drawnNames(), "outside inner-a outer-b");
}

TEST_F(RenderSorting, ChangesAreSeenNextFrameWithoutAFullSort) {
    std::vector<SpriteRenderer*> all;
    // Orders 0 to 199, all different, so the first frame's order is known.
    for (int i = 0; i < 200; ++i) all.push_back(sprite("s" + std::to_string(i), 0, i));
    frame();
    all[10]->sortingOrder = 500; // one renderer moves to the top
    // Deactivating removes the renderer from the registry's count, leaving 199 of the 200.
    all[150]->object().setActive(false);
    frame();
    RenderRegistry& registry = RenderRegistry::of(engine);
    // Two changes among 200 renderers must be worked into the existing order, not trigger a sort
    // of everything.
    EXPECT_FALSE(registry.lastSortWasFull());
    EXPECT_EQ(registry.rendererCount(), 199u);
    const auto& items = backend.items();
    ASSERT_EQ(items.size(), 199u);
    EXPECT_EQ(items.back().source, all[10]);
    EXPECT_EQ(backend.indexOf(all[150]), -1);
    for (size_t i = 1; i < items.size(); ++i) {
        // The casts hold because only sprites were added to this scene, so each item's source is a
        // WorldRenderer.
        auto* a = static_cast<const WorldRenderer*>(items[i - 1].source);
        auto* b = static_cast<const WorldRenderer*>(items[i].source);
        // Strictly less: two renderers never share a key, so the order is the same on each frame.
        EXPECT_TRUE(a->sortKey() < b->sortKey()) << "item " << i;
    }
}

TEST_F(RenderSorting, NamedLayersCountFromDefault) {
    SortingLayers::define({"Background", "Default", "Balls", "Effects"});
    // An id is the name's position minus that of Default: Background is 0 - 1, Effects is 3 - 1.
    EXPECT_EQ(SortingLayers::id("Background"), -1);
    EXPECT_EQ(SortingLayers::id("Default"), 0);
    EXPECT_EQ(SortingLayers::id("Effects"), 2);
    EXPECT_THROW(SortingLayers::id("Nope"), std::invalid_argument);
    // The names are shared through static functions, so the list is cut back to Default for the
    // tests that follow. The checks above are EXPECTs, so a failed one still gets here.
    SortingLayers::define({"Default"});
}

class Overlay : public Component, public ScreenPass {
public:
    Overlay(std::vector<std::string>* log, std::string label, bool below, int order) : log_(log), label_(label) {
        // Set in the constructor, so the values are in place before onEnabled registers the pass.
        belowWorld = below;
        sortOrder = order;
    }
    void onEnabled() override { registerPass(engine()); }
    void onDisabled() override { unregisterPass(); }
    void drawScreen(ScreenDrawContext& ctx) override {
        log_->push_back(label_);
        // Marks the items as this pass's own, which is what lets the test find them with indexOf.
        ctx.list.setSource(this);
        ctx.list.fillRect({0, 0, 10, 10}, kWhite);
    }

private:
    std::vector<std::string>* log_;
    std::string label_;
};

class Gizmo : public Component {
public:
    void onDebugDraw(DebugDraw& draw) override { draw.circle({0.f, 0.f}, 1.f, kWhite); }
};

TEST_F(RenderSorting, PassesGoBelowOrAboveTheWorldByTheirOrder) {
    std::vector<std::string> log;
    Object* ui = engine.createObject("ui");
    // Added with the higher order first, so the order added cannot give the expected result. The
    // pass named back has the highest order, 9, yet draws first, as belowWorld is decided before
    // the order is.
    auto* top = ui->addComponent<Overlay>(&log, "top", false, 5);
    auto* hud = ui->addComponent<Overlay>(&log, "hud", false, 0);
    auto* back = ui->addComponent<Overlay>(&log, "back", true, 9);
    SpriteRenderer* world = sprite("world", 0, 0);
    engine.createObject("gizmo")->addComponent<Gizmo>();
    renderer.debugOverlay = true;
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"back", "hud", "top"}));
    EXPECT_LT(backend.indexOf(back), backend.indexOf(world));
    EXPECT_LT(backend.indexOf(world), backend.indexOf(hud));
    EXPECT_LT(backend.indexOf(hud), backend.indexOf(top));
    ASSERT_FALSE(backend.items().empty());
    EXPECT_EQ(backend.items().back().shape, DrawShape::Ring); // the debug display comes last

    // The log grows over frames, so the first frame's labels must go.
    log.clear();
    // Disabling runs onDisabled, which takes the pass off the list.
    hud->setEnabled(false);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"back", "top"}));
}

TEST_F(RenderSorting, ItemsRecordColourAndScreenBox) {
    SpriteRenderer* r = sprite("tinted", 0, 0);
    r->color = Color{1.f, 0.f, 0.f, 0.5f};
    r->object().localPosition = {1.f, 2.f, 0.f};
    frame();
    auto items = backend.itemsFrom(r);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->color, r->color);
    EXPECT_EQ(items[0]->texture, white.get());
    // A 1-unit sprite at (1, 2): 1334/14 pixels per unit around the screen centre.
    float ppu = 1334.f / 14.f;
    EXPECT_NEAR(items[0]->bounds.x, 375.f + 0.5f * ppu, 1.f);
    EXPECT_NEAR(items[0]->bounds.y, 667.f + 1.5f * ppu, 1.f);
    EXPECT_NEAR(items[0]->bounds.width, ppu, 1.f);
}

TEST_F(RenderSorting, CameraDrawsOnlyTheLayersInItsMask) {
    SpriteRenderer* seen = sprite("seen", 0, 0);
    SpriteRenderer* hidden = sprite("hidden", 0, 1);
    // The object's layer, which the camera's mask tests by bit; it is separate from the sorting
    // layer of 0 given to sprite.
    hidden->object().layer = 5;
    camera->cullingMask = ~(1u << 5);
    frame();
    EXPECT_GE(backend.indexOf(seen), 0);
    EXPECT_EQ(backend.indexOf(hidden), -1);
}

TEST_F(RenderSorting, OffScreenSpritesAreSkipped) {
    SpriteRenderer* gone = sprite("gone", 0, 0);
    // The view reaches about 3.9 units to each side, so 30 is far outside it.
    gone->object().localPosition = {30.f, 0.f, 0.f};
    frame();
    EXPECT_EQ(backend.indexOf(gone), -1);
}

} // namespace
} // namespace eng::test

// Setting an object's place among its siblings: the others keep their order, the index
// is clamped, and the interface draws and hits siblings in the new order.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

// Joins the children's names in sibling order; with one-letter names the result reads as the order
// itself.
std::string order(const Object& parent) {
    std::string names;
    for (const Object* c : parent.children()) names += c->name;
    return names;
}

TEST(SiblingOrder, MovesOneChildAndKeepsTheOthersInOrder) {
    struct Case {
        const char* child;
        int index;
        const char* expected;
    };
    // The index is the child's place after the move. For {"a", 2}, taking a out leaves bcd, and
    // putting it back at 2 gives bcad. An index of 99 is clamped to 3 and -4 to 0.
    const Case cases[] = {
        {"a", 2, "bcad"}, {"d", 0, "dabc"}, {"b", 2, "acbd"}, {"c", 1, "acbd"},
        {"b", 1, "abcd"}, {"a", 99, "bcda"}, {"c", -4, "cabd"},
    };
    for (const Case& c : cases) {
        Engine engine;
        Object* parent = engine.createObject("parent");
        for (const char* n : {"a", "b", "c", "d"}) engine.createObject(n, parent);
        Object* moved = parent->findChild(c.child);
        moved->setSiblingIndex(c.index);
        EXPECT_EQ(order(*parent), c.expected) << c.child << " to " << c.index;
        // Each name is one letter, so its offset in the expected string equals its sibling index.
        EXPECT_EQ(moved->siblingIndex(), int(std::string(c.expected).find(c.child)));
    }
}

TEST(SiblingOrder, RootsOfASceneAreSiblingsToo) {
    Engine engine;
    Object* first = engine.createObject("first");
    Object* second = engine.createObject("second");
    // Compares the two roots with each other and not with 0 and 1, so the test does not depend on
    // where the scene's roots begin.
    ASSERT_EQ(first->siblingIndex(), second->siblingIndex() - 1);
    second->setSiblingIndex(first->siblingIndex());
    EXPECT_EQ(second->siblingIndex() + 1, first->siblingIndex());
}

TEST(SiblingOrder, TheInterfaceDrawsAndTouchesSiblingsInTheirNewOrder) {
    test::UiScene ui;
    Image* back = ui.imageBox(ui.root(), "back", {0, 0}, {200, 200});
    Image* front = ui.imageBox(ui.root(), "front", {50, 0}, {200, 200});
    ui.frame();
    // Names the topmost graphic at a point that both boxes cover, so sibling order alone decides.
    // A miss gives an empty name, which fails the comparison.
    auto hit = [&] {
        Graphic* g = UiSystem::of(ui.engine).raycast(test::UiScene::at(25, 0));
        return g ? g->object().name : std::string();
    };
    EXPECT_EQ(hit(), "front") << "the later sibling is on top";
    front->object().setSiblingIndex(0);
    ui.frame();
    EXPECT_EQ(hit(), "back");
    EXPECT_EQ(back->object().siblingIndex(), 1);
}

} // namespace
} // namespace eng

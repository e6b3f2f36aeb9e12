// The click listener: a tap on its object raises onClick, a press released elsewhere does
// not, a copy keeps none of the original's subscribers, and scripts can reach it by name.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/ui/pointer_click_listener.h"
#include "engine/ui/reachable_controls.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

using test::UiTest;

class PointerClickListenerTest : public UiTest {
protected:
    PointerClickListener* card(const char* name, Vec2 centre) {
        Image* image = imageBox(root(), name, centre, {200.f, 300.f});
        auto* listener = image->object().addComponent<PointerClickListener>();
        listener->onClick.subscribe(this, [this] { ++clicks; });
        return listener;
    }
    int clicks = 0;
};

TEST_F(PointerClickListenerTest, ATapOnTheCardClicksAndAPressReleasedElsewhereDoesNot) {
    card("Card", {0.f, 0.f});
    frame();
    tap(at(0.f, 0.f));
    EXPECT_EQ(clicks, 1);

    down(at(10.f, 10.f));
    up(at(300.f, 500.f)); // off the card
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerClickListenerTest, ACopyHasNoneOfTheOriginalsSubscribers) {
    PointerClickListener* original = card("Card", {-200.f, 0.f});
    Object* copy = engine.instantiate(original->object(), &root());
    copy->name = "Copy";
    RectLayout::of(*copy)->setAnchoredPosition({200.f, 0.f});
    frame();
    tap(at(200.f, 0.f));
    EXPECT_EQ(clicks, 0) << "the copy's clicks belong to whoever subscribes to the copy";
    tap(at(-200.f, 0.f));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerClickListenerTest, ScriptsReachTheCardByName) {
    card("Card", {0.f, 100.f});
    frame();
    const auto found = findReachable(engine, "Card");
    ASSERT_TRUE(found.has_value());
    EXPECT_NEAR(found->centre.x, 375.f, 0.5f);
    EXPECT_NEAR(found->centre.y, 767.f, 0.5f);
}

} // namespace
} // namespace eng

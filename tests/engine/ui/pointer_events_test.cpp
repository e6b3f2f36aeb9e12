#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_events.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

using test::UiTest;

// Writes every pointer event it gets as "<object>.<event>".
struct Recorder : Component,
                  PointerDownHandler,
                  PointerUpHandler,
                  PointerClickHandler,
                  BeginDragHandler,
                  DragHandler,
                  EndDragHandler {
    std::vector<std::string>* log = nullptr;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    void add(const char* what) { log->push_back(object().name + "." + what); }
    void onPointerDown(const PointerEvent&) override { add("down"); }
    void onPointerUp(const PointerEvent&) override { add("up"); }
    void onPointerClick(const PointerEvent&) override { add("click"); }
    void onBeginDrag(const PointerEvent&) override { add("beginDrag"); }
    void onDrag(const PointerEvent&) override { add("drag"); }
    void onEndDrag(const PointerEvent&) override { add("endDrag"); }
};

class PointerTest : public UiTest {
protected:
    std::vector<std::string> log;

    Button* button(Object& parent, const char* name, Vec2 centre, Vec2 size) {
        Image* image = imageBox(parent, name, centre, size);
        auto* b = image->object().addComponent<Button>();
        b->onClick.subscribe(this, [this, name] { log.push_back(std::string(name) + ".onClick"); });
        return b;
    }
};

// Two overlapping buttons and one inside a panel: each tap reaches only the top-most.
TEST_F(PointerTest, AClickReachesOnlyTheTopMostButton) {
    button(root(), "under", {0, 0}, {300, 100});
    button(root(), "over", {100, 0}, {300, 100});
    Image* panel = imageBox(root(), "panel", {0, -300}, {400, 200});
    button(panel->object(), "inner", {0, 0}, {100, 50});

    struct Case {
        Vec2 point;
        std::vector<std::string> clicks;
    };
    const Case cases[] = {
        {at(-120, 0), {"under.onClick"}},
        {at(50, 0), {"over.onClick"}}, // where both are, the later sibling is on top
        {at(0, -300), {"inner.onClick"}},
        {at(150, -300), {}}, // the panel takes the touch, nothing clicks
        {at(0, 400), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        log.clear();
        tap(c.point);
        EXPECT_EQ(log, c.clicks);
    }
}

TEST_F(PointerTest, AClickNeedsTheReleaseOverTheSameButtonWhileItCanBeUsed) {
    Button* ok = button(root(), "ok", {0, 0}, {200, 100});
    button(root(), "other", {0, -300}, {200, 100});
    struct Case {
        const char* name;
        std::function<void()> setUp;
        Vec2 release;
        bool clicks;
    };
    CanvasGroup* group = ok->object().addComponent<CanvasGroup>();
    const Case cases[] = {
        {"released on it", [] {}, at(90, 40), true},
        {"released beside it", [] {}, at(150, 0), false},
        {"released on another button", [] {}, at(0, -300), false},
        {"not interactable", [ok] { ok->interactable = false; }, at(0, 0), false},
        {"group not interactable", [group] { group->interactable = false; }, at(0, 0), false},
        {"component disabled", [ok] { ok->setEnabled(false); }, at(0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ok->interactable = true;
        ok->setEnabled(true);
        group->interactable = true;
        c.setUp();
        log.clear();
        down(at(0, 0));
        moveTo(c.release);
        up(c.release);
        EXPECT_EQ(log.size(), c.clicks ? 1u : 0u);
        EXPECT_FALSE(ok->isPressed());
    }
}

// Events go to the first object upwards that handles them; a drag of something else
// takes the press over, so the button under the finger does not click.
TEST_F(PointerTest, DragsGoToTheNearestDraggableAndTakeThePressOver) {
    Image* list = imageBox(root(), "list", {0, 0}, {600, 600});
    list->object().addComponent<Recorder>(&log);
    Image* item = imageBox(list->object(), "item", {0, 0}, {200, 100}); // handles nothing
    // Only the list drags; the label takes downs, ups and clicks.
    struct ItemOnly : Component, PointerDownHandler, PointerUpHandler, PointerClickHandler {
        std::vector<std::string>* log;
        explicit ItemOnly(std::vector<std::string>* l) : log(l) {}
        void onPointerDown(const PointerEvent&) override { log->push_back("label.down"); }
        void onPointerUp(const PointerEvent&) override { log->push_back("label.up"); }
        void onPointerClick(const PointerEvent&) override { log->push_back("label.click"); }
    };
    Image* label = imageBox(item->object(), "label", {0, 0}, {100, 50});
    label->object().addComponent<ItemOnly>(&log);

    // A tap on the label: it has handlers of its own.
    tap(at(0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"label.down", "label.up", "label.click"}));

    // A drag that starts on the label: the list drags (after the threshold) and the
    // label's press ends without a click.
    log.clear();
    down(at(0, 0));
    moveTo(at(0, 4)); // under the threshold
    moveTo(at(0, 30));
    moveTo(at(0, 60));
    up(at(0, 60));
    EXPECT_EQ(log, (std::vector<std::string>{"label.down", "list.beginDrag", "label.up", "list.drag", "list.drag",
                                             "list.endDrag"}));
}

TEST_F(PointerTest, AButtonLooksPressedWhileHeldOverIt) {
    Button* ok = button(root(), "ok", {0, 0}, {200, 100});
    Image* image = static_cast<Image*>(ok->target());
    ok->pressedScale = 0.9f;
    UiSystem& ui = UiSystem::of(engine);
    frame();
    down(at(0, 0));
    EXPECT_TRUE(ok->isPressed());
    // The press scale shrinks it about its centre: its old edge no longer hits. (The
    // raycast lays the canvas out, as drawing does, which also sets the look.)
    EXPECT_EQ(ui.raycast(at(95, 0)), nullptr);
    EXPECT_EQ(image->stateTint(), ok->pressedTint);
    moveTo(at(0, 300));
    EXPECT_FALSE(ok->isPressed());
    ui.refresh();
    EXPECT_EQ(image->stateTint(), ok->normalTint);
    moveTo(at(0, 0));
    EXPECT_TRUE(ok->isPressed());
    up(at(0, 0));
    EXPECT_FALSE(ok->isPressed());
    EXPECT_EQ(log.size(), 1u);

    ok->interactable = false;
    ui.refresh();
    EXPECT_TRUE(image->drawsGrey());
    ok->interactable = true;
    ui.refresh();
    EXPECT_FALSE(image->drawsGrey());
}

TEST_F(PointerTest, MultiTouchRoutesEveryFingerOnlyWhenEnabled) {
    button(root(), "left", {-200, 0}, {200, 100});
    button(root(), "right", {200, 0}, {200, 100});
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-touch" : "first touch only");
        engine.input().multiTouchEnabled = multi;
        log.clear();
        engine.input().queueTouchDown(0, at(-200, 0));
        engine.input().queueTouchDown(1, at(200, 0));
        frame();
        engine.input().queueTouchUp(0, at(-200, 0));
        engine.input().queueTouchUp(1, at(200, 0));
        frame();
        EXPECT_EQ(log.size(), multi ? 2u : 1u);
        EXPECT_EQ(log.front(), "left.onClick");
    }
}

// A handler that destroys what was pressed (closing its own panel) leaves the rest safe.
TEST_F(PointerTest, ClosingThePanelFromItsButtonIsSafe) {
    Image* panel = imageBox(root(), "panel", {0, 0}, {400, 400});
    Button* close = button(panel->object(), "close", {150, 150}, {60, 60});
    close->onClick.subscribe(this, [this, panel] { engine.destroy(&panel->object()); });
    tap(at(150, 150));
    frame();
    EXPECT_EQ(engine.find("panel"), nullptr);
    EXPECT_FALSE(isPointerOverUI(at(150, 150)));
    tap(at(150, 150));
    EXPECT_EQ(log.size(), 1u);
}

} // namespace
} // namespace eng

/*
 * Follows a point from window pixels to screen pixels to world units and back, and checks that SDL
 * events arrive in the engine's input in screen pixels. The first fixture has just a layout and a
 * camera, for the pure arithmetic. The second adds an offscreen window of the same size and passes
 * hand-made events straight to its handler. Input state is read after a frame has run, while focus
 * and pause callbacks are checked straight after the events.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/device/window.h"
#include "engine/render/camera.h"
#include "engine/render/screen_layout.h"
#include "tests/engine/core/probe.h"

namespace eng::test {
namespace {

// A square window shows the 9:16 screen in its middle, bars left and right.
class SquareWindow : public ::testing::Test {
protected:
    ScreenLayout layout = ScreenLayout::letterbox(1000, 1000);
    Engine engine;
    Camera* camera = nullptr;

    void SetUp() override {
        Object* o = engine.createObject("Camera");
        o->localPosition = {0.f, 0.f, -10.f};
        camera = o->addComponent<Camera>();
        // No renderer exists in this fixture, so the camera is given the screen's size by hand; it
        // must be the same layout the conversions below use.
        camera->fitScreen(layout.screenSize());
    }
    // The layout takes off the bars and turns y upwards, then the camera goes from screen to
    // world. The inverse below runs the two steps in the opposite order.
    Vec2 outputToWorld(Vec2 output) const { return camera->screenToWorld(layout.outputToScreen(output)); }
    Vec2 worldToOutput(Vec2 world) const { return layout.screenToOutput(camera->worldToScreen(world)); }
};

TEST_F(SquareWindow, ScreenIsTheCentredPortraitArea) {
    EXPECT_EQ(layout.viewport, (Rect{218.f, 0.f, 563.f, 1000.f}));
    // The screen covers x from 218 to 781, so 100 falls on the left bar and 500 on the screen.
    EXPECT_FALSE(layout.insideScreen({100.f, 500.f}));
    EXPECT_TRUE(layout.insideScreen({500.f, 500.f}));
    EXPECT_EQ(ScreenLayout::letterbox(800, 2000).viewport, (Rect{0.f, 289.f, 800.f, 1422.f}));
}

TEST_F(SquareWindow, WindowPixelsMapToWorldAndBack) {
    // The camera sees 7 units up and down over 1000 pixels, about 71.43 pixels per unit, so half
    // of 563 pixels is about 3.94 units.
    const float halfWidth = 7.f * 563.f / 1000.f;
    struct Case {
        Vec2 output;
        Vec2 world;
    };
    const Case cases[] = {
        {{218.f + 281.5f, 500.f}, {0.f, 0.f}},    // screen centre
        {{218.f, 0.f}, {-halfWidth, 7.f}},        // top-left corner of the screen
        {{781.f, 1000.f}, {halfWidth, -7.f}},     // bottom-right corner
        {{218.f + 281.5f, 250.f}, {0.f, 3.5f}},   // halfway up
    };
    // For the last case, y = 250 is 250 pixels above the middle, and 250 / 71.43 = 3.5 units.
    for (const Case& c : cases) {
        Vec2 w = outputToWorld(c.output);
        EXPECT_NEAR(w.x, c.world.x, 1e-3f) << c.output.x << "," << c.output.y;
        EXPECT_NEAR(w.y, c.world.y, 1e-3f) << c.output.x << "," << c.output.y;
        Vec2 back = worldToOutput(w);
        EXPECT_NEAR(back.x, c.output.x, 1e-2f);
        EXPECT_NEAR(back.y, c.output.y, 1e-2f);
    }
}

TEST_F(SquareWindow, MovedAndTurnedCameraStillRoundTrips) {
    camera->object().localPosition = {3.f, -2.f, -10.f};
    camera->object().localRotation = 30.f;
    for (Vec2 p : {Vec2{300.f, 100.f}, Vec2{700.f, 900.f}, Vec2{500.f, 500.f}}) {
        Vec2 back = worldToOutput(outputToWorld(p));
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
    }
    // The middle of the screen shows the camera's own position, whatever its rotation.
    Vec2 centre = outputToWorld({218.f + 281.5f, 500.f});
    EXPECT_NEAR(centre.x, 3.f, 1e-3f);
    EXPECT_NEAR(centre.y, -2.f, 1e-3f);
}

// Writes each focus or pause callback as a word into a log the test owns, so that order and
// repeats can be compared as one list.
class AppEvents : public Component {
public:
    explicit AppEvents(std::vector<std::string>* log) : log_(log) {}
    void onAppFocus(bool has) override { log_->push_back(has ? "focus" : "blur"); }
    void onAppPause(bool paused) override { log_->push_back(paused ? "pause" : "resume"); }

private:
    std::vector<std::string>* log_;
};

// Real SDL events through an offscreen window of the same square size.
class WindowEvents : public SquareWindow {
protected:
    void SetUp() override {
        // The base makes the camera first; the window then has to match its 1000x1000 layout, or
        // positions would be converted wrongly.
        SquareWindow::SetUp();
        WindowOptions options;
        options.offscreen = true;
        options.width = 1000;
        options.height = 1000;
        window = std::make_unique<Window>(options);
    }
    void TearDown() override { window.reset(); }

    void mouse(uint32_t type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, and motion and button events keep their coordinates in different
        // members, so the type decides which one to fill.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        window->handle(e, engine, layout);
    }
    void windowEvent(uint8_t what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        window->handle(e, engine, layout);
    }
    void key(SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        window->handle(e, engine, layout);
    }

    std::unique_ptr<Window> window;
};

TEST_F(WindowEvents, MouseIsTheFirstTouchInScreenPixels) {
    ASSERT_EQ(window->drawableWidth(), 1000);
    mouse(SDL_MOUSEBUTTONDOWN, 500, 250);
    runFrames(engine, 1);
    ASSERT_TRUE(engine.input().touchBegan());
    // Window (500, 250) is screen (282, 750). The middle is at x = 281.5, so the press lies half a
    // pixel, or 0.007 units, right of the centre.
    Vec2 world = camera->screenToWorld(engine.input().touchPosition());
    EXPECT_NEAR(world.x, (500.f - 499.5f) / (1000.f / 14.f), 1e-3f);
    EXPECT_NEAR(world.y, 3.5f, 1e-3f);

    mouse(SDL_MOUSEMOTION, 600, 500);
    runFrames(engine, 1);
    EXPECT_TRUE(engine.input().touchHeld());
    // 600 - 218 = 382, and window row 500 is also screen row 500 counted from the bottom.
    EXPECT_EQ(engine.input().touchPosition(), (Vec2{382.f, 500.f}));

    mouse(SDL_MOUSEBUTTONUP, 600, 500);
    runFrames(engine, 1);
    EXPECT_TRUE(engine.input().touchEnded());
}

// A mouse moving with no button held hovers (for the frame it moved); held, it drags the touch.
TEST_F(WindowEvents, AMouseMovingWithNoButtonHoversWithoutTouching) {
    mouse(SDL_MOUSEMOTION, 600, 500);
    runFrames(engine, 1);
    EXPECT_EQ(engine.input().touchCount(), 0);
    EXPECT_TRUE(engine.input().pointerHovered());
    EXPECT_EQ(engine.input().hoverPosition(), (Vec2{382.f, 500.f}));
    // With no new motion event, a second frame must clear the hover.
    runFrames(engine, 1);
    EXPECT_FALSE(engine.input().pointerHovered());

    // Press and move arrive before the same frame; the button is already down when the move comes,
    // so it drags the touch.
    mouse(SDL_MOUSEBUTTONDOWN, 500, 250);
    mouse(SDL_MOUSEMOTION, 600, 500);
    runFrames(engine, 1);
    EXPECT_FALSE(engine.input().pointerHovered());
    EXPECT_TRUE(engine.input().touchHeld());
}

TEST_F(WindowEvents, PressOnTheBarsIsNoTouch) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 500);
    runFrames(engine, 1);
    EXPECT_EQ(engine.input().touchCount(), 0);
}

TEST_F(WindowEvents, FocusAndMinimiseReachComponents) {
    std::vector<std::string> log;
    engine.createObject("listener")->addComponent<AppEvents>(&log);
    // A press is left open on purpose, to see what losing focus does to it.
    mouse(SDL_MOUSEBUTTONDOWN, 500, 500);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The second minimise adds no word, because the app was already paused. No frame has run yet,
    // so the callbacks come from within the event handler.
    EXPECT_EQ(log, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    runFrames(engine, 1);
    // The press held when focus went is released, not left hanging.
    EXPECT_FALSE(engine.input().touchHeld());
}

TEST_F(WindowEvents, BackKeysAndQuit) {
    key(SDL_SCANCODE_ESCAPE);
    key(SDL_SCANCODE_BACKSPACE);
    runFrames(engine, 1);
    EXPECT_TRUE(engine.input().keyDown(Key::Escape));
    EXPECT_TRUE(engine.input().keyDown(Key::Backspace));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Checked before the event is handled, so the request seen afterwards can come from nothing
    // else.
    EXPECT_FALSE(engine.quitRequested());
    window->handle(quit, engine, layout);
    EXPECT_TRUE(window->quitRequested());
    EXPECT_TRUE(engine.quitRequested()) << "the close button goes through the engine's quit request";
}

// What a tool outside the game aims at: a press at toWindow(p) lands on screen pixel p.
TEST_F(WindowEvents, APressWhereToWindowSaysLandsOnThatScreenPixel) {
    // Screen y counts up from the bottom: (0, 1) is window (218, 999) and (562, 1000) is window
    // (780, 0). Row 0 is not used, as it would be window row 1000, one past the last.
    for (Vec2 screen : {Vec2{281.f, 500.f}, Vec2{0.f, 1.f}, Vec2{562.f, 1000.f}, Vec2{40.f, 960.f}}) {
        const Vec2 at = window->toWindow(screen, layout);
        mouse(SDL_MOUSEBUTTONDOWN, int(at.x), int(at.y));
        runFrames(engine, 1);
        ASSERT_TRUE(engine.input().touchBegan()) << screen.x << "," << screen.y;
        EXPECT_EQ(engine.input().touchPosition(), screen) << at.x << "," << at.y;
        // The release gets its own frame, so that the next press counts as a new touch.
        mouse(SDL_MOUSEBUTTONUP, int(at.x), int(at.y));
        runFrames(engine, 1);
    }
    EXPECT_EQ(window->toWindow({0.f, 1000.f}, layout), (Vec2{218.f, 0.f})) << "the screen's top-left corner";
    EXPECT_EQ(window->desktopRect().size(), (Vec2{1000.f, 1000.f}));
}

} // namespace
} // namespace eng::test

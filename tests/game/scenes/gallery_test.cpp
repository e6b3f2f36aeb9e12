/*
 * Drives the gallery scene frame by frame through a real engine and checks what a player would
 * hear, see and change by tapping. Two of the tests use a null backend and look at objects,
 * counters and sounds; the third renders into an offscreen window and reads the pixels back. Taps
 * aim at screen positions taken from the laid-out rects, so each test loads the scene and runs two
 * frames before it looks one up. Each test builds its own engine, while the player's gold lives
 * outside it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_player.h"
#include "engine/anim/ui_particle_emitter.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/device/window.h"
#include "engine/render/null/null_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl/sdl_backend.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "game/data/game_bean.h"
#include "game/data/language_mananger.h"
#include "game/scenes/gallery_scene.h"
#include "tests/engine/core/probe.h"

namespace game {
namespace {

using namespace eng;
using eng::test::runFrames;

// A missing object is reported with EXPECT, since ASSERT cannot be used in a function that returns
// a value; the caller then goes on with a zero position. The named object must carry a RectLayout.
Vec2 centreOf(Engine& engine, const char* name) {
    Object* o = engine.find(name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) return {};
    Rect r = o->getComponent<RectLayout>()->screenRect();
    return {r.x + r.width / 2.f, r.y + r.height / 2.f};
}

// Press and release go into separate frames, so the scene sees a finger held before it is lifted.
// The release has been processed when this returns, and callers can check its effect at once.
void tap(Engine& engine, Vec2 at) {
    engine.input().queueTouchDown(0, at);
    runFrames(engine, 1);
    engine.input().queueTouchUp(0, at);
    runFrames(engine, 1);
}

class GalleryTest : public ::testing::Test {};

TEST_F(GalleryTest, ButtonsSoundSwitchSkinsAndTheCannonFiresSparks) {
    Engine engine;
    std::vector<std::string> errors;
    engine.reportError = [&](const std::string& e) { errors.push_back(e); };
    NullBackend backend{750, 1334};
    Renderer renderer{engine, backend};
    registerGalleryScene(engine.scenes());
    engine.scenes().loadNow(kGalleryScene);
    runFrames(engine, 2);

    tap(engine, centreOf(engine, "Play"));
    // The exact count also requires that nothing else is sounding at this moment.
    EXPECT_EQ(AudioSystem::of(engine).playingSources(), 1u) << "the click sounds";

    auto* skin = engine.find("Skin name")->getComponent<Text>();
    EXPECT_EQ(skin->text, "Skin: brass");
    tap(engine, centreOf(engine, "Skin"));
    EXPECT_EQ(skin->text, "Skin: jade");
    EXPECT_EQ(engine.find("Cannon")->getComponent<SkeletonPlayer>()->skinName(), "jade");

    // The cannon fires every two seconds; its "shot" event bursts the sparks.
    auto* sparks = engine.find("Sparks")->getComponent<UiParticleEmitter>();
    // Without this zero as a start, the loop below could end at once on sparks that owe nothing to
    // the shot.
    EXPECT_EQ(sparks->particleCount(), 0u);
    int frames = 0;
    // Going one frame at a time stops at the first live particle, before the burst can fade. The
    // cap of 180 frames ends the wait if no shot comes, and the check after the loop then fails.
    while (sparks->particleCount() == 0 && frames < 180) {
        runFrames(engine, 1);
        ++frames;
    }
    EXPECT_GT(sparks->particleCount(), 0u);
    // The streamed part is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The window of the widget kit opens on top and pops away; its buttons spend and add
// gold, and the gallery's gold counter counts along.
TEST_F(GalleryTest, TheKitWindowOpensAndItsButtonsMoveTheGoldTheCounterShows) {
    Engine engine;
    NullBackend backend{750, 1334};
    Renderer renderer{engine, backend};
    registerGalleryScene(engine.scenes());
    engine.scenes().loadNow(kGalleryScene);
    // The gold is not part of the engine and would carry over from another test, so it gets a
    // known start here, before the first frame runs.
    GameBean::playerGolds = 120;
    runFrames(engine, 2);
    Object* window = nullptr;
    for (Object* root : engine.scenes().activeScene()->roots()) {
        if (root->name == "Gallery Window") window = root->findChild("p_window");
    }
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->activeInHierarchy());

    tap(engine, centreOf(engine, "b_window"));
    // Gives the window time to open before its buttons are located and tapped.
    runFrames(engine, 20);
    EXPECT_TRUE(window->activeInHierarchy());
    tap(engine, centreOf(engine, "b_addGold"));
    tap(engine, centreOf(engine, "b_buy"));
    // Only the net change is fixed: 120 plus what b_addGold adds, less what b_buy takes, is 170.
    // The total is right straight after the taps, whereas the counter's text needs the frames
    // below to catch up.
    EXPECT_EQ(GameBean::playerGolds, 170);
    runFrames(engine, 90);
    EXPECT_EQ(engine.find("GoldCounter")->findChild("t_count")->getComponent<Text>()->text, "170");

    Object* close = window->findChild("Card/b_close");
    ASSERT_NE(close, nullptr);
    tap(engine, close->getComponent<RectLayout>()->screenRect().centre());
    runFrames(engine, 20);
    EXPECT_FALSE(window->activeInHierarchy());
}

// Offscreen pixels: the buttons hold their colours and every language line has ink.
TEST_F(GalleryTest, OffscreenFrameShowsButtonsAndEveryLanguage) {
    Engine engine;
    WindowOptions options;
    options.offscreen = true;
    options.width = 750;
    options.height = 1334;
    auto window = std::make_unique<Window>(options);
    auto backend = std::make_unique<SdlBackend>(window->sdl(), true);
    auto renderer = std::make_unique<Renderer>(engine, *backend);
    registerGalleryScene(engine.scenes());
    engine.scenes().loadNow(kGalleryScene);
    runFrames(engine, 2);
    backend->captureNextFrame();
    runFrames(engine, 1);
    ASSERT_TRUE(backend->hasCapture());
    SDL_Surface* shot = backend->capture();
    // The pitch is in bytes and a pixel takes four, so pitch / 4 is the step from row to row: with
    // a pitch of 3000, pixel (10, 2) is at index 2 * 750 + 10 = 1510. The mask drops the top byte,
    // leaving the three colour channels.
    auto pixel = [&](Vec2 screen) {
        Vec2 out = renderer->layout().screenToOutput(screen);
        return static_cast<const uint32_t*>(shot->pixels)[int(out.y) * (shot->pitch / 4) + int(out.x)] & 0xffffff;
    };
    auto channels = [](uint32_t c) { return std::array<int, 3>{int(c >> 16 & 0xff), int(c >> 8 & 0xff), int(c & 0xff)}; };

    // Sample just inside the left edge of each button, clear of its label.
    auto edgeOf = [&](const char* name) {
        Rect r = engine.find(name)->getComponent<RectLayout>()->screenRect();
        return Vec2{r.x + 12.f, r.y + r.height / 2.f};
    };
    auto play = channels(pixel(edgeOf("Play")));
    // Channels are compared with each other, not with an exact colour, so shading may vary: 40,
    // 160, 80 passes because 160 > 40 + 40.
    EXPECT_GT(play[1], play[0] + 40) << "the primary button is green";
    auto skin = channels(pixel(edgeOf("Skin")));
    EXPECT_GT(skin[2], skin[0] + 60) << "the secondary button is blue";

    // Each of the eight language lines: dark ink pixels along its row.
    int lines = 0;
    for (Object* root : engine.scenes().activeScene()->roots()) {
        std::vector<Text*> texts;
        root->getComponentsInChildren(texts);
        for (Text* t : texts) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (t->object().name.rfind("Language ", 0) != 0) continue;
            Rect r = t->object().getComponent<RectLayout>()->screenRect();
            int ink = 0;
            // One row of 200 samples at mid-height crosses the strokes of the glyphs; more than 8
            // of them must be dark in red and green.
            for (float x = r.x; x < r.x + 200.f; x += 1.f) {
                auto c = channels(pixel({x, r.y + r.height / 2.f}));
                if (c[0] < 140 && c[1] < 110) ++ink;
            }
            EXPECT_GT(ink, 8) << t->object().name << ": \"" << t->text << "\" drew no glyphs";
            ++lines;
        }
    }
    // Without this count, a scene with no language lines would pass the loop unchecked.
    EXPECT_EQ(lines, 8);
    // The renderer refers to the backend and the backend to the window's SDL objects, so they go
    // in the reverse of the order they were made.
    renderer.reset();
    backend.reset();
    window.reset();
}

} // namespace
} // namespace game

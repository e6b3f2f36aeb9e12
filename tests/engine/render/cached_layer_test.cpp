/*
 * Checks that a CachedLayer's one picture can replace its members on screen, and when that picture
 * is composed again. StillArt builds the same small scene for each test. The pixel test draws it
 * through SDL into a surface and compares layer on with layer off; the others run on NullBackend
 * and look at the recorded items, the composition count and the members' cachedIn link. Frames
 * have to run between a change and its check, because composing happens while a frame is drawn.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/cached_layer.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null/null_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl/sdl_backend.h"
#include "engine/render/sprite_renderer.h"

namespace eng::test {
namespace {

constexpr int kWidth = 180, kHeight = 320;
// About 22.86 pixels a unit, which makes the 180 x 320 background cover 7.875 x 14 units, the
// whole view.
constexpr float kPixelsPerUnit = kHeight / 14.f; // the camera shows 14 units of height

// A picture with hard and soft edges: a diagonal gradient, a disc fading at its rim.
std::shared_ptr<Texture> gradient(int w, int h, bool disc) {
    auto t = Texture::blank(w, h, disc ? "disc" : "gradient");
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t a = 255;
            if (disc) {
                // Samples the pixel's centre, mapped to -1..1 on both axes, so the disc is
                // symmetric.
                const float dx = (x + 0.5f) / float(w) * 2.f - 1.f, dy = (y + 0.5f) / float(h) * 2.f - 1.f;
                // Alpha falls from nearly 255 in the middle to 0 at the rim. In a corner of the 40
                // x 40 disc the squares add up to about 1.9, giving -0.9; without the clamp that
                // negative float would be converted to unsigned, which is undefined.
                a = uint32_t(std::clamp(1.f - (dx * dx + dy * dy), 0.f, 1.f) * 255.f);
            }
            // Since x < w and y < h, red and green stay below 255 and blue below 127, so no
            // channel spills into its neighbour when packed.
            const uint32_t r = uint32_t(x * 255 / w), g = uint32_t(y * 255 / h), b = uint32_t((x + y) * 127 / (w + h));
            // Rows are stepped by the texture's pitch, which need not equal its width.
            t->pixels()[y * t->pitchPixels() + x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    t->markChanged();
    return t;
}

// A level in small: a background, a translucent band and a soft disc that never move,
// and a sprite above them that is not part of the layer.
struct StillArt {
    // Held by reference, so the engine must outlive the scene. The raw pointers below belong to
    // objects of that engine; after the case that destroys the disc, its pointer must not be
    // followed.
    Engine& engine;
    Camera* camera = nullptr;
    CachedLayer* layer = nullptr;
    SpriteRenderer* background = nullptr;
    MeshRenderer* band = nullptr;
    SpriteRenderer* disc = nullptr;
    SpriteRenderer* mover = nullptr;
    std::shared_ptr<Texture> backgroundArt = gradient(kWidth, kHeight, false);
    std::shared_ptr<Texture> discArt = gradient(40, 40, true);

    explicit StillArt(Engine& e) : engine(e) {
        Object* c = engine.createObject("Camera");
        c->localPosition = {0.f, 0.f, -10.f};
        camera = c->addComponent<Camera>();
        camera->background = Color::rgb(0x5a9e43);
        background = engine.createObject("Background")->addComponent<SpriteRenderer>(
            Sprite::whole(backgroundArt, kPixelsPerUnit));
        background->sortingOrder = -1000;
        auto mesh = std::make_shared<Mesh>();
        // Strip corners in world units. The band reaches 3.5 units to either side, inside the
        // view's half-width of 3.94.
        const Vec2 points[] = {{-3.5f, -2.f}, {-3.5f, -0.5f}, {1.f, 2.f}, {2.f, 3.f}, {3.f, 4.5f}, {3.5f, 6.f}};
        const Vec2 uvs[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 0}, {0, 1}};
        mesh->setStrip(points, uvs);
        band = engine.createObject("Band")->addComponent<MeshRenderer>(mesh, nullptr, Color{0.1f, 0.08f, 0.02f, 0.3f});
        band->sortingOrder = -100;
        Object* d = engine.createObject("Disc");
        d->localPosition = {-1.f, 2.f, 0.f};
        disc = d->addComponent<SpriteRenderer>(Sprite::whole(discArt, 16.f));
        disc->sortingOrder = -50;
        Object* m = engine.createObject("Mover");
        m->localPosition = {1.f, -3.f, 0.f};
        mover = m->addComponent<SpriteRenderer>(Sprite::whole(discArt, 10.f), Color{1.f, 1.f, 1.f, 0.8f});
        mover->sortingOrder = 300;
        layer = engine.createObject("Static Layers")->addComponent<CachedLayer>();
        // The same order as the lowest member, so the picture takes the background's place, and
        // the mover at 300 stays above it.
        layer->sortingOrder = -1000;
        layer->overBackground = true;
        // In world units: 0.7 x 320 / 14 is about 16 pixels on each side. The shake and leave
        // cases below are chosen around this value.
        layer->margin = 0.7f;
        // The casts give the braced list one element type; sprite and mesh renderer pointers mixed
        // would not compile.
        for (WorldRenderer* member : {static_cast<WorldRenderer*>(background), static_cast<WorldRenderer*>(band),
                                      static_cast<WorldRenderer*>(disc)}) {
            layer->add(*member);
        }
    }
};

// Offscreen on SDL's software renderer, the surface being the screen.
class CachedLayerPixels : public ::testing::Test {
protected:
    // Members are initialised in the order declared, and the backend is built from the surface, so
    // the surface has to come first. The format has 8 bits a channel in 32-bit pixels, with the
    // top byte unused.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    Engine engine;
    std::unique_ptr<SdlBackend> backend = std::make_unique<SdlBackend>(surface);
    std::unique_ptr<Renderer> renderer;

    void SetUp() override {
        renderer = std::make_unique<Renderer>(engine, *backend);
        renderer->aspect = 0.f;
    }
    void TearDown() override {
        // Taken down in reverse order of use: the renderer refers to the backend, and the backend
        // draws into the surface.
        renderer.reset();
        backend.reset();
        SDL_FreeSurface(surface);
    }

    std::vector<uint32_t> pixels() const {
        std::vector<uint32_t> out(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            // The pitch is in bytes and may include padding, so the row is found through a byte
            // pointer and only kWidth pixels of it are copied.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                y * surface->pitch);
            std::copy(row, row + kWidth, out.begin() + size_t(y) * kWidth);
        }
        return out;
    }
};

// Pixels whose colour differs by more than `tolerance` in a channel.
int differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            if (std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff)) > tolerance) {
                ++n;
                // A pixel counts once, however many of its channels differ.
                break;
            }
        }
    }
    return n;
}

// The same frame drawn from the picture and with the layer switched off (its members
// drawing themselves), at rest and with the camera shaken by whole pixels. Members lie
// inside the screen: SDL fills a triangle cut by the screen's edge a little differently.
TEST_F(CachedLayerPixels, ThePictureLooksLikeItsMembersDrawnOneByOne) {
    StillArt art(engine);
    // Seven pixels are about 0.31 units, which brings the band's end to 3.81, still short of the
    // edge at 3.94.
    for (float shakePixels : {0.f, 5.f, -7.f}) {
        SCOPED_TRACE("camera moved by " + std::to_string(shakePixels) + " pixels");
        art.camera->object().localPosition = {shakePixels / kPixelsPerUnit, -shakePixels / kPixelsPerUnit, -10.f};
        // The round before left the layer off, so it is switched on again before the composed
        // frame.
        art.layer->setEnabled(true);
        renderer->drawFrame();
        const std::vector<uint32_t> composed = pixels();
        art.layer->setEnabled(false);
        renderer->drawFrame();
        const std::vector<uint32_t> oneByOne = pixels();
        // Two limits for two kinds of error: at most 115 of the 57600 pixels may be off by more
        // than 2 levels, which allows for rounding at edges, while a single pixel off by more than
        // 40 fails, as a missing or misplaced member would cause.
        EXPECT_LE(differing(composed, oneByOne, 2), kWidth * kHeight / 500); // a few edge pixels at most
        EXPECT_EQ(differing(composed, oneByOne, 40), 0);
    }
}

// What makes the layer compose its picture again, and what does not.
TEST(CachedLayerTest, ComposesAgainWhenItsViewOrAMemberChanges) {
    struct Case {
        const char* what;
        std::function<void(StillArt&, NullBackend&)> change;
        bool composesAgain;
    };
    // The changes capture nothing and receive the scene and backend as arguments, because both are
    // built anew for each case. The shake of (0.6, -0.5) is within the 0.7 margin on both axes; a
    // move of 2 is not.
    const Case cases[] = {
        {"nothing", [](StillArt&, NullBackend&) {}, false},
        {"a shake inside the margin",
         [](StillArt& a, NullBackend&) { a.camera->object().localPosition = {0.6f, -0.5f, -10.f}; }, false},
        {"a moving sprite that is not a member", [](StillArt& a, NullBackend&) { a.mover->object().localPosition.x += 1.f; },
         false},
        {"the camera leaving the composed area",
         [](StillArt& a, NullBackend&) { a.camera->object().localPosition = {2.f, 0.f, -10.f}; }, true},
        {"the camera turning", [](StillArt& a, NullBackend&) { a.camera->object().localRotation = 5.f; }, true},
        {"the window resized", [](StillArt&, NullBackend& b) { b.resize(kWidth * 2, kHeight * 2); }, true},
        {"a member moving", [](StillArt& a, NullBackend&) { a.disc->object().localPosition.y += 0.5f; }, true},
        {"a member switched off", [](StillArt& a, NullBackend&) { a.band->setEnabled(false); }, true},
        {"a member destroyed", [](StillArt& a, NullBackend&) { a.engine.destroy(&a.disc->object()); }, true},
        {"invalidate", [](StillArt& a, NullBackend&) { a.layer->invalidate(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        NullBackend backend(kWidth, kHeight);
        Renderer renderer(engine, backend);
        renderer.aspect = 0.f;
        StillArt art(engine);
        engine.runFrame(1.0 / 60.0);
        // The second frame must reuse the first one's picture, so the count is still 1 before the
        // change.
        engine.runFrame(1.0 / 60.0);
        ASSERT_EQ(art.layer->compositions(), 1);
        c.change(art, backend);
        engine.runFrame(1.0 / 60.0); // a destroyed member goes at the end of this one
        engine.runFrame(1.0 / 60.0);
        // Exactly 2 after two more frames: the change causes one new composition, not one in each
        // frame after it.
        EXPECT_EQ(art.layer->compositions(), c.composesAgain ? 2 : 1);
        ASSERT_NE(art.layer->picture(), nullptr);
        // The picture is the camera's screen and the margin on each side, in pixels.
        const int margin = int(std::ceil(art.layer->margin * art.camera->pixelsPerUnit()));
        // Worked out from the current view, so the resize case expects both the screen and the
        // margin to double in pixels.
        EXPECT_EQ(art.layer->picture()->width(), int(art.camera->viewport.width) + 2 * margin);
        EXPECT_EQ(art.layer->picture()->height(), int(art.camera->viewport.height) + 2 * margin);
    }
}

TEST(CachedLayerTest, TheRendererLeavesMembersToTheLayerWhileItIsEnabled) {
    Engine engine;
    NullBackend backend(kWidth, kHeight);
    Renderer renderer(engine, backend);
    renderer.aspect = 0.f;
    StillArt art(engine);
    engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(backend.itemsFrom(art.layer).size(), 1u); // one copy
    for (const WorldRenderer* member : {static_cast<const WorldRenderer*>(art.background),
                                        static_cast<const WorldRenderer*>(art.band),
                                        static_cast<const WorldRenderer*>(art.disc)}) {
        // A member in use by the layer points back to it and puts no items of its own in the
        // frame.
        EXPECT_EQ(member->cachedIn(), art.layer);
        EXPECT_TRUE(backend.itemsFrom(member).empty());
    }
    EXPECT_LT(backend.indexOf(art.layer), backend.indexOf(art.mover)); // at the layer's place, under the mover

    art.layer->setEnabled(false);
    // The recorded items describe a drawn frame, so another one has to run before the members can
    // show up again.
    engine.runFrame(1.0 / 60.0);
    EXPECT_TRUE(backend.itemsFrom(art.layer).empty());
    EXPECT_EQ(art.background->cachedIn(), nullptr);
    EXPECT_FALSE(backend.itemsFrom(art.background).empty());
    EXPECT_FALSE(backend.itemsFrom(art.band).empty());
}

TEST(CachedLayerTest, APictureThatCannotBeMadeLeavesTheMembersToDrawThemselves) {
    Engine engine;
    NullBackend backend(kWidth, kHeight);
    Renderer renderer(engine, backend);
    renderer.aspect = 0.f;
    StillArt art(engine);
    art.layer->margin = 1e5f; // millions of pixels a side: no such picture
    // Two frames, so that a failed attempt is seen to leave the members drawing on the next frame
    // too. The layer itself stays enabled throughout.
    engine.runFrame(1.0 / 60.0);
    engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(art.layer->picture(), nullptr);
    EXPECT_EQ(art.background->cachedIn(), nullptr);
    EXPECT_FALSE(backend.itemsFrom(art.background).empty());
    EXPECT_FALSE(backend.itemsFrom(art.band).empty());
    EXPECT_TRUE(backend.itemsFrom(art.layer).empty());
}

TEST(CachedLayerTest, AHeadlessRunWithoutARendererNeverComposes) {
    Engine engine;
    StillArt art(engine);
    // No Renderer is built on this engine, so its frames run without drawing and the layer is
    // never asked for a picture.
    for (int i = 0; i < 10; ++i) engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(art.layer->compositions(), 0);
    EXPECT_EQ(art.layer->picture(), nullptr);
}

} // namespace
} // namespace eng::test

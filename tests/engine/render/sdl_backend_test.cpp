/*
 * Renders real frames with the SDL backend offscreen and compares pixel colours with values worked
 * out by hand. In the first fixture a frame runs through engine, renderer and backend, and its
 * capture is read back at world or screen points. The second skips engine and renderer: it paints
 * a draw list directly into a surface of a chosen size, to examine the outermost pixels of the
 * screen. Both compare through one tolerant colour check, since blending rounds.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/texture.h"
#include "engine/core/engine.h"
#include "engine/device/window.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl/sdl_backend.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "tests/engine/core/probe.h"

namespace eng::test {
namespace {

// The Sandbox's kinds of things, offscreen on SDL's software renderer, in a window
// wider than 9:16 so the screen has bars at its sides.
class SdlScreenshot : public ::testing::Test {
protected:
    // Expected colours further down are computed from this background, so changing it means
    // reworking them.
    static constexpr uint32_t kBackground = 0x102030;
    std::shared_ptr<Texture> white = Texture::blank(8, 8, "white");
    Engine engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Renderer> renderer;
    Camera* camera = nullptr;

    void SetUp() override {
        uint32_t* px = white->pixels();
        // A row in memory may be longer than the 8 visible pixels, so the loop covers 8 rows of
        // pitch length.
        for (int i = 0; i < 8 * white->pitchPixels(); ++i) px[i] = 0xffffffffu;
        // Has to follow the writes: it is what tells users of the texture that its pixels are new.
        white->markChanged();
        WindowOptions options;
        options.offscreen = true;
        // A 9:16 screen 640 high is 360 wide, which leaves a bar of 20 pixels on both sides. 640
        // pixels over 14 units gives about 45.7 pixels per unit.
        options.width = 400;
        options.height = 640;
        window = std::make_unique<Window>(options);
        backend = std::make_unique<SdlBackend>(window->sdl(), true);
        renderer = std::make_unique<Renderer>(engine, *backend);
        Object* c = engine.createObject("Camera");
        c->localPosition = {0.f, 0.f, -10.f};
        camera = c->addComponent<Camera>();
        camera->background = Color::rgb(kBackground);
    }
    void TearDown() override {
        // Taken down in the reverse of the building order: the renderer refers to the backend, and
        // the backend was made from the window's SDL handle.
        renderer.reset();
        backend.reset();
        window.reset();
    }

    SpriteRenderer* square(const char* name, Vec2 at, uint32_t rgb, int order, float degrees = 0.f, float alpha = 1.f) {
        Object* o = engine.createObject(name);
        o->localPosition = {at.x, at.y, 0.f};
        o->localRotation = degrees;
        auto* r = o->addComponent<SpriteRenderer>(Sprite::whole(white, 4.f), Color::rgb(rgb, alpha)); // 2 units
        r->sortingOrder = order;
        return r;
    }

    void shoot() {
        // The capture has to be asked for before the frame runs, because it applies to the next
        // frame drawn.
        backend->captureNextFrame();
        runFrames(engine, 1);
        ASSERT_TRUE(backend->hasCapture());
    }

    // The captured colour at a world point, 0xRRGGBB.
    uint32_t at(Vec2 world) const {
        // World to screen to window pixel, so the bars are accounted for; the cast picks the pixel
        // that contains the point.
        Vec2 out = renderer->layout().screenToOutput(camera->worldToScreen(world));
        return pixel(int(out.x), int(out.y));
    }
    uint32_t pixel(int x, int y) const {
        SDL_Surface* s = backend->capture();
        // Pitch is in bytes and a pixel has 4, so pitch / 4 is the row length in pixels. The mask
        // drops the top byte, leaving red, green and blue.
        return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xffffff;
    }
};

// Colours within a few steps per channel (blending rounds).
::testing::AssertionResult near(uint32_t got, uint32_t want, int tolerance = 3) {
    // Red, green and blue are compared separately; as one number, a single step in red would count
    // as 65536.
    for (int shift : {16, 8, 0}) {
        int g = int((got >> shift) & 0xff), w = int((want >> shift) & 0xff);
        if (std::abs(g - w) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "got #%06x, want #%06x", got, want);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(SdlScreenshot, KnownRegionsHoldTheirColours) {
    // All three span y from 2 to 4. Red covers x from -2.5 to -0.5, blue -1.5 to 0.5 and green
    // -0.5 to 1.5. Orders -1, 0 and 1 put green lowest and blue on top, so x = -1 tests blue over
    // red and x = 0.2 blue over green.
    square("red", {-1.5f, 3.f}, 0xff0000, 0);
    square("blue", {-0.5f, 3.f}, 0x0000ff, 1);
    square("green", {0.5f, 3.f}, 0x00ff00, -1);
    // Turned by 45 degrees, the square's corners are 1.41 units from its centre. So (0, 1.2) is
    // inside although the upright box ends at 1, and (0.85, 0.85) is outside although the upright
    // box holds it.
    square("yellow diamond", {0.f, 0.f}, 0xffff00, 0, 45.f);
    // Half white over the background gives (0x10 + 0xff) / 2 = 0x87 in red, and likewise 0x8f in
    // green and 0x97 in blue.
    square("veil", {2.f, -1.5f}, 0xffffff, 0, 0.f, 0.5f);

    auto mesh = std::make_shared<Mesh>();
    // The road lies between y = -3 and -4. The shadow shares the mesh and is moved down by 1, so
    // it shows alone between -4 and -5.
    std::vector<Vec2> pts{{-3.f, -3.f}, {-3.f, -4.f}, {0.f, -3.f}, {0.f, -4.f}};
    mesh->setStrip(pts, std::vector<Vec2>{{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    Object* road = engine.createObject("road");
    auto* shadow = road->addComponent<MeshRenderer>(mesh, nullptr, Color::rgb(0x000000, 1.f));
    shadow->offset = {0.f, -1.f};
    road->addComponent<MeshRenderer>(mesh, white, Color::rgb(0xff00ff))->sortingOrder = 1;

    Object* label = engine.createObject("label");
    label->localPosition = {0.f, -5.5f, 0.f};
    auto* text = label->addComponent<TextRenderer>("中文 Türkçe");
    text->fontSize = 0.6f;
    text->color = Color::rgb(0xffffff);
    text->outlineWidth = 0.05f;

    shoot();
    // Column 5 is inside the 20-pixel bar on the left, where the frame's colour shows instead of
    // the camera's background.
    EXPECT_TRUE(near(pixel(5, 320), 0x161a22)) << "the frame beside the screen";
    EXPECT_TRUE(near(at({3.7f, 6.8f}), kBackground)) << "background";
    EXPECT_TRUE(near(at({-2.f, 3.f}), 0xff0000)) << "red alone";
    EXPECT_TRUE(near(at({-1.f, 3.f}), 0x0000ff)) << "blue over red";
    EXPECT_TRUE(near(at({0.2f, 3.f}), 0x0000ff)) << "blue over green";
    EXPECT_TRUE(near(at({1.2f, 3.f}), 0x00ff00)) << "green alone";
    EXPECT_TRUE(near(at({0.f, 0.f}), 0xffff00)) << "diamond centre";
    EXPECT_TRUE(near(at({0.f, 1.2f}), 0xffff00)) << "diamond's top corner reaches above its box";
    EXPECT_TRUE(near(at({0.85f, 0.85f}), kBackground)) << "the corner of the unrotated box is empty";
    EXPECT_TRUE(near(at({2.f, -1.5f}), 0x878f97)) << "half white over the background";
    EXPECT_TRUE(near(at({-1.5f, -3.5f}), 0xff00ff)) << "road";
    EXPECT_TRUE(near(at({-1.5f, -4.5f}), 0x000000)) << "the road's shadow below it";

    // The text left white ink inside its box, and nowhere else.
    const DrawItem* item = nullptr;
    // Finds the text's draw item in the list just rendered, since its box depends on the font's
    // measurements.
    for (const DrawItem& i : renderer->lastList().items()) {
        if (i.source == text) item = &i;
    }
    ASSERT_NE(item, nullptr);
    int ink = 0;
    // The bounds are in screen pixels, so steps of 1 visit about one sample per pixel; the wider
    // tolerance of 8 lets in slightly blended white.
    for (float x = item->bounds.x; x < item->bounds.xMax(); x += 1.f) {
        for (float y = item->bounds.y; y < item->bounds.yMax(); y += 1.f) {
            Vec2 out = renderer->layout().screenToOutput({x, y});
            ink += near(pixel(int(out.x), int(out.y)), 0xffffff, 8) ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 200);
}

TEST_F(SdlScreenshot, FlipsMirrorsAndTurnsKeepTheImageTheRightWayRound) {
    // Red on the image's left half, blue on its right.
    auto halves = Texture::blank(8, 8, "halves");
    for (int y = 0; y < 8; ++y) {
        // Pixels are 0xAARRGGBB, so both halves are fully opaque.
        for (int x = 0; x < 8; ++x) halves->pixels()[y * halves->pitchPixels() + x] = x < 4 ? 0xffff0000u : 0xff0000ffu;
    }
    halves->markChanged();
    struct Case {
        const char* what;
        Vec2 at;
        float degrees;
        bool flipX;
        float scaleX;
        Vec2 redSide; // world offset from the centre where red shows
    };
    // Mirroring and flipping act before the turn, and turns are counter-clockwise. Red starts at
    // (-0.5, 0), which a quarter turn takes to (0, -0.5); mirrored first, it is at (0.5, 0) and
    // ends at (0, 0.5). The centres are 4 units apart for images 2 units wide, so none overlap and
    // one shot serves for all.
    const Case cases[] = {
        {"plain", {-2.f, 5.f}, 0.f, false, 1.f, {-0.5f, 0.f}},
        {"flipped", {2.f, 5.f}, 0.f, true, 1.f, {0.5f, 0.f}},
        {"turned a quarter", {-2.f, 1.f}, 90.f, false, 1.f, {0.f, -0.5f}},
        {"turned and mirrored", {2.f, 1.f}, 90.f, false, -1.f, {0.f, 0.5f}},
        {"turned and flipped", {-2.f, -3.f}, 90.f, true, 1.f, {0.f, 0.5f}},
        {"mirrored upright", {2.f, -3.f}, 0.f, false, -1.f, {0.5f, 0.f}},
    };
    for (const Case& c : cases) {
        Object* o = engine.createObject(c.what);
        o->localPosition = {c.at.x, c.at.y, 0.f};
        o->localRotation = c.degrees;
        o->localScale = {c.scaleX, 1.f, 1.f};
        auto* r = o->addComponent<SpriteRenderer>(Sprite::whole(halves, 4.f));
        r->flipX = c.flipX;
    }
    shoot();
    for (const Case& c : cases) {
        EXPECT_TRUE(near(at(c.at + c.redSide), 0xff0000)) << c.what;
        // The opposite side must be blue, so an image that is red all over would not pass.
        EXPECT_TRUE(near(at(c.at - c.redSide), 0x0000ff)) << c.what;
    }
}

TEST_F(SdlScreenshot, TexturesAreUploadedOnceAndFollowChanges) {
    SpriteRenderer* s = square("s", {0.f, 0.f}, 0xffffff, 0);
    shoot();
    EXPECT_TRUE(near(at({0.f, 0.f}), 0xffffff));
    // Taken after the first frame, when the white texture has been uploaded.
    size_t uploads = backend->uploadedCount();
    uint32_t* px = white->pixels();
    for (int i = 0; i < 8 * white->pitchPixels(); ++i) px[i] = 0xff00ff00u;
    white->markChanged();
    shoot();
    EXPECT_TRUE(near(at({0.f, 0.f}), 0x00ff00));
    // Changed pixels reach the screen without adding to the count, so the texture keeps its one
    // upload.
    EXPECT_EQ(backend->uploadedCount(), uploads);
    // The sprite and the fixture both share ownership of the texture, so both must let go before
    // it is destroyed and the count falls.
    s->sprite.texture.reset();
    white.reset(); // the backend lets go of the texture it uploaded
    EXPECT_EQ(backend->uploadedCount(), uploads - 1);
}

// Screen-space shapes a test places by hand, as a canvas would.
class Shapes : public WorldRenderer {
public:
    // Must be set before a frame runs, as calling an empty std::function throws.
    std::function<void(DrawList&)> draw;
    void drawWorld(WorldDrawContext& context) override { draw(context.list); }
};

// Solid shapes of one colour are filled row by row on the software renderer: the same
// coverage and blend as its triangles, a dimmer over the whole screen included.
TEST_F(SdlScreenshot, SolidShapesCoverTheirAreaAndBlendOnce) {
    const Vec2 screen = renderer->layout().screenSize();
    // The screen is 360x640, which puts the circle's centre at (180, 192) and the card between y =
    // 384 and 504, clear of each other.
    const Vec2 centre{screen.x * 0.5f, screen.y * 0.3f};
    constexpr float kRadius = 60.f;
    const Rect card{40.f, screen.y * 0.6f, 200.f, 120.f};
    auto* shapes = engine.createObject("shapes")->addComponent<Shapes>();
    // The lambda captures locals by reference, so they have to stay alive until the frame has been
    // shot.
    shapes->draw = [&](DrawList& list) {
        list.fillRect({0.f, 0.f, screen.x, screen.y}, Color{0.f, 0.f, 0.f, 0.5f}); // the dimmer
        list.fillCircle(centre, kRadius, Color::rgb(0xff0000));
        list.fillRoundedRect(card, 24.f, Color::rgb(0x00ff00, 0.5f));
    };
    shoot();
    auto shown = [&](Vec2 p) {
        const Vec2 out = renderer->layout().screenToOutput(p);
        return pixel(int(out.x), int(out.y));
    };
    const uint32_t dimmed = 0x081018; // half the background
    EXPECT_TRUE(near(shown({5.f, 5.f}), dimmed)) << "the dimmer";
    EXPECT_TRUE(near(shown(centre), 0xff0000)) << "the circle's centre";
    EXPECT_TRUE(near(shown(centre + Vec2{kRadius + 2.f, 0.f}), dimmed)) << "just past its rim";
    // The dimmed background is 0x081018; half green over it gives 0x08 / 2 = 0x04, (0x10 + 0xff) /
    // 2 = 0x87 and 0x18 / 2 = 0x0c.
    EXPECT_TRUE(near(shown(card.centre()), 0x04870c)) << "half green over the dimmed background";
    // The corner's arc is centred 24 pixels in from both sides. The point 3 pixels in is 21 *
    // 1.414 = 29.7 from that centre, more than the radius of 24, so it is uncovered.
    EXPECT_TRUE(near(shown({card.x + 3.f, card.y + 3.f}), dimmed)) << "the card's rounded corner";
    EXPECT_TRUE(near(shown({card.x + 3.f, card.centre().y}), 0x04870c)) << "the card's straight side";
    int red = 0;
    for (float y = centre.y - kRadius - 2.f; y <= centre.y + kRadius + 2.f; y += 1.f) {
        for (float x = centre.x - kRadius - 2.f; x <= centre.x + kRadius + 2.f; x += 1.f) {
            red += near(shown({x, y}), 0xff0000) ? 1 : 0;
        }
    }
    // The area is about 11310 pixels and may be off by 3 percent, about 339, which leaves room for
    // partly covered pixels along the rim.
    EXPECT_NEAR(red, 3.14159f * kRadius * kRadius, 0.03f * 3.14159f * kRadius * kRadius);
}

// Shapes reaching far past the screen (a dimmer popping in from a huge scale) are
// filled over the screen only.
TEST_F(SdlScreenshot, SolidShapesFarPastTheScreenFillOnlyTheScreen) {
    auto* shapes = engine.createObject("shapes")->addComponent<Shapes>();
    shapes->draw = [&](DrawList& list) {
        list.fillRect({-1e7f, -1e7f, 2e7f, 2e7f}, Color{0.f, 0.f, 0.f, 0.5f});
        list.fillCircle({0.f, 0.f}, 1e6f, Color{0.f, 0.f, 0.f, 0.5f});
    };
    shoot();
    const Vec2 out = renderer->layout().screenToOutput({10.f, 10.f});
    // Both shapes cover the whole screen, so the background is halved twice: 0x102030, then
    // 0x081018, then 0x04080c.
    EXPECT_TRUE(near(pixel(int(out.x), int(out.y)), 0x04080c)) << "dimmed twice";
}

// A solid shape of several colours (a panel's shadow: a core that fades out at a rim)
// is blended once, its core flat and its rim fading.
TEST_F(SdlScreenshot, AShadedShapeIsBlendedOnceAndFades) {
    const Vec2 centre = renderer->layout().screenSize() * 0.5f;
    constexpr float kCore = 40.f, kRim = 20.f;
    auto* shapes = engine.createObject("shapes")->addComponent<Shapes>();
    shapes->draw = [&](DrawList& list) {
        // The clear colour keeps the core's blue and differs in alpha alone, so the rim fades
        // without shifting towards another hue.
        const Rgba8 core{0, 0, 255, 128}, clear{0, 0, 255, 0};
        // Vertex 0 is the centre, 1 to 4 are the core's corners and 5 to 8 the rim's, so a rim
        // corner's index is its core corner's plus 4.
        std::vector<Vertex> v{{centre, core, {}}};
        const Vec2 corners[4] = {{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}};
        for (const Vec2& c : corners) v.push_back({centre + c * kCore, core, {}});
        for (const Vec2& c : corners) v.push_back({centre + c * (kCore + kRim), clear, {}});
        std::vector<uint32_t> indices;
        for (uint32_t i = 0; i < 4; ++i) {
            // Each side gives one core triangle and two rim triangles. The modulo closes the ring:
            // for i = 3, a = 4 and b = 1, giving (0, 4, 1), (4, 1, 5) and (4, 5, 8).
            const uint32_t a = 1 + i, b = 1 + (i + 1) % 4;
            indices.insert(indices.end(), {0u, a, b, a, b, b + 4, a, b + 4, a + 4});
        }
        list.addTriangles(nullptr, v, indices, Color::rgb(0x0000ff, 0.5f), DrawShape::RoundedRect);
    };
    shoot();
    auto shown = [&](Vec2 p) {
        const Vec2 out = renderer->layout().screenToOutput(p);
        return pixel(int(out.x), int(out.y));
    };
    // Blue becomes (0x30 + 0xff) / 2, about 0x98. A second blend would take it to about 0xcb, far
    // outside the tolerance.
    EXPECT_TRUE(near(shown(centre), 0x081098)) << "half blue over the background, once";
    EXPECT_TRUE(near(shown(centre + Vec2{kCore - 2.f, 0.f}), 0x081098)) << "the core is flat";
    // Halfway across the rim alpha is about a quarter, so blue is near 0x30 * 0.75 + 0xff * 0.25 =
    // 0x64, well between the two limits.
    const uint32_t halfway = shown(centre + Vec2{kCore + kRim * 0.5f, 0.f});
    EXPECT_GT(halfway & 0xff, 0x40u) << "the rim fades";
    EXPECT_LT(halfway & 0xff, 0x90u) << "the rim fades";
    EXPECT_TRUE(near(shown(centre + Vec2{kCore + kRim + 2.f, 0.f}), kBackground)) << "past the rim";
}

// An opaque copy replaces what is under it, whatever the picture's own alpha.
TEST_F(SdlScreenshot, AnOpaqueCopyReplacesWhatIsUnderIt) {
    uint32_t* px = white->pixels();
    for (int i = 0; i < 8 * white->pitchPixels(); ++i) px[i] = 0x40ff8000u; // a quarter opaque orange
    white->markChanged();
    const Vec2 screen = renderer->layout().screenSize();
    auto* shapes = engine.createObject("shapes")->addComponent<Shapes>();
    shapes->draw = [&](DrawList& list) {
        list.addImage(white.get(), {0.f, 0.f, screen.x * 0.5f, screen.y}, {0.f, 0.f, 1.f, 1.f}, kWhite);
        // The blend mode applies to what is added after it, so the left half is blended and the
        // right half copied. It is set back to Alpha afterwards, so later items in the list are
        // not copied as well.
        list.setBlend(BlendMode::Opaque);
        list.addImage(white.get(), {screen.x * 0.5f, 0.f, screen.x * 0.5f, screen.y}, {0.f, 0.f, 1.f, 1.f}, kWhite);
        list.setBlend(BlendMode::Alpha);
    };
    shoot();
    auto shown = [&](Vec2 p) {
        const Vec2 out = renderer->layout().screenToOutput(p);
        return pixel(int(out.x), int(out.y));
    };
    // Alpha 0x40 is about 0.25, so red is 0x10 + 0.25 * (0xff - 0x10), about 0x4c. The copied half
    // shows the picture's colour unmixed.
    EXPECT_TRUE(near(shown({screen.x * 0.25f, screen.y * 0.5f}), 0x4c3824)) << "blended";
    EXPECT_TRUE(near(shown({screen.x * 0.75f, screen.y * 0.5f}), 0xff8000)) << "copied";
}

// A frame drawn straight into a surface of the window's size, as a window's would be:
// the screen letterboxed in it, then a backdrop and a panel's dimming over the screen.
class ScreenEdges : public ::testing::Test {
protected:
    // The backdrop differs strongly from the black behind it, so an edge pixel left uncovered
    // stands out.
    static constexpr uint32_t kBackdrop = 0x3080c0, kBackground = 0x000000;
    static constexpr Color kDim{0.f, 0.f, 0.f, 0.5f};
    std::shared_ptr<Texture> backdrop = Texture::blank(8, 8, "backdrop");
    SDL_Surface* surface = nullptr;

    ScreenEdges() {
        uint32_t* px = backdrop->pixels();
        for (int i = 0; i < 8 * backdrop->pitchPixels(); ++i) px[i] = 0xff000000u | kBackdrop;
        backdrop->markChanged();
    }
    ~ScreenEdges() override {
        if (surface) SDL_FreeSurface(surface);
    }

    // Paints one frame into a new surface and returns the layout used. The fixture owns the
    // surface, which stays readable until the next call frees it; the backend is local and is gone
    // by the time pixels are read.
    ScreenLayout draw(int width, int height, const std::function<void(DrawList&, Vec2)>& paint) {
        if (surface) SDL_FreeSurface(surface);
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        const ScreenLayout layout = ScreenLayout::letterbox(width, height);
        DrawList list;
        // The painter gets the screen's size, not the window's, because draw list coordinates
        // start at the screen's corner, inside the bars.
        paint(list, layout.screenSize());
        SdlBackend backend(surface);
        backend.render(list, FrameSetup{layout, Renderer::kFrameColor, Color::rgb(kBackground)});
        return layout;
    }
    uint32_t pixel(int x, int y) const {
        return static_cast<const uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x] & 0xffffff;
    }
    // The pixels of the screen's outermost rows and columns that are not `want`.
    int edgePixelsNot(const ScreenLayout& layout, uint32_t want) const {
        const int x0 = int(layout.viewport.x), y0 = int(layout.viewport.y);
        // xMax and yMax are one past the last pixel, hence the - 1.
        const int x1 = int(layout.viewport.xMax()) - 1, y1 = int(layout.viewport.yMax()) - 1;
        int wrong = 0;
        // A corner pixel is counted by both loops, so the result is meant to be compared with
        // zero, not read as an exact number of pixels.
        for (int x = x0; x <= x1; ++x) wrong += !near(pixel(x, y0), want) + !near(pixel(x, y1), want);
        for (int y = y0; y <= y1; ++y) wrong += !near(pixel(x0, y), want) + !near(pixel(x1, y), want);
        return wrong;
    }
};

// Whatever the window's size, a backdrop a fraction of a pixel narrower than the screen
// (as a 750 x 1334 landscape is on a 9:16 screen), a dimmer whose edges carry float
// noise, and one clipped to a view a hair short of the screen reach every edge pixel.
TEST_F(ScreenEdges, BackdropAndDimmingReachEveryEdgeOfTheScreen) {
    struct Paint {
        const char* what;
        bool dimmed;
        std::function<void(DrawList&, Vec2)> paint;
    };
    auto image = [this](DrawList& list, Vec2 screen) {
        // Centred, this leaves a gap of 0.3 pixels on the left and right, less than half a pixel,
        // which must not show as a dark column.
        const float narrow = screen.x - 0.6f;
        list.addImage(backdrop.get(), {(screen.x - narrow) * 0.5f, 0.f, narrow, screen.y}, {0.f, 0.f, 1.f, 1.f}, kWhite);
    };
    const Paint paints[] = {
        {"the backdrop", false, [&](DrawList& list, Vec2 screen) { image(list, screen); }},
        {"a dimmer a hair short", true,
         [&](DrawList& list, Vec2 screen) {
             image(list, screen);
             list.fillRect({1e-4f, 1e-4f, screen.x - 2e-4f, screen.y - 2e-4f}, kDim);
         }},
        {"a dimmer in a clip a hair short", true,
         [&](DrawList& list, Vec2 screen) {
             image(list, screen);
             // The rectangle reaches 10 pixels past the screen on all sides, so the clip alone
             // decides where the dimming ends.
             list.pushClip({1e-4f, 1e-4f, screen.x - 2e-4f, screen.y - 2e-4f});
             list.fillRect({-10.f, -10.f, screen.x + 20.f, screen.y + 20.f}, kDim);
             // Clips are pushed and popped in pairs, so that this one does not limit what follows.
             list.popClip();
         }},
    };
    // Most of these windows are filled by the screen; 500x800 has bars, so there the edges
    // examined lie inside the window, at columns 25 and 474.
    const int sizes[][2] = {{918, 1632}, {450, 800}, {451, 800}, {452, 803}, {367, 652}, {1080, 1925}, {500, 800}};
    for (const auto& size : sizes) {
        for (const Paint& p : paints) {
            SCOPED_TRACE(::testing::Message() << p.what << " at " << size[0] << "x" << size[1]);
            const ScreenLayout layout = draw(size[0], size[1], p.paint);
            // Half black over the backdrop halves its channels: 0x30, 0x80 and 0xc0 become 0x18,
            // 0x40 and 0x60. An edge the dimmer missed would keep the full backdrop colour.
            EXPECT_EQ(edgePixelsNot(layout, p.dimmed ? 0x184060u : kBackdrop), 0);
        }
    }
}

// Where the window is too far from the design's shape, the bars on both sides are the
// frame's colour, left as they are by a dimmer reaching past the screen.
TEST_F(ScreenEdges, WideBarsAreTheFrame) {
    const ScreenLayout layout = draw(500, 800, [](DrawList& list, Vec2 screen) {
        list.fillRect({-100.f, -100.f, screen.x + 200.f, screen.y + 200.f}, kDim);
    });
    ASSERT_EQ(layout.viewport, (Rect{25.f, 0.f, 450.f, 800.f}));
    const uint32_t frame = 0x161a22;
    // Columns 0 and 24 are the first and last of the left bar, 475 and 499 those of the right. The
    // top, middle and bottom rows show whether the dimmer spilled over anywhere along them.
    for (int y : {0, 400, 799}) {
        EXPECT_TRUE(near(pixel(0, y), frame));
        EXPECT_TRUE(near(pixel(24, y), frame));
        EXPECT_TRUE(near(pixel(475, y), frame));
        EXPECT_TRUE(near(pixel(499, y), frame));
    }
}

} // namespace
} // namespace eng::test

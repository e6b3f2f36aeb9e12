// The software renderer offscreen at 750x1334: rotated 48x48 sprites through the engine
// against the same sprites drawn with raw SDL calls in the same run, and a frame of
// upright balls drawn from pre-rendered rolling frames.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/assets/texture.h"
#include "engine/core/engine.h"
#include "engine/device/random.h"
#include "engine/device/window.h"
#include "engine/render/camera.h"
#include "engine/render/null/null_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl/sdl_backend.h"
#include "engine/render/sprite_renderer.h"

namespace {

using namespace eng;

constexpr int kWidth = 750, kHeight = 1334;
constexpr int kSpritePixels = 48;
// The screen's height stands for 14 world units, about 95.3 pixels each. Sprites made at this
// scale are 48 / 95.3, about 0.5 units wide, and the raw SDL benchmarks place theirs with the same
// factor, so both sides cover the same pixels.
constexpr float kScreenPixelsPerUnit = kHeight / 14.f;

// A disc with a shaded rim, so blending does real work at its edge.
std::shared_ptr<Texture> discTexture(uint32_t rgb, float bandAngle) {
    auto t = Texture::blank(kSpritePixels, kSpritePixels, "disc");
    const float r = kSpritePixels * 0.5f;
    for (int y = 0; y < kSpritePixels; ++y) {
        for (int x = 0; x < kSpritePixels; ++x) {
            // Samples at the pixel's centre, scaled so the rim lies at distance 1: the first
            // column gives (0.5 - 24) / 24, about -0.98.
            float dx = (x + 0.5f - r) / r, dy = (y + 0.5f - r) / r;
            float d = std::sqrt(dx * dx + dy * dy);
            // (1 - d) * r is the distance to the rim in pixels, so alpha climbs from 0 to 255 over
            // the outermost pixel and the corners, where d passes 1, clamp to 0. Half a pixel
            // inside the rim gives 127.
            uint32_t a = uint32_t(std::clamp((1.f - d) * r, 0.f, 1.f) * 255.f);
            // Stripes across the direction bandAngle. Because of the fabs, turning by half a
            // circle gives the same picture again.
            float band = std::fabs(std::sin((dx * std::cos(bandAngle) + dy * std::sin(bandAngle)) * 3.f));
            float shade = (1.f - 0.4f * d * d) * (0.85f + 0.15f * band);
            uint32_t cr = uint32_t(((rgb >> 16) & 0xff) * shade), cg = uint32_t(((rgb >> 8) & 0xff) * shade),
                     cb = uint32_t((rgb & 0xff) * shade);
            // Rows are stepped by the pitch, which need not equal the width. The shade stays
            // between 0 and 1 even in the corners, so no channel spills into its neighbour, and
            // the colour is not multiplied by alpha.
            t->pixels()[y * t->pitchPixels() + x] = a << 24 | cr << 16 | cg << 8 | cb;
        }
    }
    t->markChanged();
    return t;
}

// Engine, offscreen window, SDL backend and renderer for one benchmark, each built from the ones
// before it. The objects are plain pointers to what the engine created.
struct Scene {
    Engine engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Renderer> renderer;
    std::vector<Object*> objects;

    Scene() {
        WindowOptions options;
        options.offscreen = true;
        options.width = kWidth;
        options.height = kHeight;
        window = std::make_unique<Window>(options);
        backend = std::make_unique<SdlBackend>(window->sdl(), true);
        renderer = std::make_unique<Renderer>(engine, *backend);
        Object* c = engine.createObject("Camera");
        c->localPosition = {0.f, 0.f, -10.f};
        c->addComponent<Camera>();
    }
    // Taken down in the reverse of the building order, since the renderer refers to the backend
    // and the backend to the window's SDL handle. The engine, declared first, goes last.
    ~Scene() {
        renderer.reset();
        backend.reset();
        window.reset();
    }
};

// Where sprite i sits and how it is turned: spread over the screen.
Vec2 placeOf(Random& random) {
    // Braces evaluate left to right, so x is drawn before y and a seed gives the same places on
    // every run. The limits keep each centre on screen: x = 3.7 lands at about pixel 728 of 750.
    return {random.range(-3.7f, 3.7f), random.range(-6.7f, 6.7f)};
}

// Times whole engine frames in which every sprite has turned by one degree, the same motion the
// two raw benchmarks give theirs.
void BM_EngineRotatedSprites(benchmark::State& state) {
    Scene scene;
    auto tex = discTexture(0xe0342f, 0.f);
    // The raw benchmarks use this seed too and also draw place, then angle, for each sprite.
    // Changing the order in one of them would make them draw different pictures.
    Random random(7);
    for (int i = 0; i < state.range(0); ++i) {
        Object* o = scene.engine.createObject("sprite");
        o->localPosition = Vec3(placeOf(random), 0.f);
        o->localRotation = random.range(0.f, 360.f);
        o->addComponent<SpriteRenderer>(Sprite::whole(tex, kScreenPixelsPerUnit));
        scene.objects.push_back(o);
    }
    // One frame before counting starts, so what the first frame sets up stays out of allocs/frame.
    scene.engine.runFrame(1.0 / 60.0);
    long before = bench::allocations.load();
    for (auto _ : state) {
        for (Object* o : scene.objects) o->localRotation += 1.f;
        scene.engine.runFrame(1.0 / 60.0);
    }
    state.counters["allocs/frame"] = double(bench::allocations.load() - before) / double(state.iterations());
}

// The same sprites, vertices made by hand and given to SDL in one call: what the
// engine's frame costs beyond SDL's own drawing.
void BM_RawRotatedSprites(benchmark::State& state) {
    // Only the window and the SDL renderer are used here; this scene's engine runs no frame.
    Scene scene;
    auto tex = discTexture(0xe0342f, 0.f);
    SDL_Renderer* r = scene.backend->sdl();
    SDL_Texture* sdlTex = SDL_CreateTextureFromSurface(r, tex->surface());
    SDL_SetTextureBlendMode(sdlTex, SDL_BLENDMODE_BLEND);
    Random random(7);
    const int n = int(state.range(0));
    std::vector<Vec2> centres;
    std::vector<float> angles;
    for (int i = 0; i < n; ++i) {
        Vec2 p = placeOf(random);
        // World to pixels from the screen's middle, with y turned over because SDL counts
        // downwards: (1, 2) becomes about (470.3, 476.4).
        centres.push_back({kWidth * 0.5f + p.x * kScreenPixelsPerUnit, kHeight * 0.5f - p.y * kScreenPixelsPerUnit});
        angles.push_back(random.range(0.f, 360.f));
    }
    std::vector<SDL_Vertex> vertices(size_t(n) * 4);
    std::vector<int> indices;
    for (int i = 0; i < n; ++i) {
        const int b = i * 4;
        // Two triangles per quad sharing the diagonal 0-2; sprite 1 gets 4, 5, 6, 4, 6, 7. The
        // indices do not change between frames, so they are built once, outside the timed loop.
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(b + k);
    }
    const float h = kSpritePixels * 0.5f;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 27, 40, 56, 255);
        SDL_RenderClear(r);
        for (int i = 0; i < n; ++i) {
            angles[size_t(i)] += 1.f;
            float a = angles[size_t(i)] * kDegToRad, c = std::cos(a), s = std::sin(a);
            const float corner[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
            const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k) {
                SDL_Vertex& v = vertices[size_t(i * 4 + k)];
                // Turns the corner about the centre. With y downwards a growing angle turns
                // clockwise: at 90 degrees the corner (-24, -24) moves to (24, -24).
                v.position = {centres[size_t(i)].x + corner[k][0] * c - corner[k][1] * s,
                              centres[size_t(i)].y + corner[k][0] * s + corner[k][1] * c};
                v.color = {255, 255, 255, 255};
                v.tex_coord = {uv[k][0], uv[k][1]};
            }
        }
        SDL_RenderGeometry(r, sdlTex, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
        // SDL may hold back draw calls until the frame is presented, so this belongs inside the
        // timed loop.
        SDL_RenderPresent(r);
    }
    // The texture belongs to the scene's SDL renderer, so it has to go before the scene does.
    SDL_DestroyTexture(sdlTex);
}

// Raw SDL's rotated copy, one call per sprite, for comparison.
void BM_RawRotatedCopies(benchmark::State& state) {
    Scene scene;
    auto tex = discTexture(0xe0342f, 0.f);
    SDL_Renderer* r = scene.backend->sdl();
    SDL_Texture* sdlTex = SDL_CreateTextureFromSurface(r, tex->surface());
    SDL_SetTextureBlendMode(sdlTex, SDL_BLENDMODE_BLEND);
    Random random(7);
    const int n = int(state.range(0));
    std::vector<SDL_FRect> rects;
    std::vector<double> angles;
    for (int i = 0; i < n; ++i) {
        Vec2 p = placeOf(random);
        // SDL wants the top left corner, hence half the size off the centre. The 24 and 48 are
        // written out and must follow kSpritePixels if that changes.
        rects.push_back({kWidth * 0.5f + p.x * kScreenPixelsPerUnit - 24.f,
                         kHeight * 0.5f - p.y * kScreenPixelsPerUnit - 24.f, 48.f, 48.f});
        angles.push_back(random.range(0.f, 360.f));
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 27, 40, 56, 255);
        SDL_RenderClear(r);
        for (int i = 0; i < n; ++i) {
            angles[size_t(i)] += 1.0;
            // This call takes degrees, not radians, and the null centre turns the sprite about the
            // middle of its rectangle.
            SDL_RenderCopyExF(r, sdlTex, nullptr, &rects[size_t(i)], angles[size_t(i)], nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
    }
    SDL_DestroyTexture(sdlTex);
}

// Balls as the chain draws them: upright, each showing one of eight pre-rendered
// rolling frames that changes as it moves.
void BM_EngineUprightBallFrames(benchmark::State& state) {
    Scene scene;
    std::vector<std::shared_ptr<Texture>> frames;
    // Eight steps of 22.5 degrees cover the half circle after which the stripes repeat, so frame 7
    // leads back into frame 0 without a jump.
    for (int f = 0; f < 8; ++f) frames.push_back(discTexture(0x2f6fe0, float(f) * kPi / 8.f));
    Random random(11);
    std::vector<SpriteRenderer*> balls;
    for (int i = 0; i < state.range(0); ++i) {
        Object* o = scene.engine.createObject("ball");
        o->localPosition = Vec3(placeOf(random), 0.f);
        auto* s = o->addComponent<SpriteRenderer>(Sprite::whole(frames[size_t(i % 8)], kScreenPixelsPerUnit));
        s->upright = true;
        balls.push_back(s);
    }
    scene.engine.runFrame(1.0 / 60.0);
    long before = bench::allocations.load();
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        for (size_t i = 0; i < balls.size(); ++i) {
            balls[i]->object().localPosition.x += 0.001f;
            // Every ball moves on one picture a frame, wrapping at eight: ball 7 shows frame 0 at
            // tick 1. Neighbours in the list differ, so all eight textures are in use in each
            // frame.
            balls[i]->sprite.texture = frames[(i + size_t(tick)) % 8];
        }
        scene.engine.runFrame(1.0 / 60.0);
    }
    state.counters["allocs/frame"] = double(bench::allocations.load() - before) / double(state.iterations());
}

// The engine's side of a frame without pixels: sorting (a few renderers change order
// each frame), transforms and the draw list, on the null backend.
void BM_NullBackendFrame(benchmark::State& state) {
    Engine engine;
    NullBackend backend(kWidth, kHeight);
    Renderer renderer(engine, backend);
    engine.createObject("Camera")->addComponent<Camera>();
    auto tex = discTexture(0xe0342f, 0.f);
    Random random(3);
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < state.range(0); ++i) {
        Object* o = engine.createObject("sprite");
        o->localPosition = Vec3(placeOf(random), 0.f);
        o->localRotation = random.range(0.f, 360.f);
        auto* s = o->addComponent<SpriteRenderer>(Sprite::whole(tex, kScreenPixelsPerUnit));
        s->sortingOrder = random.range(0, 50);
        sprites.push_back(s);
    }
    engine.runFrame(1.0 / 60.0);
    long before = bench::allocations.load();
    for (auto _ : state) {
        // The index relies on range leaving out its upper bound, and on there being at least one
        // sprite. The same sprite may be picked twice, so at most ten orders change per frame.
        for (int k = 0; k < 10; ++k) sprites[size_t(random.range(0, int(sprites.size())))]->sortingOrder = random.range(0, 50);
        engine.runFrame(1.0 / 60.0);
    }
    state.counters["allocs/frame"] = double(bench::allocations.load() - before) / double(state.iterations());
}

BENCHMARK(BM_NullBackendFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
// The argument is the number of sprites. The three rotated benchmarks use the same counts so their
// figures can be compared row by row.
BENCHMARK(BM_EngineRotatedSprites)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRotatedSprites)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRotatedCopies)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineUprightBallFrames)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

/*
 * Builds a demonstration scene entirely from code, with textures computed pixel by pixel or read
 * from an inline SVG. The registered builder creates the objects and gives them renderers, and two
 * small components then move some of them from the engine's frame time. The road mesh and the
 * rolling balls take their path from the same two functions, so they stay on one curve. Explicit
 * sorting orders settle what covers what.
 */
#include "app/sandbox_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"

namespace app {

namespace {

using namespace eng;

constexpr int kBallPixels = 96;

// Packs channels from 0 to 1 into one word, alpha in the top byte, then red, green and blue.
// Clamping keeps a value above 1 from spilling into the next channel, and the added 0.5 rounds:
// 0.5 gives 127.5 + 0.5 = 128.
uint32_t argb(float r, float g, float b, float a) {
    auto c = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// A glossy sphere: darker rim, highlight at the upper left, soft edge.
std::shared_ptr<Texture> ballTexture(Color base) {
    auto tex = Texture::blank(kBallPixels, kBallPixels, "sandbox ball");
    uint32_t* px = tex->pixels();
    const float r = kBallPixels * 0.5f;
    for (int y = 0; y < kBallPixels; ++y) {
        for (int x = 0; x < kBallPixels; ++x) {
            // Pixel centres are mapped to about -1 to 1 across the ball: with r = 48, x = 0 gives
            // -47.5 / 48, or roughly -0.99. The rim is then at d = 1.
            float dx = (x + 0.5f - r) / r, dy = (y + 0.5f - r) / r;
            float d = std::sqrt(dx * dx + dy * dy);
            // (1 - d) * r is the distance to the rim in pixels, so the edge fades over one pixel:
            // half a pixel inside gives 0.5, and outside the rim it is 0.
            float alpha = std::clamp((1.f - d) * r, 0.f, 1.f);
            // Falls from 1 at the centre to 0.55 at the rim; squaring d keeps the middle bright.
            float shade = 1.f - 0.45f * d * d;
            float hx = dx + 0.35f, hy = dy + 0.4f;
            // The highlight peaks at (-0.35, -0.4) and reaches 0 at a distance of 0.35; squaring
            // it next narrows the bright spot.
            float highlight = std::max(0.f, 1.f - std::sqrt(hx * hx + hy * hy) / 0.35f);
            highlight *= highlight;
            // Moves the shaded colour towards white by the highlight's share, so a highlight of 1
            // gives full white for any base colour and the result does not pass 1.
            float cr = base.r * shade + highlight * (1.f - base.r * shade);
            float cg = base.g * shade + highlight * (1.f - base.g * shade);
            float cb = base.b * shade + highlight * (1.f - base.b * shade);
            // The row step comes from the texture and not from kBallPixels, so the rows may be
            // longer than the picture is wide.
            px[y * tex->pitchPixels() + x] = argb(cr, cg, cb, alpha);
        }
    }
    // The pixels were written through a plain pointer, which the texture cannot notice by itself,
    // so the change has to be announced.
    tex->markChanged();
    return tex;
}

std::shared_ptr<Texture> solidTexture(uint32_t colour) { return Texture::fromPixels(1, 1, &colour, "sandbox solid"); }

// Paving stones repeating along the road.
std::shared_ptr<Texture> roadTexture() {
    const int w = 64, h = 64;
    std::vector<uint32_t> px(size_t(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Two-pixel joints start every 32 pixels, so the 64-pixel tile holds two by two stones
            // and the joints line up when it repeats.
            bool joint = (x % 32) < 2 || (y % 32) < 2;
            float warm = 0.85f + 0.1f * std::sin(float(x * 7 + y * 3));
            px[size_t(y * w + x)] = joint ? argb(0.55f, 0.42f, 0.3f, 1.f) : argb(0.93f * warm, 0.8f * warm, 0.55f * warm, 1.f);
        }
    }
    return Texture::fromPixels(w, h, px.data(), "sandbox road");
}

constexpr const char* kStarSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64' viewBox='0 0 64 64'>"
    "<defs><linearGradient id='g' gradientUnits='userSpaceOnUse' x1='0' y1='0' x2='0' y2='64'>"
    "<stop offset='0' stop-color='#ffe680'/><stop offset='1' stop-color='#f0a020'/></linearGradient></defs>"
    "<path d='M32 3 L40 23 L61 24 L45 38 L50 59 L32 47 L14 59 L19 38 L3 24 L24 23 Z' fill='url(#g)' "
    "stroke='#8a5a10' stroke-width='3' stroke-linejoin='round'/></svg>";

class Spin : public Component {
public:
    explicit Spin(float degreesPerSecond) : speed_(degreesPerSecond) {}
    // Scaling by the frame time makes the speed independent of the frame rate: at 45 degrees a
    // second, a frame of 1/60 s adds 0.75.
    void update() override { object().localRotation += float(engine().time().deltaTime) * speed_; }

private:
    float speed_;
};

// Balls roll along the road and come back round.
class Roll : public Component {
public:
    Roll(float phase, float speed) : phase_(phase), speed_(speed) {}
    void update() override {
        phase_ += float(engine().time().deltaTime) * speed_;
        // Subtracting 1 keeps the overshoot, so 1.02 continues at 0.02 without a jump in spacing.
        // One subtraction is enough while a single frame advances less than a full lap.
        if (phase_ > 1.f) phase_ -= 1.f;
        object().localPosition = {roadX(phase_), roadY(phase_), 0.f};
    }
    // Static so that the road mesh can use the same path. x runs from -3.2 to 3.2 and y swings 1.1
    // around -3: t = 0.25 gives (-1.6, -1.9).
    static float roadX(float t) { return -3.2f + 6.4f * t; }
    static float roadY(float t) { return -3.f + 1.1f * std::sin(t * 2.f * kPi); }

private:
    float phase_;
    float speed_;
};

// The position is local, so with a parent it is an offset from that parent; without one the object
// is created directly in the scene.
Object* addSprite(Engine& engine, Scene& scene, const std::string& name, Sprite sprite, Vec3 position, int order,
                  Color color = kWhite, Object* parent = nullptr) {
    Object* o = parent ? engine.createObject(name, parent) : scene.createObject(name);
    o->localPosition = position;
    auto* r = o->addComponent<SpriteRenderer>(std::move(sprite), color);
    r->sortingOrder = order;
    return o;
}

void build(Scene& scene, int) {
    Engine& engine = Engine::current();

    Object* cameraObject = scene.createObject("Main Camera");
    cameraObject->localPosition = {0.f, 0.f, -10.f};
    auto* camera = cameraObject->addComponent<Camera>();
    camera->background = Color::rgb(0x8fd3f4);

    // Meadow below, sky above.
    auto white = solidTexture(0xffffffff);
    Object* meadow = addSprite(engine, scene, "Meadow", Sprite::whole(white, 1.f), {0.f, -3.5f, 0.f}, -100,
                               Color::rgb(0x7cc46a));
    meadow->localScale = {8.f, 7.f, 1.f};

    // The road: one mesh, drawn twice (the shadow first, offset and tinted).
    std::vector<Vec2> points, uvs;
    const int steps = 40;
    // The bound is inclusive: 40 steps give 41 cross-sections, and the last lies exactly at the
    // road's end, t = 1.
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps);
        Vec2 c{Roll::roadX(t), Roll::roadY(t)};
        // This is dy/dx, the derivative of roadY divided by that of roadX, and must change
        // together with them. (-slope, 1) is perpendicular to the path, and half a unit to each
        // side makes the road one unit wide.
        float slope = 1.1f * 2.f * kPi * std::cos(t * 2.f * kPi) / 6.4f;
        Vec2 n = Vec2{-slope, 1.f}.normalized() * 0.5f;
        points.push_back(c + n);
        points.push_back(c - n);
        // u runs from 0 to 8 along the road, so the paving picture is laid eight times over its
        // length.
        uvs.push_back({t * 8.f, 0.f});
        uvs.push_back({t * 8.f, 1.f});
    }
    auto road = std::make_shared<Mesh>();
    road->setStrip(points, uvs);
    auto roadTex = roadTexture();
    Object* roadObject = scene.createObject("Road");
    auto* shadow = roadObject->addComponent<MeshRenderer>(road, nullptr, Color{0.f, 0.f, 0.f, 0.3f});
    shadow->offset = {0.12f, -0.15f};
    shadow->sortingOrder = -2;
    roadObject->addComponent<MeshRenderer>(road, roadTex)->sortingOrder = -1;

    // Balls on the road, in the ball colours; later ones draw over earlier ones.
    const uint32_t colours[] = {0x2f6fe0, 0x3cb043, 0xf2c81c, 0xe0342f, 0xf28a1c, 0xd04fc0, 0x7a44d8};
    int index = 0;
    for (uint32_t c : colours) {
        Object* ball = addSprite(engine, scene, "Ball " + std::to_string(index),
                                 Sprite::whole(ballTexture(Color::rgb(c)), float(kBallPixels) / 0.8f), {}, index);
        ball->getComponent<SpriteRenderer>()->upright = true;
        // Seven balls start at phases 0 to 0.51 and share one speed, so their spacing in phase
        // holds; at 0.05 a second, a lap takes 20 seconds.
        ball->addComponent<Roll>(float(index) * 0.085f, 0.05f);
        ++index;
    }

    // A sorting group: its children have very low orders of their own, yet the group
    // (order 20) draws above every ball.
    Object* group = scene.createObject("Badge");
    group->localPosition = {2.3f, 2.2f, 0.f};
    group->addComponent<SortingGroup>()->sortingOrder = 20;
    addSprite(engine, scene, "Badge Back", Sprite::whole(ballTexture(Color::rgb(0x203040)), 96.f / 1.6f), {}, -500,
              kWhite, group);
    addSprite(engine, scene, "Badge Star", Sprite::whole(Texture::fromSvg(kStarSvg, "sandbox star"), 64.f),
              {0.f, 0.f, 0.f}, -499, kWhite, group);

    // A rotated sprite, turning.
    Object* gem = addSprite(engine, scene, "Gem", Sprite::whole(white, 1.f), {-2.3f, 2.2f, 0.f}, 5,
                            Color::rgb(0xd04fc0, 0.9f));
    gem->localScale = {1.2f, 1.2f, 1.f};
    gem->localRotation = 30.f;
    gem->addComponent<Spin>(45.f);

    // World texts with outlines.
    Object* title = scene.createObject("Title");
    title->localPosition = {0.f, 5.2f, 0.f};
    auto* titleText = title->addComponent<TextRenderer>("Sandbox preview");
    titleText->fontSize = 0.6f;
    titleText->outlineWidth = 0.05f;
    titleText->outlineColor = Color::rgb(0x1b2838);
    titleText->bold = true;
    titleText->sortingOrder = 30;

    Object* lines = scene.createObject("Languages");
    lines->localPosition = {0.f, 0.2f, 0.f};
    auto* langText = lines->addComponent<TextRenderer>("中文测试\nTürkçe ğüşıöç");
    langText->fontSize = 0.5f;
    langText->color = Color::rgb(0xfff3c4);
    langText->outlineWidth = 0.04f;
    langText->outlineColor = Color::rgb(0x5a3a10);
    langText->sortingOrder = 30;

    Object* score = scene.createObject("Score");
    score->localPosition = {0.f, -5.2f, 0.f};
    score->localRotation = 8.f;
    auto* scoreText = score->addComponent<TextRenderer>("+1250");
    scoreText->fontSize = 0.7f;
    scoreText->color = Color::rgb(0xffd54a);
    scoreText->outlineWidth = 0.06f;
    scoreText->outlineColor = Color::rgb(0x6b2a00);
    scoreText->sortingOrder = 30;
}

} // namespace

void registerSandboxScene(eng::SceneManager& scenes) { scenes.registerBuilder(kSandboxScene, build); }

} // namespace app

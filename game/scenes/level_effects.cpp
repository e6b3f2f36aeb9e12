/*
 * Builds the inactive objects that the level's effects are copied from and hooks them to the
 * components that use them. Every particle effect starts in emitterObject; colourBurst, trail and
 * hitEffect then give the emitter its numbers. The burst and trail lists are filled in colour
 * order, so entry k belongs to entry k of ControlOfPl::colorOfBall. Templates get their pool last,
 * when their children and fields are complete. dressShotBall needs a ball that already has its
 * ThrowBall and its final sorting order.
 */
#include "game/scenes/level_effects.h"

#include <array>
#include <string>

#include "engine/anim/particle_emitter.h"
#include "engine/core/engine.h"
#include "engine/core/object_pool.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "game/chain/ball_color.h"
#include "game/chain/camera_shake_effect.h"
#include "game/chain/destroy_eff.h"
#include "game/chain/effect_for_destroy_ball.h"
#include "game/chain/main_start.h"
#include "game/chain/score_in_ball.h"
#include "game/chain/throw_ball.h"
#include "game/scenes/ball_art.h"
#include "game/scenes/level_layers.h"
#include "game/turret/control_of_pl.h"

namespace game {

namespace {

using eng::Color;
using eng::Object;
using eng::ParticleEmitter;
using eng::ParticleSettings;
using eng::Scene;

// Copies made with the level: a long combo's bursts and scores at once, and the hit
// puffs of a few shots in the air. More are made, rarely, when a pool runs dry.
constexpr int kBurstPool = 24;
constexpr int kScorePool = 24;
constexpr int kHitPool = 4;

// Effect sizes and birth radii are multiples of this and follow a change of ball size; speeds and
// gravity are plain world units and do not.
constexpr float kDiameter = MainStart::kBallDistance;
// Used only in object names, in the order of the colour table. A name too few would still compile
// and leave a null pointer, which must not be turned into a string.
constexpr std::array<const char*, kOrdinaryColorCount> kColourNames = {"blue", "green", "yellow", "red",
                                                                       "orange", "purple", "violet"};

// The white pictures the effects tint, drawn once per template.
struct EffectSprites {
    eng::Sprite glow = BallArt::glow(1.f);
    eng::Sprite ring = BallArt::ring(1.f);
    eng::Sprite spark = BallArt::spark(1.f);
};

// Linear in each channel, alpha included, with t not clamped: 0 gives a, 1 gives b. A channel of
// 0.2 mixed towards white by 0.55 becomes 0.2 + 0.8 * 0.55 = 0.64.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// An object with one emitter, which plays whenever the object is shown.
ParticleEmitter* emitterObject(Scene& scene, const std::string& name, Object* parent, int order, bool hidden = false) {
    Object* o = scene.createObject(name, parent);
    o->setActive(!hidden);
    auto* emitter = o->addComponent<ParticleEmitter>();
    emitter->sortingOrder = order;
    // In world space, particles already born stay where they are when the object moves on, which
    // is what draws a trail out behind a flying ball.
    emitter->settings.space = eng::SimulationSpace::World;
    return emitter;
}

// A flash, a shock ring, shards of the ball and white glints flung out, in one colour.
Object* colourBurst(Scene& scene, Object& parent, const EffectSprites& art, int colorIndex) {
    // The index is not checked here: it must lie from 0 to kOrdinaryColorCount - 1.
    const Color base = ControlOfPl::colorOfBall[size_t(colorIndex)];
    const Color light = mix(base, eng::kWhite, 0.55f);
    Object* burst = scene.createObject(std::string("Burst ") + kColourNames[size_t(colorIndex)], &parent);
    // Only the burst's root is hidden. Its emitters stay active themselves, so showing this one
    // object starts all four together.
    burst->setActive(false);

    ParticleEmitter* flash = emitterObject(scene, "Flash", burst, LevelLayers::kEffectOrder);
    flash->sprite = art.glow;
    ParticleSettings& f = flash->settings;
    // One particle without speed: the flash is a single picture that stays put while the curves
    // below grow and fade it.
    f.burstCount = 1;
    f.maxParticles = 1;
    f.lifetimeMin = f.lifetimeMax = 0.2f;
    f.speedMin = f.speedMax = 0.f;
    f.sizeMin = f.sizeMax = 2.6f * kDiameter;
    // Opens at 1.3 ball diameters, reaches 2.6 after a quarter of its 0.2 s life and ends near
    // 2.9.
    f.sizeOverLife = {{0.f, 0.5f}, {0.25f, 1.f}, {1.f, 1.1f}};
    f.colorOverLife = {{0.f, eng::kWhite}, {0.3f, light}, {1.f, base.withAlpha(0.f)}};

    ParticleEmitter* ring = emitterObject(scene, "Ring", burst, LevelLayers::kEffectOrder + 1);
    ring->sprite = art.ring;
    ParticleSettings& r = ring->settings;
    r.burstCount = 1;
    r.maxParticles = 1;
    r.lifetimeMin = r.lifetimeMax = 0.32f;
    r.speedMin = r.speedMax = 0.f;
    r.sizeMin = r.sizeMax = 2.6f * kDiameter;
    // The ring starts about as wide as the ball (0.4 * 2.6 = 1.04 diameters) and spreads to 2.6.
    r.sizeOverLife = {{0.f, 0.4f}, {1.f, 1.f}};
    r.colorOverLife = {{0.f, light}, {0.5f, base.withAlpha(0.85f)}, {1.f, base.withAlpha(0.f)}};

    // Solid dots of the ball's own colour: the part that says which colour went.
    ParticleEmitter* shards = emitterObject(scene, "Shards", burst, LevelLayers::kEffectOrder + 2);
    ParticleSettings& d = shards->settings;
    d.burstCount = 12;
    // The cap equals the burst count, so the whole burst fits; raise both together.
    d.maxParticles = 12;
    d.radius = 0.3f * kDiameter;
    d.lifetimeMin = 0.28f;
    d.lifetimeMax = 0.45f;
    d.speedMin = 2.5f;
    d.speedMax = 5.f;
    d.spread = 360.f;
    // Pulls the longest-lived shards down by about 0.6 units (half of 6 * 0.45 * 0.45), enough to
    // bend their paths.
    d.gravity = {0.f, -6.f};
    d.sizeMin = 0.18f * kDiameter;
    d.sizeMax = 0.34f * kDiameter;
    d.sizeOverLife = {{0.f, 1.f}, {0.6f, 0.8f}, {1.f, 0.f}};
    // The colour stays opaque to the end; shards vanish by shrinking to nothing, so the ball's
    // colour never washes out.
    d.colorOverLife = {{0.f, light}, {0.2f, base}, {1.f, base}};

    ParticleEmitter* glints = emitterObject(scene, "Glints", burst, LevelLayers::kEffectOrder + 3);
    glints->sprite = art.spark;
    ParticleSettings& s = glints->settings;
    s.burstCount = 6;
    s.maxParticles = 6;
    s.radius = 0.35f * kDiameter;
    s.lifetimeMin = 0.2f;
    s.lifetimeMax = 0.4f;
    // Slower than the shards: a glint travels at most 2 * 0.4 = 0.8 units and stays near the
    // burst's middle, while a shard can cover over 2.
    s.speedMin = 0.8f;
    s.speedMax = 2.f;
    s.spread = 360.f;
    s.rotationMax = 45.f;
    s.spinMin = -180.f;
    s.spinMax = 180.f;
    s.sizeMin = 0.6f * kDiameter;
    s.sizeMax = 0.9f * kDiameter;
    s.sizeOverLife = {{0.f, 0.3f}, {0.3f, 1.f}, {1.f, 0.f}};
    s.colorOverLife = {{0.f, eng::kWhite}, {0.6f, light}, {1.f, light.withAlpha(0.f)}};
    return burst;
}

// A short trail of the ball's colour behind a flying shot ball; the fast look is longer,
// wider and white-hot at the head.
Object* trail(Scene& scene, Object& ball, const eng::Sprite& glow, int order, int colorIndex, bool fast) {
    const Color base = ControlOfPl::colorOfBall[size_t(colorIndex)];
    const Color light = mix(base, eng::kWhite, fast ? 0.7f : 0.4f);
    const std::string name = std::string(fast ? "Speed Tail " : "Tail ") + kColourNames[size_t(colorIndex)];
    // Created hidden, so the ball shows no trail until one of these objects is activated.
    ParticleEmitter* emitter = emitterObject(scene, name, &ball, order, true);
    emitter->sprite = glow;
    ParticleSettings& s = emitter->settings;
    s.looping = true;
    // The ball flies 20 units a second: this many births keep the trail unbroken.
    s.rate = fast ? 200.f : 140.f;
    // Above the most particles alive at once: 200 * 0.24 = 48 for the fast look, 140 * 0.12 =
    // about 17 for the normal one. A higher rate or longer life needs a higher cap, or the trail
    // breaks up.
    s.maxParticles = fast ? 64 : 40;
    s.radius = 0.1f * kDiameter;
    // At that speed these lives make a trail of about 2 units, 4 for the fast look.
    s.lifetimeMin = fast ? 0.14f : 0.06f;
    s.lifetimeMax = fast ? 0.24f : 0.12f;
    s.speedMin = 0.f;
    s.speedMax = 0.4f;
    s.spread = 360.f;
    // Births lie 0.1 to 0.15 units apart at the ball's speed, so dots this wide overlap into one
    // streak.
    s.sizeMin = (fast ? 0.9f : 0.7f) * kDiameter;
    s.sizeMax = (fast ? 1.1f : 0.85f) * kDiameter;
    s.sizeOverLife = {{0.f, 1.f}, {1.f, 0.15f}};
    s.colorOverLife = {{0.f, light.withAlpha(0.9f)}, {0.4f, base.withAlpha(0.7f)}, {1.f, base.withAlpha(0.f)}};
    return &emitter->object();
}

// The puff where a shot ball meets the chain; it removes itself.
Object* hitEffect(Scene& scene, const eng::Sprite& glow) {
    Object* effect = scene.createObject("Eff Collider");
    effect->setActive(false);
    // Must outlast the longest particle below, the puff's 0.3 s, or the effect would be removed
    // while still visible.
    effect->addComponent<DestroyEff>()->time = 0.4f;

    ParticleEmitter* flash = emitterObject(scene, "Flash", effect, LevelLayers::kEffectOrder);
    flash->sprite = glow;
    ParticleSettings& f = flash->settings;
    f.burstCount = 1;
    f.maxParticles = 1;
    f.lifetimeMin = f.lifetimeMax = 0.16f;
    f.speedMin = f.speedMax = 0.f;
    f.sizeMin = f.sizeMax = 1.4f * kDiameter;
    f.sizeOverLife = {{0.f, 0.5f}, {1.f, 1.f}};
    // The hit colours are fixed warm whites, so one template serves shots of every colour.
    f.colorOverLife = {{0.f, Color::rgb(0xfffbe8, 0.95f)}, {1.f, Color::rgb(0xffe9a8, 0.f)}};

    ParticleEmitter* puff = emitterObject(scene, "Puff", effect, LevelLayers::kEffectOrder + 1);
    puff->sprite = glow;
    ParticleSettings& p = puff->settings;
    p.burstCount = 8;
    p.maxParticles = 8;
    p.radius = 0.1f * kDiameter;
    p.lifetimeMin = 0.18f;
    p.lifetimeMax = 0.3f;
    p.speedMin = 0.8f;
    p.speedMax = 2.f;
    p.spread = 360.f;
    p.sizeMin = 0.2f * kDiameter;
    p.sizeMax = 0.35f * kDiameter;
    p.sizeOverLife = {{0.f, 1.f}, {1.f, 0.3f}};
    p.colorOverLife = {{0.f, eng::kWhite}, {1.f, Color::rgb(0xffe3a0, 0.f)}};
    return effect;
}

} // namespace

Object* buildDestroyBurst(Scene& scene) {
    Object* effect = scene.createObject("DestroyBall");
    effect->setActive(false);
    auto* bursts = effect->addComponent<EffectForDestroyBall>();
    const EffectSprites art;
    // Pushed in index order, because the position in effList is the only link between a burst and
    // its colour.
    for (int k = 0; k < kOrdinaryColorCount; ++k) bursts->effList.push_back(colourBurst(scene, *effect, art, k));
    // Attached after the loop so that the pooled copies have all the bursts.
    eng::ObjectPool::attach(*effect, kBurstPool);
    return effect;
}

Object* buildScoreText(Scene& scene) {
    Object* score = scene.createObject("scoresText");
    score->setActive(false);
    auto* text = score->addComponent<eng::TextRenderer>("0");
    text->fontSize = 0.5f;
    text->bold = true;
    text->color = eng::kWhite;
    // Colour 0 is only the outline the template starts with.
    text->outlineColor = ControlOfPl::colorOfBall[0];
    text->outlineWidth = 0.06f;
    text->sortingOrder = LevelLayers::kScoreOrder;
    auto* floating = score->addComponent<ScoreInBall>();
    // Both fields get the same TextRenderer, so changes made through either show on the one text.
    floating->t_socres = text;
    floating->co = text;
    eng::ObjectPool::attach(*score, kScorePool);
    return score;
}

void dressShotBall(Scene& scene, Object& ball) {
    ThrowBall* shot = ball.getComponent<ThrowBall>();
    // Without a ThrowBall there is nowhere to store the trails, so the template is reported and
    // left untouched.
    if (!shot) {
        eng::Engine::current().error("shot-ball template \"" + ball.name + "\" has no ThrowBall to dress");
        return;
    }
    const auto* look = ball.getComponent<eng::SpriteRenderer>();
    // A ball drawn at 1500 gets trails at 1498: under the ball and its shadow at 1499, still over
    // the cannon at 1400. A ball without a sprite counts as order 0.
    const int order = (look ? look->sortingOrder : 0) - LevelLayers::kTrailBelowBall;
    const eng::Sprite glow = BallArt::glow(1.f);
    // Emptied first, so that entry k is colour k even if the template arrived with entries.
    shot->normalTailList.clear();
    shot->speedTailList.clear();
    for (int k = 0; k < kOrdinaryColorCount; ++k) {
        shot->normalTailList.push_back(trail(scene, ball, glow, order, k, false));
        // Both lists grow together, so one colour index finds either look.
        shot->speedTailList.push_back(trail(scene, ball, glow, order, k, true));
    }
    // Made outside the ball's hierarchy, unlike the trails, so hiding or removing the ball does
    // not take the puff with it.
    Object* hit = hitEffect(scene, glow);
    eng::ObjectPool::attach(*hit, kHitPool);
    shot->eff_collider = hit;
}

void addCameraShake(Object& camera) { camera.addComponent<CameraShakeEffect>(); }

} // namespace game

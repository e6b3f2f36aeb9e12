/*
 * Assembles a boss and what its fight needs in a scene: skeleton, hit circle, health bar, bullet
 * and explosion templates, patrol markers and a hit zone on the turret. The patrol height is
 * worked out from the map's tracks first, since the boss and both markers stand at it. Parts that
 * must travel with the boss become its children, while the markers and the explosion stay at the
 * root. BossControl receives the finished parts through its fields.
 */
#include "game/scenes/level_boss.h"

#include <algorithm>
#include <string>

#include "engine/anim/particle_emitter.h"
#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_player.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/boss/boss_bullet_control.h"
#include "game/boss/boss_control.h"
#include "game/scenes/ball_art.h"
#include "game/scenes/level_art.h"
#include "game/scenes/level_layers.h"
#include "game/shell/audio_player.h"
#include "game/turret/control_of_pl.h"

namespace game {

namespace {

using eng::Color;
using eng::Object;
using eng::ParticleEmitter;
using eng::ParticleSettings;
using eng::Vec3;

constexpr float kBossUnits = 0.011f;   // world units per skeleton unit: the body is about 2 across
constexpr float kBossRadius = 0.95f;   // the hit circle round the body
constexpr Vec3 kMuzzle{0.f, -0.75f, 0.f};
constexpr float kBulletSize = 0.6f;
constexpr float kBulletRadius = 0.22f;
constexpr Vec3 kBarAt{0.f, -1.25f, 0.f};
constexpr float kBarWidth = 1.8f;
// The fill is 0.09 narrower than the bar, which leaves 0.045 of rim at each end when it is
// centred.
constexpr float kFillWidth = 1.71f; // inside the bar's rim
constexpr float kTurretHitRadius = 0.8f;

// World space lets particles already thrown keep their own course if the parent moves. The object
// owns the emitter, so callers may go on changing its settings through the reference.
ParticleEmitter& burstPart(eng::Scene& scene, Object& parent, const char* name, eng::Sprite sprite, int order) {
    Object* o = scene.createObject(name, &parent);
    auto* emitter = o->addComponent<ParticleEmitter>();
    emitter->sprite = std::move(sprite);
    emitter->sortingOrder = order;
    emitter->settings.space = eng::SimulationSpace::World;
    return *emitter;
}

// A white flash, a violet shock ring and gold sparks flung wide: the boss's end.
Object* boomTemplate(eng::Scene& scene) {
    Object* boom = scene.createObject("Boss Boom");
    // Switched off before the parts are added, so the template itself does not burst while the
    // level is built.
    boom->setActive(false);
    const Color violet = Color::rgb(0xb070ff);
    const Color gold = Color::rgb(0xffd060);

    ParticleSettings& f = burstPart(scene, *boom, "Flash", BallArt::glow(1.f), LevelLayers::kBoomOrder).settings;
    // One particle with no speed makes this a single still picture. The size curve scales 4.5: it
    // starts at 1.8, reaches 4.5 after 0.135 seconds and ends at 5.4 as it fades out.
    f.burstCount = 1;
    f.maxParticles = 1;
    f.lifetimeMin = f.lifetimeMax = 0.45f;
    f.speedMin = f.speedMax = 0.f;
    f.sizeMin = f.sizeMax = 4.5f;
    f.sizeOverLife = {{0.f, 0.4f}, {0.3f, 1.f}, {1.f, 1.2f}};
    f.colorOverLife = {{0.f, eng::kWhite}, {0.4f, violet}, {1.f, violet.withAlpha(0.f)}};

    ParticleSettings& r = burstPart(scene, *boom, "Ring", BallArt::ring(1.f), LevelLayers::kBoomOrder + 1).settings;
    r.burstCount = 1;
    r.maxParticles = 1;
    // Outlasts the 0.45-second flash, so the ring is still widening, from 1 to 5 units, when the
    // flash has gone.
    r.lifetimeMin = r.lifetimeMax = 0.6f;
    r.speedMin = r.speedMax = 0.f;
    r.sizeMin = r.sizeMax = 5.f;
    r.sizeOverLife = {{0.f, 0.2f}, {1.f, 1.f}};
    r.colorOverLife = {{0.f, eng::kWhite}, {0.5f, violet.withAlpha(0.8f)}, {1.f, violet.withAlpha(0.f)}};

    ParticleSettings& s = burstPart(scene, *boom, "Sparks", BallArt::spark(1.f), LevelLayers::kBoomOrder + 2).settings;
    s.burstCount = 40;
    // Equal to the burst count, so all forty sparks can be alive together; a lower limit would cut
    // the burst short.
    s.maxParticles = 40;
    s.lifetimeMin = 0.5f;
    s.lifetimeMax = 1.2f;
    s.speedMin = 2.f;
    s.speedMax = 6.f;
    s.spread = 360.f;
    s.sizeMin = 0.2f;
    s.sizeMax = 0.5f;
    s.sizeOverLife = {{0.f, 1.f}, {1.f, 0.1f}};
    s.colorOverLife = {{0.f, eng::kWhite}, {0.3f, gold}, {1.f, gold.withAlpha(0.f)}};
    return boom;
}

// The inactive bullet is a pattern for BossControl. As a child of the boss it keeps the muzzle
// offset relative to the body wherever the boss has moved.
Object* bulletTemplate(eng::Scene& scene, Object& boss) {
    Object* bullet = scene.createObject("Bullet", &boss);
    bullet->setActive(false);
    bullet->localPosition = kMuzzle;
    bullet->layer = LevelLayers::kBullet;
    bullet->addComponent<eng::SpriteRenderer>(LevelArt::sized("anim/boss/bullet", kBulletSize))->sortingOrder =
        LevelLayers::kBulletOrder;
    bullet->addComponent<eng::CircleCollider>()->radius = kBulletRadius;
    bullet->addComponent<BossBulletControl>();
    return bullet;
}

// The bar under the boss; its fill grows from the left end.
Object* healthBar(eng::Scene& scene, Object& boss) {
    Object* bar = scene.createObject("Boss HP", &boss);
    bar->localPosition = kBarAt;
    bar->addComponent<eng::SpriteRenderer>(LevelArt::sized("anim/boss/hp_back", kBarWidth))->sortingOrder =
        LevelLayers::kBossBarOrder;
    Object* fill = scene.createObject("i_hp", bar);
    // Half the fill's width to the left, with the pivot on the left edge, makes a full fill span
    // -0.855 to 0.855. Scaling its x to 0.5 then leaves -0.855 to 0, so the left end stays put.
    fill->localPosition = {-0.5f * kFillWidth, 0.f, 0.f};
    fill->addComponent<eng::SpriteRenderer>(LevelArt::sized("anim/boss/hp_fill", kFillWidth, {0.f, 0.5f}))->sortingOrder =
        LevelLayers::kBossBarOrder + 1;
    // Returns the fill, not the bar, because the fill is what BossControl gets as i_hp.
    return fill;
}

Object* marker(eng::Scene& scene, const char* name, float x, float y) {
    Object* o = scene.createObject(name);
    o->localPosition = {x, y, 0.f};
    return o;
}

} // namespace

// Puts the boss kAboveTrack over the highest track sample, but no higher than kHighestY. The
// search starts at -kHighestY, so a map without samples still gives a finite height.
float LevelBoss::patrolY(const TrackMap& map) {
    float top = -kHighestY;
    for (const TrackMapTrack& track : map.tracks) {
        for (const Vec3& sample : track.samples) top = std::max(top, sample.y);
    }
    return std::min(kHighestY, top + kAboveTrack);
}

void LevelBoss::build(eng::Scene& scene, ControlOfPl& turret, const TrackMap& map) {
    eng::Engine& engine = eng::Engine::current();
    const float y = patrolY(map);

    Object* bossObject = scene.createObject("Boss");
    bossObject->localPosition = {0.f, y, 0.f};
    bossObject->layer = LevelLayers::kBoss;
    auto* spine = bossObject->addComponent<eng::SkeletonPlayer>(eng::SkeletonData::load("anim/boss"));
    spine->tracks().setAnimation(0, "daiji", true);
    auto* look = bossObject->addComponent<eng::SkeletonRenderer>();
    look->unitsPerSkeletonUnit = kBossUnits;
    look->sortingOrder = LevelLayers::kBossOrder;
    bossObject->addComponent<eng::CircleCollider>()->radius = kBossRadius;

    auto* boss = bossObject->addComponent<BossControl>();
    boss->spine_bossAnimation = spine;
    // The markers are root objects at the boss's own height. As its children they would move along
    // with it, and it could never reach them.
    boss->left = marker(scene, "Boss Left", -kPatrolHalfWidth, y);
    boss->right = marker(scene, "Boss Right", kPatrolHalfWidth, y);
    boss->bullet = bulletTemplate(scene, *bossObject);
    boss->i_hp = healthBar(scene, *bossObject);
    boss->eff_boom = boomTemplate(scene);
    boss->sound_fire = loadClipOrWarn(engine, "level/Boss_fire");
    boss->sound_hit = loadClipOrWarn(engine, "level/Boss_hit");
    boss->sound_boom = loadClipOrWarn(engine, "level/Boss_boom");
    boss->sound_stun = loadClipOrWarn(engine, "level/Boss_stun");

    // The turret's hit zone rides on its base, which moves as the turret slides.
    if (Object* base = turret.Player ? turret.Player->parent() : nullptr) {
        // The name is BossBulletControl's own constant, so both sides keep using the same one if
        // it changes.
        Object* zone = scene.createObject(BossBulletControl::kTurretHitZone, base);
        zone->layer = LevelLayers::kTurretHit;
        zone->addComponent<eng::CircleCollider>()->radius = kTurretHitRadius;
    }
}

} // namespace game

#include "game/scenes/level_turret.h"

#include <iterator>
#include <memory>
#include <string>

#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_player.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/object_pool.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/chain/ball_color.h"
#include "game/chain/ball_control.h"
#include "game/chain/ball_sprite_renderer.h"
#include "game/chain/main_start.h"
#include "game/chain/shadow_control.h"
#include "game/chain/throw_ball.h"
#include "game/chain/track_map.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/ball_art.h"
#include "game/scenes/level_effects.h"
#include "game/scenes/level_art.h"
#include "game/scenes/level_layers.h"
#include "game/turret/control_of_pl.h"

namespace game {

namespace {

using eng::Object;
using eng::Scene;
using eng::Vec3;

// The body's scale: the firing slot (0.365 of it) shows a held ball at 0.8 of a chain
// ball; the barrel, along the body's +x, reaches past that slot.
constexpr float kBodyScale = 2.2f;
constexpr float kBodyTurnedUp = 90.f;     // degrees: the barrel points up the screen
constexpr float kSkinUnits = 0.013f;      // world units per skeleton unit: the muzzle meets the firing slot
constexpr float kTurretTouchRadius = 0.9f; // world units around the base's centre
constexpr float kSpotRadius = 0.45f;
constexpr float kPadSize = 0.9f;
constexpr float kAreaSize = 28.f; // the shooting area covers every screen shape
constexpr Vec3 kBallShadowOffset{0.07f, -0.09f, 0.f};
// Copies made with the level. A fired ball joins a chain and stays in it until matched,
// so the ordinary held ball's pool holds the shots a busy chain keeps at once; the chain
// balls rolling in later take the places of matched ones.
constexpr int kHeldPool = 16;
constexpr int kSpecialPool = 2;
constexpr int kChainBallPool = 32;
// Fired balls gather under "Will Create" and stay there in the chains.
constexpr size_t kShotsKept = 128;

// A held-ball template: body, collider and shot component off until fired, the frame
// with the gloss over it, and the drop shadow.
Object* heldBallTemplate(Scene& scene, const std::string& name, eng::Sprite look, bool glossy, int colour,
                         float convertSpeed) {
    const float diameter = MainStart::kBallDistance;
    Object* ball = scene.createObject(name);
    ball->setActive(false);
    auto* renderer = ball->addComponent<BallSpriteRenderer>();
    renderer->sprite = std::move(look);
    if (glossy) renderer->gloss = BallArt::gloss(diameter);
    renderer->sortingOrder = LevelLayers::kHeldOrder;
    auto* body = ball->addComponent<BallControl>();
    body->convertSpeed = convertSpeed;
    body->colorIndex = colour;
    body->setEnabled(false);
    auto* collider = ball->addComponent<eng::CircleCollider>();
    collider->radius = 0.5f * diameter;
    collider->setEnabled(false);
    ball->addComponent<ThrowBall>()->setEnabled(false);

    Object* shade = scene.createObject("shadow", ball);
    shade->localPosition = kBallShadowOffset;
    auto* shadow = shade->addComponent<eng::SpriteRenderer>(BallArt::shadow(diameter));
    shadow->sortingOrder = LevelLayers::kHeldOrder - 1;
    shadow->upright = true;
    shade->addComponent<ShadowControl>()->setOffXY = kBallShadowOffset;
    dressShotBall(scene, *ball);
    return ball;
}

Object* specialBall(Scene& scene, const std::string& name, eng::Sprite look, bool glossy, int colour,
                    float convertSpeed, bool ThrowBall::*kind) {
    Object* ball = heldBallTemplate(scene, name, std::move(look), glossy, colour, convertSpeed);
    if (kind) ball->getComponent<ThrowBall>()->*kind = true;
    return ball;
}

} // namespace

void buildLevelTurret(Scene& scene, ControlOfPl& turret, GameHUDControl& hud, const TrackMap& map) {
    const float diameter = MainStart::kBallDistance;
    const float convert = BallArt::convertSpeed(diameter, map.tracks.front().interval);
    if (Object* chainBall = turret.SimpleBall.get()) eng::ObjectPool::attach(*chainBall, kChainBallPool);

    Object* base = scene.createObject("Player_base");
    base->localPosition = {map.turretBase, 0.f};
    auto skeleton = eng::SkeletonData::load("anim/cannon");
    for (size_t i = 0; i < std::size(kTurretSkins); ++i) {
        const char* skinName = kTurretSkins[i];
        Object* skin = scene.createObject(std::string("Skin ") + skinName, base);
        auto* player = skin->addComponent<eng::SkeletonPlayer>(skeleton, skinName);
        player->tracks().setAnimation(0, "daiji", true);
        auto* look = skin->addComponent<eng::SkeletonRenderer>();
        look->unitsPerSkeletonUnit = kSkinUnits;
        look->sortingOrder = LevelLayers::kSkinOrder;
        skin->setActive(i == 0);
    }

    Object* body = scene.createObject("Player", base);
    body->localRotation = kBodyTurnedUp;
    body->localScale = {kBodyScale, kBodyScale, 1.f};
    body->layer = turret.PlayerInputLayer;
    body->addComponent<eng::CircleCollider>()->radius = kTurretTouchRadius / kBodyScale;
    turret.Player = body;
    turret.PivotForNewBalls = scene.createObject("PivotOfNB", body);
    turret.PivotForNewBalls2 = scene.createObject("PivotOfNB2", body);

    // Held balls face up the barrel: a fired ball flies along its own up.
    const auto& frames = turret.ballSpritesData->ballSpritesList;
    Object* held = heldBallTemplate(scene, "CurrentBall", frames.front().imgBall.front(), true, 0, convert);
    held->setParent(body, false);
    held->localRotation = -kBodyTurnedUp;
    // Each copy is given its colour's rolling frames when taken; holding the first
    // colour's here gives every copy room for them from the start.
    if (auto* heldBody = held->getComponent<BallControl>()) heldBody->SetOfS_Balls = frames.front().imgBall;
    turret.CurrentBall = held;
    eng::ObjectPool::attach(*held, kHeldPool);
    scene.createObject("Will Create")->reserveChildren(kShotsKept);

    // The comet's flame trails behind the ball, down its own up axis.
    const eng::Sprite comet = LevelArt::sized("anim/cannon/shot_comet", diameter, {0.5f, 0.75f});
    hud.ChuanTouBall = specialBall(scene, "ChuanTouBall", comet, false, kPenetratingBallIndex, convert,
                                   &ThrowBall::This_ChuanTouBall);
    hud.BombBall = specialBall(scene, "BombBall", LevelArt::sized("anim/cannon/shot_bomb", diameter), false,
                               kBombBallIndex, convert, &ThrowBall::This_BombBall);
    hud.MultiBall = specialBall(scene, "MultiBall", LevelArt::sized("anim/cannon/shot_rainbow", diameter), true,
                                kMultiColorIndex, convert, nullptr);
    for (Object* special : {hud.ChuanTouBall.get(), hud.BombBall.get(), hud.MultiBall.get()}) {
        eng::ObjectPool::attach(*special, kSpecialPool);
    }

    if (GameHUDControl::gameMode == 0 || GameHUDControl::gameMode == 2) {
        const eng::Sprite pad = LevelArt::sized("anim/cannon/base_pad", kPadSize);
        for (size_t i = 0; i < map.baseSpots.size(); ++i) {
            Object* spot = scene.createObject("Base Spot " + std::to_string(i));
            spot->localPosition = {map.baseSpots[i], 0.f};
            spot->layer = turret.PlayerBaseLayer;
            spot->addComponent<eng::CircleCollider>()->radius = kSpotRadius;
            spot->addComponent<eng::SpriteRenderer>(pad)->sortingOrder = LevelLayers::kPadOrder;
        }
    }

    Object* area = scene.createObject("Shot Area");
    area->layer = turret.ShotInputLayer;
    area->addComponent<eng::BoxCollider>()->size = {kAreaSize, kAreaSize};
}

} // namespace game

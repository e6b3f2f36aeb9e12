// The level's physics layers, which of them meet, and the drawing orders of its pieces, in
// one table: the level builder applies the layer matrix, and every part of a level puts
// its objects on these layers and draws them at these orders.
//
//   LevelLayers::apply(engine.physics());   // first thing when a level scene is built
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/physics/physics_world.h"

namespace game {

class LevelLayers {
public:
    // ---- physics layers ----
    static constexpr int kShot = 0;         // held and shot balls, until a shot joins a chain
    static constexpr int kShotInput = 8;    // the shooting area
    static constexpr int kTurretInput = 9;  // the turret itself: tap to swap, drag to move
    static constexpr int kChain = 10;       // chain balls
    static constexpr int kZone = 11;        // track zones, the screen boundary, the end zones
    static constexpr int kBaseSpot = 12;    // the base spots the turret jumps to
    static constexpr int kGuide = 13;       // the tutorial's shooting target
    static constexpr int kBoss = 14;
    static constexpr int kBullet = 15;      // boss bullets
    static constexpr int kTurretHit = 16;   // the turret's hit zone, where bullets stun it

    struct Layer {
        int layer;
        std::string_view what;
    };
    struct Pair {
        int a, b;
    };
    // Every layer a level puts a collider on. Layers not listed meet nothing.
    static constexpr std::array<Layer, 10> kLayers{{
        {kShot, "shot balls"},
        {kShotInput, "the shooting area"},
        {kTurretInput, "the turret"},
        {kChain, "chain balls"},
        {kZone, "zones"},
        {kBaseSpot, "base spots"},
        {kGuide, "the tutorial target"},
        {kBoss, "the boss"},
        {kBullet, "boss bullets"},
        {kTurretHit, "the turret's hit zone"},
    }};
    // The pairs of layers that meet; every other pair does not. Input layers are cast
    // against and meet nothing: the shooting area alone would touch every ball. Chain
    // balls do not meet each other: those pairs would be tracked with nobody listening.
    static constexpr std::array<Pair, 7> kMeeting{{
        {kShot, kShot},
        {kShot, kChain},    // a shot joins the chain it hits
        {kShot, kZone},     // hiding zones and the boundary take missed shots
        {kShot, kBoss},     // a shot wounds the boss
        {kChain, kZone},    // bridges, crossings, hiding and end zones
        {kBullet, kZone},   // the boundary takes bullets
        {kBullet, kTurretHit},
    }};

    // What is wrong with a table of layers and meeting pairs, or nothing when it is sound:
    // a layer outside the engine's, one listed twice, a pair naming an unlisted layer.
    static constexpr std::string_view tableError(std::span<const Layer> layers, std::span<const Pair> meeting) {
        auto listed = [&](int layer) {
            int n = 0;
            for (const Layer& l : layers) n += l.layer == layer ? 1 : 0;
            return n;
        };
        for (const Layer& l : layers) {
            if (l.layer < 0 || l.layer >= eng::kLayerCount) return "a layer is outside the engine's layers";
            if (listed(l.layer) > 1) return "a layer is listed twice";
        }
        for (size_t i = 0; i < meeting.size(); ++i) {
            if (listed(meeting[i].a) == 0 || listed(meeting[i].b) == 0) return "a meeting pair names a layer not listed";
            for (size_t j = 0; j < i; ++j) {
                const Pair& p = meeting[i];
                const Pair& q = meeting[j];
                if ((p.a == q.a && p.b == q.b) || (p.a == q.b && p.b == q.a)) return "a meeting pair is listed twice";
            }
        }
        return {};
    }
    static constexpr bool isLevelLayer(int layer) {
        for (const Layer& l : kLayers) {
            if (l.layer == layer) return true;
        }
        return false;
    }
    // Whether the table lets colliders on layers a and b meet.
    static constexpr bool meets(int a, int b) {
        for (const Pair& p : kMeeting) {
            if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return true;
        }
        return false;
    }
    // Sets the whole layer matrix of the physics world from the table.
    static void apply(eng::PhysicsWorld& physics);

    // ---- drawing orders, bottom to top ----
    static constexpr int kBackgroundOrder = -1000; // the background, under the cached roads
    static constexpr int kRoadOrder = -100;        // a road's group; its shadow's is one lower
    static constexpr int kPadOrder = -90;          // base spots lie on the ground
    static constexpr int kGlowOrder = -60;         // the danger glow round a hole
    static constexpr int kHoleOrder = -50;
    static constexpr int kBallShadowOrder = -1;    // a chain ball's shadow in the open
    static constexpr int kBridgeOrder = 290;       // over the balls under it (lowered by kChainOrder)...
    static constexpr int kShadowOnDeckOrder = 298; // ...under the shadows of balls on its deck
    static constexpr int kChainOrder = 300;        // chain balls, from this up by their place in the chain
    static constexpr int kAimGuideOrder = 1300;    // the aim guide's dots, over the chain, under the cannon
    static constexpr int kSkinOrder = 1400;        // the cannon, over the chain
    static constexpr int kHeldOrder = 1500;        // held balls on the cannon; their shadows one lower
    static constexpr int kCoverOrder = 1500;       // hiding covers, over every chain ball
    static constexpr int kBossOrder = 1700;        // the boss over the held balls and covers
    static constexpr int kBossBarOrder = 1750;     // its health bar; the fill one higher
    static constexpr int kBulletOrder = 1800;
    static constexpr int kEffectOrder = 2000;      // bursts and the start and end trails
    static constexpr int kBoomOrder = 2050;        // the boss's death, three layers of it
    static constexpr int kScoreOrder = 2100;       // floating scores and the buff's coin, over everything
    static constexpr int kTrailBelowBall = 2;      // a shot's trail, this far under the ball it follows
    static constexpr int kMarkerAboveBall = 50;    // a buff marker, this far over its carrier

    static_assert(kBridgeOrder < kShadowOnDeckOrder && kShadowOnDeckOrder < kChainOrder,
                  "a bridge lies under the balls on its deck and their shadows");
    static_assert(kHeldOrder - 1 > kSkinOrder, "held balls and their shadows lie on the cannon");
};

static_assert(LevelLayers::tableError(LevelLayers::kLayers, LevelLayers::kMeeting).empty(),
              "the level's layer table is not sound");

} // namespace game

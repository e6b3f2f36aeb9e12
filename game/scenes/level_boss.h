// The boss of a boss level, built beside the turret: the boss with its skeletal
// animations, health bar, model bullet and death explosion, its patrol ends above the
// track, the turret's hit zone ("TriggerPlayer") and the physics layers they meet on.
//
//   buildLevelBoss(scene, *turret, map);   // after the zones, so bullets meet the boundary
#pragma once

#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "game/chain/track_map.h"

namespace game {

class ControlOfPl;

class LevelBoss {
public:
    static constexpr int kBossLayer = 14;      // the boss: met by shot balls only
    static constexpr int kBulletLayer = 15;    // boss bullets: meet the boundary and the turret's hit zone
    static constexpr int kTurretHitLayer = 16; // the turret's hit zone: met by bullets only
    static constexpr float kPatrolHalfWidth = 2.5f; // world units either side of the middle
    static constexpr float kHighestY = 5.7f;        // the boss's centre: its crown stays on screen
    static constexpr float kAboveTrack = 0.7f;      // ... and this far over the track's top, when room allows

    // The rows of the boss's layers in the layer matrix.
    static void setLayerMatrix(eng::PhysicsWorld& physics);
    // Where the boss patrols: its height over this map's tracks.
    static float patrolY(const TrackMap& map);
    static void build(eng::Scene& scene, ControlOfPl& turret, const TrackMap& map);
};

} // namespace game

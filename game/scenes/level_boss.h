// The boss of a boss level, built beside the turret: the boss with its skeletal
// animations, health bar, model bullet and death explosion, its patrol ends above the
// track and the turret's hit zone ("TriggerPlayer"), on the boss's layers of LevelLayers.
//
//   buildLevelBoss(scene, *turret, map);   // after the zones, so bullets meet the boundary
#pragma once

#include "engine/core/scene.h"
#include "game/chain/track_map.h"

namespace game {

class ControlOfPl;

class LevelBoss {
public:
    static constexpr float kPatrolHalfWidth = 2.5f; // world units either side of the middle
    static constexpr float kHighestY = 5.7f;        // the boss's centre: its crown stays on screen
    static constexpr float kAboveTrack = 0.7f;      // ... and this far over the track's top, when room allows

    // Where the boss patrols: its height over this map's tracks.
    static float patrolY(const TrackMap& map);
    static void build(eng::Scene& scene, ControlOfPl& turret, const TrackMap& map);
};

} // namespace game

// The trigger zones of a level, built from its map: bridge ready zones, bridges and
// their art, hiding zones with their covers, crossings, the screen boundary that removes
// missed shots ("DestroyColliders") and the end zone at each hole, on a layer of their
// own that meets balls only.
//
//   LevelZones::build(scene, map, *turret);   // after the tracks and their lines exist
#pragma once

#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "game/chain/track_map.h"

namespace game {

class ControlOfPl;

class LevelZones {
public:
    static constexpr int kShotLayer = 0;  // held and shot balls; chain balls are on MainStart::kChainLayer
    static constexpr int kZoneLayer = 11;
    // A bridge draws over the balls under it (their orders lowered by 300 to 0 and up)
    // and under the deck shadows (298) and balls (300 and up) on it.
    static constexpr int kBridgeOrder = 290;
    static constexpr int kCoverOrder = 1500; // over every chain ball, under the effects

    // The zone layer's row of the layer matrix: zones meet chain and shot balls only
    // (not the shooting area, the turret or each other).
    static void setLayerMatrix(eng::PhysicsWorld& physics);
    // Where a track's end zone stands: past its hole along its last stretch, so a small
    // zone there is not reached by the chain before the track ends.
    static eng::Vec2 endZoneAt(const TrackMapTrack& track);
    // Every zone of the map with its collider, component and art. Track i of the map is
    // the track of the turret's line i.
    static void build(eng::Scene& scene, const TrackMap& map, const ControlOfPl& turret);
};

} // namespace game

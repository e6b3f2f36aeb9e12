// The trigger zones of a level, built from its map: bridge ready zones, bridges and
// their art, hiding zones with their covers, crossings, the screen boundary that removes
// missed shots ("DestroyColliders") and the end zone at each hole, on a layer of their
// own (LevelLayers::kZone) that meets balls and bullets only.
//
//   LevelZones::build(scene, map, *turret);   // after the tracks and their lines exist
#pragma once

#include "engine/core/scene.h"
#include "game/chain/track_map.h"

namespace game {

class ControlOfPl;

class LevelZones {
public:
    // Where a track's end zone stands: past its hole along its last stretch, so a small
    // zone there is not reached by the chain before the track ends.
    static eng::Vec2 endZoneAt(const TrackMapTrack& track);
    // Every zone of the map with its collider, component and art. Track i of the map is
    // the track of the turret's line i.
    static void build(eng::Scene& scene, const TrackMap& map, const ControlOfPl& turret);
};

} // namespace game

// A level's map as baked by tools/bake_map: one or two tracks (control points, sample
// spacing, baked samples, end hole), where the turret stands and the spots it can move
// to, and the background. Trigger zones are carried in the file for the zone code.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game {

struct TrackMapTrack {
    float interval = 0.1f;                 // world units between samples
    std::vector<eng::Vec3> controlPoints;  // anchor, handle, handle, anchor, ...
    std::vector<eng::Vec3> samples;        // baked, first at the first anchor
    eng::Vec2 hole;                        // the end hole; the last sample unless placed
};

struct TrackMap {
    std::string name;
    std::string background;            // asset name of the background art, may be empty
    std::vector<TrackMapTrack> tracks; // one or two
    eng::Vec2 turretBase;
    std::vector<eng::Vec2> baseSpots;  // where the turret can jump to
};

} // namespace game

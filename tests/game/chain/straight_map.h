// Test helper: a map with one straight track of 15 units up the left of the screen,
// baked as the baker bakes it, its hole at the track's end.
#pragma once

#include "engine/core/math.h"
#include "game/chain/curve_creator.h"
#include "game/chain/track_map.h"

namespace game::test {

inline TrackMap straightMap(eng::Vec2 turretBase = {}) {
    CurveCreator curve;
    curve.EvoPoint = {{-3.f, -6.f, 0.f}, {-3.f, -1.f, 0.f}, {-3.f, 4.f, 0.f}, {-3.f, 9.f, 0.f}};
    curve.CalculateLength(0.1f, eng::Affine2{});
    TrackMap map;
    TrackMapTrack track;
    track.controlPoints = curve.EvoPoint;
    track.samples = curve.SetOfPoints;
    track.hole = curve.SetOfPoints.back().xy();
    map.tracks.push_back(track);
    map.turretBase = turretBase;
    return map;
}

} // namespace game::test

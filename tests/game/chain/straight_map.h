// Test helpers: a map with one straight track of 15 units up the left of the screen,
// baked as the baker bakes it, its hole at the track's end, and a plain level record.
#pragma once

#include <algorithm>

#include "engine/core/math.h"
#include "game/chain/curve_creator.h"
#include "game/chain/track_map.h"
#include "game/data/level_data.h"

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

// A chapter level of four colours and 40 balls (26 a chain on two tracks) at the usual speeds.
inline LevelData plainLevel(int number, int trackCount) {
    LevelData level;
    level.levelId = number;
    level.levelMiniMapID = 1 + (std::max(number, 1) - 1) % 5;
    level.levelColorList1 = {0, 1, 2, 3};
    level.levelColorList2 = {0, 1, 2, 3};
    level.ballNum = trackCount > 1 ? 26 : 40; // two chains share the level's balls
    level.slowdownProgressPer = 0.85f;
    level.continueSameBallPer = {5, 20, 35, 25, 10, 5, 0};
    level.BaseSpeed = 0.05f;
    level.EndSpeed = 0.025f;
    level.StartBalls = 10;
    level.starPushSpeed = 0.2f;
    level.starProgressPer = 0.2f;
    level.gameMode = 0;
    return level;
}

} // namespace game::test

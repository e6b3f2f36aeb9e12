// A level's map as baked by tools/bake_map: its kind, one or two tracks (control points,
// sample spacing, baked samples, end hole), where the turret stands and the spots it can
// move to, the background, and the trigger zones along the tracks with the art they carry.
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

// A zone's outline in world units: a box turned by `angle` degrees about its centre, a
// circle, or a convex polygon of 3 to 8 corners.
struct ZoneShape {
    enum class Kind { Box, Circle, Polygon };
    Kind kind = Kind::Box;
    eng::Vec2 centre;              // box and circle
    eng::Vec2 size{1.f, 1.f};      // box
    float angle = 0.f;             // box, degrees counter-clockwise
    float radius = 0.5f;           // circle
    std::vector<eng::Vec2> points; // polygon
};

enum class ZoneKind {
    ReadyUp,   // before a bridge the track runs over
    ReadyDown, // before a bridge the track runs under
    Bridge,    // the bridge itself
    Hide,      // balls inside are out of play; with `destroy`, removed
    Crossing,  // two tracks cross: one runs under, the other over
    Boundary,  // just outside the screen: removes missed shots
    End,       // at a track's end hole
};

struct TrackMapZone {
    ZoneKind kind = ZoneKind::Hide;
    ZoneShape shape;          // End zones: a circle of `shape.radius`; the level places it
    bool destroy = false;     // Hide
    int underTrack = -1;      // Crossing: index into tracks, -1 for none
    int aboveTrack = -1;      // Crossing
    int track = -1;           // End
    std::string art;          // asset name drawn over the zone (bridges, covers), may be empty
    eng::Vec2 artSize;        // world units the art spans, before the box's turn
};

// What a map is shaped for, declared in its file so a level table can be checked against it.
enum class MapKind {
    Aim,   // one track round an open middle: the cannon turns and jumps between its spots
    Slide, // one track in bands over the bottom: the cannon slides and fires straight up
    Boss,  // a slide map with room above the track for the boss's patrol
    Twin,  // two tracks for two chains at once, aimed at as on an aiming map
};

struct TrackMap {
    std::string name;
    MapKind kind = MapKind::Aim;
    std::string background;            // asset name of the background art, may be empty
    std::vector<TrackMapTrack> tracks; // one or two
    eng::Vec2 turretBase;
    std::vector<eng::Vec2> baseSpots;  // where the turret can jump to
    std::vector<TrackMapZone> zones;
};

} // namespace game

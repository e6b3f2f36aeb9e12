// Reads baked maps ("levels/<name>" is <asset folder>/levels/<name>.json) and checks
// that the map declares its kind ("aim", "slide", "boss" or "twin", two tracks for a twin
// map and one for the others), that every track can be played (finite numbers, at least 4
// control points in whole segments, a spacing of 0.1 to a ball's width, baked samples no
// further apart than a ball) and that every zone has a known kind, one good shape within
// the screen and names tracks the map has.
//
//   TrackMap map = TrackMapFile::load("map_1");   // throws MapError naming the file
#pragma once

#include <string>
#include <string_view>

#include "engine/assets/asset_root.h"
#include "game/chain/map_error.h"
#include "game/chain/track_map.h"

namespace game {

class TrackMapFile {
public:
    static constexpr int kMaxTracks = 2;
    static constexpr int kMinControlPoints = 4;
    static constexpr int kMinSamples = 2; // one segment to roll along
    // Samples further apart than neighbouring balls would let a step skip a ball.
    static constexpr float kMaxSampleGap = 0.674f;
    // The portrait screen's height in world units: no zone reaches beyond it.
    static constexpr float kMaxZoneRadius = 14.f;

    // The asset name of a map: "levels/<mapName>".
    static std::string assetName(std::string_view mapName);
    static TrackMap load(std::string_view mapName);
    static TrackMap load(const eng::AssetRoot& root, std::string_view mapName);
    // `source` names the text in errors (its path).
    static TrackMap parse(std::string_view text, const std::string& source);
    // Only the kind the map declares (checked against its number of tracks), for checking a
    // level table against the maps without reading every sample; throws MapError naming
    // the file.
    static MapKind loadKind(const eng::AssetRoot& root, std::string_view mapName);
    // The name a map file gives the kind: "aim", "slide", "boss" or "twin".
    static std::string_view kindName(MapKind kind);
};

} // namespace game

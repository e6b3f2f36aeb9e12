// libFuzzer target: any text read as a map either gives a map the game can play or
// throws MapError; nothing else escapes and nothing hangs.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/chain/track_map_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::TrackMap map;
    try {
        map = game::TrackMapFile::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const game::MapError&) {
        return 0;
    }
    // What was accepted keeps the promises the level relies on.
    if (map.tracks.empty() || map.tracks.size() > size_t(game::TrackMapFile::kMaxTracks)) std::abort();
    for (const game::TrackMapTrack& track : map.tracks) {
        if (!(track.interval >= 0.1f && track.interval <= game::TrackMapFile::kMaxSampleGap)) std::abort();
        if (track.samples.size() < size_t(game::TrackMapFile::kMinSamples)) std::abort();
        for (size_t i = 1; i < track.samples.size(); ++i) {
            const float gap = (track.samples[i] - track.samples[i - 1]).length();
            if (!(gap > 0.f && gap <= game::TrackMapFile::kMaxSampleGap)) std::abort();
        }
    }
    const int tracks = static_cast<int>(map.tracks.size());
    for (const game::TrackMapZone& zone : map.zones) {
        if (zone.track >= tracks || zone.underTrack >= tracks || zone.aboveTrack >= tracks) std::abort();
        if (zone.shape.kind == game::ZoneShape::Kind::Circle && !(zone.shape.radius <= game::TrackMapFile::kMaxZoneRadius)) {
            std::abort();
        }
    }
    return 0;
}
